#include "platform/ini/file_bytes.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace spotwise::ini {

namespace fs = std::filesystem;

bool writeBytesToFile(const fs::path& path, const Bytes& bytes) {
    if (path.empty()) return false;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        // Honour a read-only file even where the user may write anything (root).
        constexpr fs::perms anyWrite =
            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        if ((fs::status(path, ec).permissions() & anyWrite) == fs::perms::none) return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

Bytes readFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {};
    return bytes;
}

bool createDirectory(const fs::path& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return fs::create_directory(path, ec) && !ec;
}

bool fileExists(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

}  // namespace spotwise::ini
