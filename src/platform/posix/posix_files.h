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
    // ~/.config/spotwise), made on demand, so an installed copy does not silently lose its
    // settings in a directory it may not write.
    std::filesystem::path settingsDirectory() const override;
    std::string readIniValue(const std::filesystem::path& file, const std::string& section,
                             const std::string& key, const std::string& defaultValue) override;
    bool writeIniValue(const std::filesystem::path& file, const std::string& section,
                       const std::string& key, const std::string& value) override;
    // Read-only is the absence of every write permission bit; hidden, system and archive go to
    // kAttributeName where the file system keeps extended attributes and are dropped elsewhere.
    bool setFileAttributes(const std::filesystem::path& path, std::uint32_t attributes) override;
    std::uint32_t fileAttributes(const std::filesystem::path& path) const override;
    // 10: the program directory stands in for the system directory; 11: $TMPDIR or /tmp.
    std::filesystem::path specialFolder(int selector) const override;
    bool createDirectory(const std::filesystem::path& path) override;
    bool fileExists(const std::filesystem::path& path) const override;
    bool writeBytesToFile(const std::filesystem::path& path, const Bytes& bytes) override;
    Bytes readFileBytes(const std::filesystem::path& path) const override;
};

}  // namespace spotwise
