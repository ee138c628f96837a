// Icons and cursors: a directory of entries, each a PNG file or a BMP info header with pixels
// whose height counts the colour rows and the mask rows together. The largest entry is taken
// (the deepest on a tie); its mask is not applied.
#include <cstdint>
#include <cstring>

#include "platform/codecs/picture_decoders.h"
#include "platform/codecs/picture_format.h"
#include "platform/little_endian.h"

namespace spotwise {
namespace {

struct Entry {
    std::size_t offset = 0;
    std::size_t size = 0;
    std::uint32_t area = 0;
    std::uint32_t depth = 0;
};

// The entry's DIB wrapped into a BMP file whose height is that of the colour rows alone.
std::optional<Bytes> entryAsBmpFile(const Bytes& dib) {
    if (dib.size() < 40) return std::nullopt;
    const std::uint32_t headerSize = le32(dib, 0);
    if (headerSize < 40 || headerSize > dib.size()) return std::nullopt;
    const std::uint32_t depth = le16(dib, 14);
    const std::uint32_t compression = le32(dib, 16);
    std::uint32_t colours = le32(dib, 32);
    if (depth <= 8 && colours == 0) colours = 1u << depth;
    if (colours > 256) return std::nullopt;
    std::uint32_t masks = 0;
    if (headerSize == 40 && compression == 3) masks = 12;
    const std::uint64_t dataAt = 14 + std::uint64_t{headerSize} + masks + 4ull * colours;
    Bytes file(14 + dib.size());
    file[0] = 'B';
    file[1] = 'M';
    putLe32(file, 2, static_cast<std::uint32_t>(file.size()));
    putLe32(file, 10, static_cast<std::uint32_t>(dataAt));
    std::memcpy(file.data() + 14, dib.data(), dib.size());
    const auto height = static_cast<std::int32_t>(le32(dib, 8));
    putLe32(file, 22, static_cast<std::uint32_t>(height / 2));
    return file;
}

}  // namespace

std::optional<Bytes> decodeIconOrCursor(const Bytes& bytes, const CodecLimits& limits) {
    const PictureFormat format = sniffPictureFormat(bytes);
    if (format != PictureFormat::Icon && format != PictureFormat::Cursor) return std::nullopt;
    if (bytes.size() < 6) return std::nullopt;
    const std::uint32_t count = le16(bytes, 4);
    if (count == 0 || 6 + std::size_t{count} * 16 > bytes.size()) return std::nullopt;
    std::optional<Entry> best;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + std::size_t{i} * 16;
        Entry e;
        const std::uint32_t w = bytes[at] == 0 ? 256 : bytes[at];
        const std::uint32_t h = bytes[at + 1] == 0 ? 256 : bytes[at + 1];
        e.area = w * h;
        // Cursors keep the hot spot where icons keep planes and depth.
        e.depth = format == PictureFormat::Icon ? le16(bytes, at + 6) : 0;
        e.size = le32(bytes, at + 8);
        e.offset = le32(bytes, at + 12);
        if (e.offset >= bytes.size() || e.size > bytes.size() - e.offset || e.size == 0) continue;
        if (!best || e.area > best->area || (e.area == best->area && e.depth > best->depth)) {
            best = e;
        }
    }
    if (!best) return std::nullopt;
    const Bytes image(bytes.begin() + static_cast<std::ptrdiff_t>(best->offset),
                      bytes.begin() + static_cast<std::ptrdiff_t>(best->offset + best->size));
    if (sniffPictureFormat(image) == PictureFormat::Png) return decodePng(image, limits);
    const auto file = entryAsBmpFile(image);
    if (!file) return std::nullopt;
    return decodeBmp(*file, limits);
}

}  // namespace spotwise
