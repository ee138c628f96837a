/*
 * Runs a command line that loads one picture, applies operations to it in order and saves the
 * result. All operation words are checked against the operation table before the input is read, so
 * a usage error touches no file. Numeric results go to out, one per line, and error messages go to
 * err. The returned status tells which stage ended the run.
 */
#include "main/image_command.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "image/bitmap_image.h"
#include "image/operation_table.h"

namespace spotwise {
namespace {

// One checked operation word. The pointer is the one findImageOperation gave; arguments has one
// slot per declared argument, empty where an optional one was left off.
struct PlannedOperation {
    const ImageOperation* operation;
    OperationArguments arguments;
};

// Thrown while the command line is being checked and caught in runImageCommand, which prints the
// message and returns the usage status.
struct UsageError {
    std::string message;
};

// Decimal, or hexadecimal after 0x; an optional minus sign. Hexadecimal values up to 0xFFFFFFFF
// stand for their 32-bit pattern (0xFFFFFFFF is -1).
std::optional<double> parseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // A digit must follow the prefix. A bare "0x" stays decimal, where parsing stops at the x and
    // the end check rejects it.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Turns away an empty rest or a second sign, as in "--5". The cast matters because isxdigit is
    // undefined for negative char values.
    if (text.empty() || !std::isxdigit(static_cast<unsigned char>(text[0]))) return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // Parsing must use up the whole text, so "12px" fails, as does a number too big for 64 bits.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    std::int64_t value;
    // The bit pattern reading applies only without a minus sign: 0xFFFFFFFE gives -2, while -0x10
    // is plain -16.
    if (base == 16 && !negative && magnitude <= 0xFFFFFFFFull) {
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    } else {
        // The limit is 2^31, not 2^31 - 1, so that -2147483648 gets through. A positive 2147483648
        // also passes here and is caught by the range check below.
        if (magnitude > 2147483648ull) return std::nullopt;
        value =
            negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    }
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    // A double holds every 32-bit integer exactly, so nothing is lost.
    return static_cast<double>(value);
}

// from_chars accepts no leading plus, hence the strip, but it does accept "inf" and "nan", which
// the isfinite test refuses. It ignores the locale, so the decimal separator is always a point.
std::optional<double> parseReal(std::string_view text) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Splits name:arg,arg and matches the texts to the declared arguments by position. "name" alone
// gives no texts, "name:" gives one empty text, and "name:1,,3" gives "1", "" and "3". An empty
// text fails to parse even for an optional argument, so only trailing arguments can be left off.
PlannedOperation planOperation(const std::string& word) {
    const std::size_t colon = word.find(':');
    const std::string name = word.substr(0, colon);
    const ImageOperation* operation = findImageOperation(name);
    if (!operation) throw UsageError{"unknown operation: " + name};
    std::vector<std::string> texts;
    if (colon != std::string::npos) {
        std::size_t start = colon + 1;
        while (true) {
            const std::size_t comma = word.find(',', start);
            texts.push_back(
                word.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    const auto& expected = operation->arguments;
    if (texts.size() > expected.size()) throw UsageError{name + ": too many arguments"};
    PlannedOperation plan{operation, {}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (i >= texts.size()) {
            if (!expected[i].optional) {
                throw UsageError{name + ": missing argument " + std::string(expected[i].name)};
            }
            plan.arguments.push_back(std::nullopt);
            continue;
        }
        const auto value = expected[i].kind == ArgumentKind::Integer ? parseInteger(texts[i])
                                                                     : parseReal(texts[i]);
        if (!value) {
            throw UsageError{name + ": bad argument " + std::string(expected[i].name) + ": " +
                             texts[i]};
        }
        plan.arguments.push_back(value);
    }
    return plan;
}

std::string lowerCased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Gives the lower-case extension without its dot, so "a.TIFF" yields "tiff"; empty when the
// extension is missing or not in the list.
std::optional<std::string> outputFormat(const std::string& output) {
    const std::string extension = lowerCased(std::filesystem::path(output).extension().string());
    for (const char* known : {".bmp", ".jpg", ".gif", ".tif", ".tiff", ".png"}) {
        if (extension == known) return extension.substr(1);
    }
    return std::nullopt;
}

// The shortest text that reads back as the same single-precision value.
std::string shortestText(float value) {
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void printHelp(std::ostream& out) {
    out << "usage: spotwise-image [--raw] INPUT OUTPUT [OPERATION ...]\n"
           "  INPUT     a picture (BMP, JPEG, GIF, TIFF, PNG, ICO, CUR); with --raw a 24-bit BMP\n"
           "            file taken as it is\n"
           "  OUTPUT    written in the format of its extension (bmp, jpg, gif, tif, tiff, png);\n"
           "            - writes nothing\n"
           "  OPERATION name or name:arg,arg,...; integers decimal or 0x hexadecimal; optional\n"
           "            arguments [in brackets] may be left off\n"
           "exit status: 0 done, 2 usage, 3 input unreadable, 4 output not written,\n"
           "             5 an operation failed\n"
           "operations:\n";
    // Read from the operation table, so the help follows it. A required integer a and an optional
    // real b print as ":a,[b(real)]".
    for (const ImageOperation& op : imageOperations()) {
        out << "  " << op.name;
        for (std::size_t i = 0; i < op.arguments.size(); ++i) {
            const OperationArgument& a = op.arguments[i];
            out << (i == 0 ? ":" : ",") << (a.optional ? "[" : "") << a.name
                << (a.kind == ArgumentKind::Real ? "(real)" : "") << (a.optional ? "]" : "");
        }
        out << "\n";
    }
}

}  // namespace

// Expects the words after the program name, since arguments[0] is already tested as an option.
int runImageCommand(const std::vector<std::string>& arguments, ImageServices services,
                    std::ostream& out, std::ostream& err) {
    // Wins wherever it stands, even among otherwise invalid words.
    if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end()) {
        printHelp(out);
        return kImageCommandDone;
    }
    std::size_t next = 0;
    const bool raw = !arguments.empty() && arguments[0] == "--raw";
    if (raw) ++next;
    // Guards the two index reads below; with --raw at least three words are needed.
    if (arguments.size() < next + 2) {
        err << "usage: spotwise-image [--raw] INPUT OUTPUT [OPERATION ...] (--help lists "
               "operations)\n";
        return kImageCommandUsage;
    }
    const std::string& input = arguments[next];
    const std::string& output = arguments[next + 1];
    std::vector<PlannedOperation> plan;
    std::optional<std::string> format;
    try {
        // A lone "-" passes, but a longer word with a leading dash counts as an option, so such a
        // file needs a path like "./-x".
        if (!input.empty() && input[0] == '-' && input.size() > 1)
            throw UsageError{"unknown option: " + input};
        // With "-" the format stays empty, which later ends the run before anything is saved.
        if (output != "-") {
            format = outputFormat(output);
            if (!format) throw UsageError{"unknown output format: " + output};
        }
        for (std::size_t i = next + 2; i < arguments.size(); ++i)
            plan.push_back(planOperation(arguments[i]));
    } catch (const UsageError& e) {
        err << "spotwise-image: " << e.message << "\n";
        return kImageCommandUsage;
    }

    BitmapImage image(services);
    // The existence test comes first, so a missing file is never passed to readFileBytes.
    const bool loaded = raw ? services.files.fileExists(input) &&
                                  image.loadFromBmp(services.files.readFileBytes(input))
                            : image.loadFromFile(input);
    if (!loaded) {
        err << "spotwise-image: cannot read " << input << "\n";
        return kImageCommandUnreadableInput;
    }
    // Each step works on the image the previous one left. A failure returns before saving, though
    // numbers already printed remain in out.
    for (const PlannedOperation& step : plan) {
        const OperationOutcome outcome = step.operation->run(image, step.arguments);
        switch (outcome.kind) {
            case OperationOutcome::Kind::Integer:
                out << outcome.integer << "\n";
                break;
            case OperationOutcome::Kind::Real:
                out << shortestText(outcome.real) << "\n";
                break;
            case OperationOutcome::Kind::Success:
                if (!outcome.succeeded) {
                    err << "spotwise-image: " << step.operation->name << " failed\n";
                    return kImageCommandOperationFailed;
                }
                break;
            case OperationOutcome::Kind::None:
                break;
        }
    }
    if (!format) return kImageCommandDone;
    // saveToFile writes an empty file when encoding fails; find that out first.
    Bytes encoded;
    // The encoded bytes serve only as a test and are not what gets saved.
    if (*format != "bmp" && !image.encode(encoded, *format)) {
        err << "spotwise-image: cannot encode " << output << "\n";
        return kImageCommandOutputNotWritten;
    }
    if (!image.saveToFile(output, *format)) {
        err << "spotwise-image: cannot write " << output << "\n";
        return kImageCommandOutputNotWritten;
    }
    return kImageCommandDone;
}

}  // namespace spotwise
