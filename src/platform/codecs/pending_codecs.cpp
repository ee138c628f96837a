/*
 * Answers GIF and TIFF calls without reading their arguments: decoding gives nullopt, encoding
 * gives empty bytes, the callers' failure results.
 */
#include "platform/codecs/picture_decoders.h"
#include "platform/codecs/picture_encoders.h"

namespace spotwise {

std::optional<Bytes> decodeGif(const Bytes&, const CodecLimits&) {
    return std::nullopt;
}
std::optional<Bytes> decodeTiff(const Bytes&, const CodecLimits&) {
    return std::nullopt;
}
Bytes encodeGif(const Bytes&) {
    return {};
}
Bytes encodeTiff(const Bytes&) {
    return {};
}

}  // namespace spotwise
