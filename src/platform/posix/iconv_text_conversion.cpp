/*
 * Converts text between GBK and UTF-8 with one shared loop around iconv. The two public methods
 * differ only in the encoding names and in the function that measures a character iconv has
 * refused. The loop lets iconv run until it stops, then either enlarges the output or writes a '?'
 * and steps over that character, and resumes where it left off.
 */
#include "platform/posix/iconv_text_conversion.h"

#include <iconv.h>

#include <cerrno>

namespace spotwise {
namespace {

// Bytes that one undecodable or unencodable character occupies in the source, so it becomes
// exactly one '?'.
using CharLength = std::size_t (*)(std::string_view rest);

// Needs at least one byte in `rest`. A sequence that is cut off or has a wrong continuation byte
// counts as one byte, so that a good character right after it is not swallowed: E4 41 gives 1, and
// 41 is then read as itself.
std::size_t utf8CharLength(std::string_view rest) {
    const auto lead = static_cast<unsigned char>(rest[0]);
    std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (n > rest.size()) return 1;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) return 1;
    return n;
}

std::size_t gbkCharLength(std::string_view rest) {
    const auto lead = static_cast<unsigned char>(rest[0]);
    if (lead < 0x81 || lead == 0xFF || rest.size() < 2) return 1;
    const auto trail = static_cast<unsigned char>(rest[1]);
    return (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) ? 2 : 1;
}

std::string convert(const char* to, const char* from, std::string_view input, CharLength length) {
    std::string output;
    if (input.empty()) return output;
    iconv_t cd = ::iconv_open(to, from);
    // Without a converter the text goes back unconverted, not empty.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(input);
    output.resize(input.size() * 2 + 8);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t used = 0;
    while (inLeft > 0) {
        char* out = output.data() + used;
        std::size_t outLeft = output.size() - used;
        // iconv moves `in` and `out` past what it has converted even when it fails, so a retry
        // repeats nothing.
        const std::size_t result = ::iconv(cd, &in, &inLeft, &out, &outLeft);
        used = output.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            // Growing may move the buffer, which is why `out` is worked out again from `used` on
            // each pass.
            output.resize(output.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL (cut off at the end): one '?' for the character, then go on.
        const std::size_t skip = length(std::string_view(in, inLeft));
        in += skip;
        inLeft -= skip;
        if (used == output.size()) output.resize(output.size() * 2);
        output[used++] = '?';
    }
    ::iconv_close(cd);
    output.resize(used);
    return output;
}

}  // namespace

std::string IconvTextConversion::utf8ToGbk(std::string_view utf8) const {
    return convert("GBK", "UTF-8", utf8, utf8CharLength);
}

std::string IconvTextConversion::gbkToUtf8(std::string_view gbk) const {
    return convert("UTF-8", "GBK", gbk, gbkCharLength);
}

}  // namespace spotwise
