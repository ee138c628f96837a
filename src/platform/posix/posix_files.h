// Files on Linux: the portable INI and whole-file helpers, plus where the program and its
// settings live and the system's file attributes mapped onto permissions and an extended
// attribute.
#pragma once

#include "platform/platform.h"

namespace spotwise {

class PosixFiles : public Files {
  public:
    // The extended attribute that keeps hidden, system and archive (a decimal number).
    static constexpr const char* kAttributeName = "user.spotwise.attributes";

    std::filesystem::path programDirectory() const override;
    // The program directory when it is writable; otherwise $XDG_CONFIG_HOME/spotwise (by default
    // ~/.config/spotwise, the home from HOME or else the password database), made on demand with
    // access for the user alone, so an installed copy does not silently lose its settings in a
    // directory it may not write. Never a relative path.
    std::filesystem::path settingsDirectory() const override;
    std::string readIniValue(const std::filesystem::path& file, const std::string& section,
                             const std::string& key, const std::string& defaultValue) override;
    bool writeIniValue(const std::filesystem::path& file, const std::string& section,
                       const std::string& key, const std::string& value) override;
    // Read-only is the absence of every write permission bit; hidden, system and archive go to
    // kAttributeName where the file system keeps extended attributes and are dropped elsewhere.
    // Only a regular file has attributes: a link in its place is not followed.
    bool setFileAttributes(const std::filesystem::path& path, std::uint32_t attributes) override;
    std::uint32_t fileAttributes(const std::filesystem::path& path) const override;
    // 10: the program directory stands in for the system directory. 11: the user's own folder
    // $XDG_CONFIG_HOME/spotwise stands in for the temporary directory, which here is /tmp,
    // shared by every user: nothing the program reads back may live where others can plant it.
    std::filesystem::path specialFolder(int selector) const override;
    // Made with access for the user alone.
    bool createDirectory(const std::filesystem::path& path) override;
    bool fileExists(const std::filesystem::path& path) const override;
    bool writeBytesToFile(const std::filesystem::path& path, const Bytes& bytes) override;
    bool createNewFile(const std::filesystem::path& path, const Bytes& bytes) override;
    Bytes readFileBytes(const std::filesystem::path& path,
                        std::size_t limit = kFileReadLimit) const override;
};

}  // namespace spotwise
