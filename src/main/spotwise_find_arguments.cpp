/*
 * Turns the argument list into a FindArguments or a one-line message, in a single pass from left
 * to right that stops at the first error. The value of --pair goes to parsePair, which splits it
 * at the commas and has parseCount read each number. Whether the pair fits the screenshot is left
 * to the caller, as no picture is loaded here.
 */
#include "main/spotwise_find_arguments.h"

#include <charconv>

namespace spotwise {
namespace {

// Decimal digits only, 0 to 2^31 - 1: screen coordinates are never negative.
std::optional<std::int32_t> parseCount(std::string_view text) {
    std::int32_t value = 0;
    // from_chars accepts a minus sign, so "-5" has to be turned away here.
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12x" reads as 12 but stops before the x, and 2147483648 sets the
    // range error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<GivenPair> parsePair(const std::string& text) {
    std::vector<std::string_view> fields;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        // After the last comma this takes all the rest. "1,,2" gives an empty field, which
        // parseCount refuses.
        fields.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (fields.size() == 7 && fields[6] != "mirrored") return std::nullopt;
    if (fields.size() != 6 && fields.size() != 7) return std::nullopt;
    std::int32_t values[6];
    for (int i = 0; i < 6; ++i) {
        const std::optional<std::int32_t> value = parseCount(fields[static_cast<std::size_t>(i)]);
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    if (values[4] < 1 || values[5] < 1) return std::nullopt;
    return GivenPair{values[0], values[1], values[2],         values[3],
                     values[4], values[5], fields.size() == 7};
}

}  // namespace

std::variant<FindArguments, std::string> parseFindArguments(
    const std::vector<std::string>& arguments) {
    FindArguments parsed;
    // A flag of its own, because an empty argument also counts as SCREEN.
    bool haveScreen = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help") {
            parsed.help = true;
        } else if (a == "--pair") {
            if (parsed.pair) return std::string("--pair given twice");
            if (i + 1 >= arguments.size()) return std::string("--pair needs L1,T1,L2,T2,W,H");
            // Stepping i here keeps the value from being read as SCREEN, and the message below
            // quotes it.
            parsed.pair = parsePair(arguments[++i]);
            if (!parsed.pair) {
                return "--pair needs six whole numbers L1,T1,L2,T2,W,H (W and H at least 1), "
                       "optionally followed by ,mirrored: " +
                       arguments[i];
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return "unknown option: " + a;
        } else if (haveScreen) {
            return "more than one SCREEN: " + a;
        } else {
            parsed.screen = a;
            haveScreen = true;
        }
    }
    if (!haveScreen && !parsed.help) return std::string("no SCREEN given");
    return parsed;
}

}  // namespace spotwise
