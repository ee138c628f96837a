// loadFromPicture through the host codecs (every decoder, and the JPEG round trip of other
// depths), with the format text chosen by the input's last byte; then the fallback decoder.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_services.h"
#include "image/bitmap_image.h"
#include "platform/codecs/linux_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const char* const formats[] = {"unknow", "bmp", "jpg", "gif", "tiff",
                                          "png",    "ico", "cur", "tif"};
    FuzzedDataProvider data(bytes, size);
    const char* format =
        formats[data.ConsumeIntegralInRange<std::size_t>(0, std::size(formats) - 1)];
    const spotwise::Bytes picture = data.ConsumeRemainingBytes<std::uint8_t>();

    spotwise::fuzz::NoFiles files;
    // Large enough that a short input can claim far more than its data reaches, so the header
    // checks against the data are what refuses it; small enough that a run-length picture, which
    // may rightly jump over most of itself, does not spend the run on allocation.
    spotwise::LinuxCodecs codecs(spotwise::CodecLimits{std::int64_t{1} << 24});
    spotwise::fuzz::SteppingRandom random;
    spotwise::BitmapImage image(spotwise::ImageServices{files, codecs, random});
    if (image.loadFromPicture(picture, format)) {
        const spotwise::Bytes held = image.toPictureBytes();
        if (held.size() < 54 || held[28] != 24) __builtin_trap();
    }
    codecs.decodeOlePicture(picture);
    return 0;
}
