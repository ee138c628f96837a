// loadFromBmp on fuzzed bytes, then up to four operations of the table with fuzzed arguments.
// The operation choices and arguments come from the end of the input, the BMP bytes from the
// rest, so plain BMP files make good seeds.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>

#include "fuzz_services.h"
#include "image/bitmap_image.h"
#include "image/operation_table.h"

namespace {

// Arguments stay within what keeps one run small: the picture may grow a few times over, not
// without bound (a shear near 90 degrees or a scale by 10^6 % is refused by nothing but memory).
std::optional<double> fuzzedArgument(FuzzedDataProvider& data, const spotwise::ImageOperation& op,
                                     const spotwise::OperationArgument& argument) {
    if (argument.optional && data.ConsumeBool()) return std::nullopt;
    if (argument.kind == spotwise::ArgumentKind::Real) {
        if (op.name == "rotate") return data.ConsumeFloatingPoint<float>();
        return data.ConsumeFloatingPointInRange<float>(-80.0f, 80.0f);
    }
    if (op.name == "scale") return data.ConsumeIntegralInRange<int>(-300, 300);
    if (op.name.find("Filter") != std::string_view::npos || op.name == "boxBlur") {
        return data.ConsumeIntegralInRange<int>(-3, 9);
    }
    return data.ConsumeIntegral<std::int32_t>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const auto& table = spotwise::imageOperations();
    struct Step {
        const spotwise::ImageOperation* op;
        spotwise::OperationArguments arguments;
    };
    std::vector<Step> steps;
    const int count = data.ConsumeIntegralInRange<int>(0, 4);
    for (int i = 0; i < count; ++i) {
        const auto& op = table[data.ConsumeIntegralInRange<std::size_t>(0, table.size() - 1)];
        Step step{&op, {}};
        for (const auto& argument : op.arguments)
            step.arguments.push_back(fuzzedArgument(data, op, argument));
        steps.push_back(std::move(step));
    }
    const spotwise::Bytes bmp = data.ConsumeRemainingBytes<std::uint8_t>();

    spotwise::fuzz::NoFiles files;
    spotwise::fuzz::NoCodecs codecs;
    spotwise::fuzz::SteppingRandom random;
    spotwise::BitmapImage image(spotwise::ImageServices{files, codecs, random});
    if (!image.loadFromBmp(bmp)) return 0;
    for (const Step& step : steps) {
        // Pictures of millions of pixels prove nothing more than small ones and take long.
        if (std::abs(static_cast<double>(image.width()) * image.height()) > 4e6) break;
        step.op->run(image, step.arguments);
    }
    const spotwise::Bytes out = image.toPictureBytes();
    if (out.size() < 54) __builtin_trap();  // a load never leaves less than the headers
    return 0;
}
