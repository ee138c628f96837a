#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/host_services.h"
#include "platform/win32/wide_text.h"

namespace spotwise {
namespace {

constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
// Values are read up to 10,239 bytes, as the private-profile service of the ANSI world did.
constexpr std::size_t kIniValueLimit = 10239;

// Names made only of blanks and control characters count as empty: the service would read the
// whole section or file for them, or write a nameless entry.
bool isBlankName(const std::string& name) {
    for (char c : name)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

// A line break would split the entry into lines the service reads differently.
bool isWritableLine(const std::string& text) {
    return text.find_first_of("\r\n") == std::string::npos;
}

std::filesystem::path withoutTrailingSeparator(std::wstring dir) {
    while (dir.size() > 3 && (dir.back() == L'\\' || dir.back() == L'/')) dir.pop_back();
    return std::filesystem::path(dir);
}

// The service resolves a bare file name against the Windows directory; an absolute path keeps
// the file where the program means it to be.
std::wstring absoluteIniPath(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(file, ec);
    return (ec ? file : full).wstring();
}

// Cuts a GBK text to at most `limit` bytes without splitting a two-byte character.
void truncateGbk(std::string& text, std::size_t limit) {
    if (text.size() <= limit) return;
    std::size_t i = 0;
    while (i < limit) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t len = (c >= 0x81 && c <= 0xFE) ? 2 : 1;
        if (i + len > limit) break;
        i += len;
    }
    text.resize(i);
}

class HandleCloser {
  public:
    explicit HandleCloser(HANDLE h) : h_(h) {}
    ~HandleCloser() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    HandleCloser(const HandleCloser&) = delete;
    HandleCloser& operator=(const HandleCloser&) = delete;
    HANDLE get() const { return h_; }

  private:
    HANDLE h_;
};

class Win32Files final : public Files {
  public:
    std::filesystem::path programDirectory() const override {
        std::wstring buffer(MAX_PATH, L'\0');
        for (;;) {
            const DWORD n =
                GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
            if (n == 0) return {};
            if (n < buffer.size()) {
                buffer.resize(n);
                break;
            }
            buffer.resize(buffer.size() * 2);
        }
        return std::filesystem::path(buffer).parent_path();
    }

