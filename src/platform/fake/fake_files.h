// Real files in a folder of the test's own: the program directory is <root>/program, the system
// folder <root>/system and the temporary folder <root>/temp. File attributes live in memory
// (read-only ones are honoured by every write), so the fake behaves the same on every system.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace spotwise {

class FakeFiles : public Files {
  public:
    struct IniWrite {
        std::filesystem::path file;
        std::string section;
        std::string key;
        std::string value;
        bool written = false;
    };
    struct AttributeRequest {
        std::filesystem::path path;
        std::uint32_t attributes = 0;
        bool applied = false;  // false when the file did not exist
    };

    // Makes the three folders.
    explicit FakeFiles(std::filesystem::path root);

    std::filesystem::path programDirectory() const override { return root_ / "program"; }
    std::filesystem::path settingsDirectory() const override { return programDirectory(); }
    std::string readIniValue(const std::filesystem::path& file, const std::string& section,
                             const std::string& key, const std::string& defaultValue) override;
    bool writeIniValue(const std::filesystem::path& file, const std::string& section,
                       const std::string& key, const std::string& value) override;
    // A file never given attributes reports archive (0x20), as a freshly written file does.
    bool setFileAttributes(const std::filesystem::path& path, std::uint32_t attributes) override;
    std::uint32_t fileAttributes(const std::filesystem::path& path) const override;
    std::filesystem::path specialFolder(int selector) const override;
    bool createDirectory(const std::filesystem::path& path) override;
    bool fileExists(const std::filesystem::path& path) const override;
    bool writeBytesToFile(const std::filesystem::path& path, const Bytes& bytes) override;
    bool createNewFile(const std::filesystem::path& path, const Bytes& bytes) override;
    Bytes readFileBytes(const std::filesystem::path& path,
                        std::size_t limit = kFileReadLimit) const override;

    const std::filesystem::path& root() const { return root_; }
    // Every writeIniValue and setFileAttributes call in order, so tests can check what was asked
    // and in which order, also where the file shows no trace of it.
    const std::vector<IniWrite>& iniWrites() const { return iniWrites_; }
    const std::vector<AttributeRequest>& attributeRequests() const { return attributeRequests_; }

  private:
    bool isReadOnly(const std::filesystem::path& path) const;

    std::filesystem::path root_;
    std::map<std::filesystem::path, std::uint32_t> attributes_;
    std::vector<IniWrite> iniWrites_;
    std::vector<AttributeRequest> attributeRequests_;
};

}  // namespace spotwise
