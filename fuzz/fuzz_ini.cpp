// The INI reader and writer on any file: names and a value come first, the rest is the file.
// Neither may crash, and a plain entry written is read back as written.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ini/ini_file.h"

namespace {

bool plain(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("spotwise-fuzz-ini-" + std::to_string(::getpid()) + ".ini");
    FuzzedDataProvider data(bytes, size);
    const std::string section = data.ConsumeRandomLengthString(16);
    const std::string key = data.ConsumeRandomLengthString(16);
    const std::string value = data.ConsumeRandomLengthString(32);
    const std::string text = data.ConsumeRemainingBytesAsString();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    spotwise::ini::readIniValue(file, section, key, "default");
    const bool written = spotwise::ini::writeIniValue(file, section, key, value);
    if (plain(section) && plain(key) && plain(value)) {
        if (!written) __builtin_trap();
        if (spotwise::ini::readIniValue(file, section, key) != value) __builtin_trap();
    }
    return 0;
}
