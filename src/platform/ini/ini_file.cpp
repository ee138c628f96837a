#include "platform/ini/ini_file.h"

#include "platform/ini/file_bytes.h"

#include <optional>
#include <system_error>
#include <vector>

namespace spotwise::ini {
namespace {

namespace fs = std::filesystem;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// What the system's service skips before deciding that a name is empty.
bool isEmptyName(std::string_view name) {
    for (char c : name)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

struct Line {
    std::size_t begin = 0;  // first byte of the content
    std::size_t end = 0;    // one past the content, before the line end
    std::size_t next = 0;   // one past the line end
};

std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        Line line;
        line.begin = pos;
        line.next = nl == std::string::npos ? text.size() : nl + 1;
        line.end = nl == std::string::npos ? text.size() : nl;
        if (line.end > line.begin && text[line.end - 1] == '\r') --line.end;
        lines.push_back(line);
        pos = line.next;
    }
    return lines;
}

std::string_view contentOf(const std::string& text, const Line& line) {
    return std::string_view(text).substr(line.begin, line.end - line.begin);
}

std::optional<std::string_view> sectionName(std::string_view content) {
    content = trimBlanks(content);
    if (content.empty() || content.front() != '[') return std::nullopt;
    const std::size_t close = content.find(']');
    if (close == std::string_view::npos) return trimBlanks(content.substr(1));
    return trimBlanks(content.substr(1, close - 1));
}

bool isComment(std::string_view content) {
    content = trimBlanks(content);
    return !content.empty() && (content.front() == ';' || content.front() == '#');
}

struct Located {
    bool sectionFound = false;
    std::size_t lastSectionLine = 0;  // the header or the last non-blank line of the section
    std::optional<std::size_t> keyLine;
};

Located locate(const std::string& text, const std::vector<Line>& lines, std::string_view section,
               std::string_view key) {
    Located found;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view content = contentOf(text, lines[i]);
        if (auto name = sectionName(content)) {
            if (found.sectionFound) break;  // only the first matching section counts
            inSection = sameName(*name, section);
            if (inSection) {
                found.sectionFound = true;
                found.lastSectionLine = i;
            }
            continue;
        }
        if (!inSection || trimBlanks(content).empty()) continue;
        found.lastSectionLine = i;
        if (found.keyLine || isComment(content)) continue;
        const std::size_t eq = content.find('=');
        const std::string_view name = trimBlanks(content.substr(0, eq));
        if (sameName(name, key)) found.keyLine = i;
    }
    return found;
}

// The settings file is ours to write, so a link in its place is not read through.
FileRead readIniFile(const fs::path& file) {
    return readRegularFile(file, kIniFileLimit, FinalLink::Refuse);
}

std::string asText(const Bytes& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool hasNoWritePermission(const fs::path& file) {
    std::error_code ec;
    const fs::perms perms = fs::symlink_status(file, ec).permissions();
    if (ec) return false;
    constexpr fs::perms anyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (perms & anyWrite) == fs::perms::none;
}

// The last line may end without a line break, or with a lone carriage return: the next line
// written needs a line of its own. A lone carriage return only needs its line feed; another whole
// line break after it would leave it inside the line, where it would become part of the last
// value or section name.
void endLastLine(std::string& text, std::string_view newline) {
    if (text.empty() || text.back() == '\n') return;
    if (text.back() == '\r')
        text.push_back('\n');
    else
        text.append(newline);
}

bool holdsLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

std::string readIniValue(const fs::path& file, std::string_view section, std::string_view key,
                         std::string_view defaultValue) {
    if (file.empty() || isEmptyName(section) || isEmptyName(key)) return {};
    section = trimBlanks(section);
    key = trimBlanks(key);
    const FileRead read = readIniFile(file);
    if (read.status != ReadStatus::Read) return std::string(defaultValue);
    const std::string text = asText(read.bytes);
    const std::vector<Line> lines = splitLines(text);
    const Located found = locate(text, lines, section, key);
    if (!found.keyLine) return std::string(defaultValue);

    const std::string_view content = contentOf(text, lines[*found.keyLine]);
    const std::size_t eq = content.find('=');
    std::string_view value =
        eq == std::string_view::npos ? std::string_view{} : trimBlanks(content.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, kIniValueLimit));
}

bool writeIniValue(const fs::path& file, std::string_view section, std::string_view key,
                   std::string_view value) {
    if (file.empty() || isEmptyName(section) || isEmptyName(key)) return false;
    section = trimBlanks(section);
    key = trimBlanks(key);
    // A line break would split the entry and plant lines the caller never meant to write.
    if (holdsLineBreak(section) || holdsLineBreak(key) || holdsLineBreak(value) ||
        section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos)
        return false;

    // Anything but a regular file or no file at all (a directory, a link, a file too large to
    // be ours) is left alone, and so is a file that cannot be read whole: rewriting it from a
    // part would lose the rest.
    const FileRead read = readIniFile(file);
    if (read.status != ReadStatus::Read && read.status != ReadStatus::Missing) return false;
    if (read.status == ReadStatus::Read && hasNoWritePermission(file)) return false;
    const std::string text = asText(read.bytes);
    const bool crlf =
        text.find("\r\n") != std::string::npos || text.find('\n') == std::string::npos;
    const std::string_view newline = crlf ? "\r\n" : "\n";

    const std::vector<Line> lines = splitLines(text);
    const Located found = locate(text, lines, section, key);
    std::string updated;
    if (found.keyLine) {
        const Line& line = lines[*found.keyLine];
        const std::string_view content = contentOf(text, line);
        const std::size_t eq = content.find('=');
        updated.append(text, 0, line.begin);
        updated.append(content.substr(0, eq == std::string_view::npos ? content.size() : eq));
        updated.append("=").append(value).append(text, line.end);
    } else if (found.sectionFound) {
        const Line& after = lines[found.lastSectionLine];
        updated.append(text, 0, after.next);
        endLastLine(updated, newline);
        updated.append(key).append("=").append(value).append(newline);
        updated.append(text, after.next);
    } else {
        updated = text;
        endLastLine(updated, newline);
        updated.append("[").append(section).append("]").append(newline);
        updated.append(key).append("=").append(value).append(newline);
    }

    // Written whole beside the old file and renamed over it: a full disk or a crash keeps the
    // old file, lines of other programs included.
    return replaceFileWhole(file, Bytes(updated.begin(), updated.end()));
}

}  // namespace spotwise::ini