    std::filesystem::path settingsDirectory() const override {
        const std::filesystem::path dir = programDirectory();
        if (isWritableDirectory(dir) && !isInstalledCopy(dir)) return dir;
        wchar_t appData[MAX_PATH] = {};
        if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0,
                                    appData)))
            return dir;
        const std::filesystem::path own = std::filesystem::path(appData) / L"Spotwise";
        CreateDirectoryW(own.c_str(), nullptr);
        return own;
    }

    std::string readIniValue(const std::filesystem::path& file, const std::string& section,
                             const std::string& key, const std::string& defaultValue) override {
        if (file.empty() || isBlankName(section) || isBlankName(key)) return {};
        std::wstring buffer(kIniValueLimit + 1, L'\0');
        const DWORD n = GetPrivateProfileStringW(
            win32::gbkToWide(section).c_str(), win32::gbkToWide(key).c_str(),
            win32::gbkToWide(defaultValue).c_str(), buffer.data(),
            static_cast<DWORD>(buffer.size()), absoluteIniPath(file).c_str());
        buffer.resize(n);
        std::string value = win32::wideToGbk(buffer);
        truncateGbk(value, kIniValueLimit);
        return value;
    }

    bool writeIniValue(const std::filesystem::path& file, const std::string& section,
                       const std::string& key, const std::string& value) override {
        if (file.empty() || isBlankName(section) || isBlankName(key)) return false;
        if (!isWritableLine(section) || !isWritableLine(key) || !isWritableLine(value) ||
            section.find(']') != std::string::npos || key.find('=') != std::string::npos)
            return false;
        // The service itself refuses a read-only file on Windows; checked here too so that the
        // result is the same where the file system would let it through (Wine run as root).
        const std::wstring path = absoluteIniPath(file);
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return writeProfile(path, section, key, value);
        if (attributes &
            (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            return false;
        // The service rewrites the file in place, so a full disk could cut it: it works on a
        // copy, which replaces the file (keeping the file's attributes) only once the service
        // reports success.
        // A new name every time, so that no cached profile of an earlier copy is taken for it.
        static unsigned copies = 0;
        const std::wstring copy = path + L".spotwise-" + std::to_wstring(GetCurrentProcessId()) +
                                  L"-" + std::to_wstring(copies++) + L".tmp";
        bool ok = CopyFileW(path.c_str(), copy.c_str(), FALSE) != FALSE;
        if (ok) SetFileAttributesW(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
        ok = ok && writeProfile(copy, section, key, value);
        ok = ok && ReplaceFileW(path.c_str(), copy.c_str(), nullptr,
                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != FALSE;
        if (!ok) {
            DeleteFileW(copy.c_str());
            return false;
        }
        const DWORD kept = attributes & kKeptAttributes;
        SetFileAttributesW(path.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
        return true;
    }

    bool setFileAttributes(const std::filesystem::path& path, std::uint32_t attributes) override {
        if (path.empty()) return false;
        DWORD kept = attributes & kKeptAttributes;
        if (kept == 0) kept = FILE_ATTRIBUTE_NORMAL;
        return SetFileAttributesW(path.c_str(), kept) != FALSE;
    }

    std::uint32_t fileAttributes(const std::filesystem::path& path) const override {
        if (path.empty()) return 0;
        const DWORD a = GetFileAttributesW(path.c_str());
        return a == INVALID_FILE_ATTRIBUTES ? 0 : (a & kKeptAttributes);
    }

    std::filesystem::path specialFolder(int selector) const override {
        wchar_t buffer[MAX_PATH + 1] = {};
        DWORD n = 0;
        if (selector == 10)
            n = GetSystemDirectoryW(buffer, MAX_PATH);
        else if (selector == 11)
            n = GetTempPathW(MAX_PATH + 1, buffer);
        if (n == 0 || n > MAX_PATH) return {};
        return withoutTrailingSeparator(std::wstring(buffer, n));
    }

    bool createDirectory(const std::filesystem::path& path) override {
        return !path.empty() && CreateDirectoryW(path.c_str(), nullptr) != FALSE;
    }

    bool fileExists(const std::filesystem::path& path) const override {
        return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    bool createNewFile(const std::filesystem::path& path, const Bytes& bytes) override {
        if (path.empty()) return false;
        HANDLE created = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE) return false;
        bool ok = false;
        {
            HandleCloser file(created);
            ok = writeAll(file.get(), bytes);
        }
        if (!ok) DeleteFileW(path.c_str());
        return ok;
    }

    bool writeBytesToFile(const std::filesystem::path& path, const Bytes& bytes) override {
        if (path.empty()) return false;
        // OPEN_ALWAYS and an explicit end rather than CREATE_ALWAYS, which refuses a hidden
        // file; no sharing: the file is written exclusively.
        HandleCloser file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.get() == INVALID_HANDLE_VALUE) return false;
        if (GetFileType(file.get()) != FILE_TYPE_DISK) return false;
        return writeAll(file.get(), bytes) && SetEndOfFile(file.get()) != FALSE;
    }

    Bytes readFileBytes(const std::filesystem::path& path, std::size_t limit) const override {
        if (path.empty()) return {};
        HandleCloser file(CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.get() == INVALID_HANDLE_VALUE) return {};
        // Only a file on disk: a pipe or a device could block or never end.
        if (GetFileType(file.get()) != FILE_TYPE_DISK) return {};
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
            static_cast<unsigned long long>(size.QuadPart) > limit)
            return {};
        Bytes bytes(static_cast<std::size_t>(size.QuadPart));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
            DWORD read = 0;
            if (!ReadFile(file.get(), bytes.data() + done, chunk, &read, nullptr)) return {};
            if (read == 0) break;
            done += read;
        }
        bytes.resize(done);
        return bytes;
    }

  private:
    static bool writeProfile(const std::wstring& path, const std::string& section,
                             const std::string& key, const std::string& value) {
        return WritePrivateProfileStringW(win32::gbkToWide(section).c_str(),
                                          win32::gbkToWide(key).c_str(),
                                          win32::gbkToWide(value).c_str(), path.c_str()) != FALSE;
    }

    static bool writeAll(HANDLE file, const Bytes& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
            DWORD written = 0;
            if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
                return false;
            done += written;
        }
        return true;
    }

    // A copy that the installer put in place is listed under the user's Uninstall key with its
    // folder. Its settings go to the per-user folder although a per-user install is writable, so
    // that they survive the uninstaller and an update.
    static bool isInstalledCopy(const std::filesystem::path& dir) {
        wchar_t location[MAX_PATH] = {};
        DWORD size = sizeof location;
        if (RegGetValueW(HKEY_CURRENT_USER,
                         L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Spotwise",
                         L"InstallLocation", RRF_RT_REG_SZ, nullptr, location,
                         &size) != ERROR_SUCCESS)
            return false;
        std::error_code ec;
        return std::filesystem::equivalent(std::filesystem::path(location), dir, ec);
    }

    static bool isWritableDirectory(const std::filesystem::path& dir) {
        if (dir.empty()) return false;
        const std::filesystem::path probe = dir / L"spotwise-write-probe.tmp";
        HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        CloseHandle(h);
        return true;
    }
};

}  // namespace

std::unique_ptr<Files> makeHostFiles() {
    return std::make_unique<Win32Files>();
}

}  // namespace spotwise
