// Canvases to and from the program's picture bytes, and the JPEG round trip that every puzzle
// picture goes through, all with the program's own codecs.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/platform.h"
#include "puzzle_canvas.h"

namespace spotwise::puzzles {

Bytes toPictureBytes(const Canvas& canvas);
// Empty canvas for bytes that are not a 24-bit picture.
Canvas fromPictureBytes(const Bytes& picture);

// The picture as a game ships it: JPEG-encoded at `quality` and decoded again.
Canvas jpegRoundTrip(const Canvas& canvas, int quality);

// Any picture file the codecs read; nothing when it is missing or unreadable.
std::optional<Canvas> readPictureFile(const std::filesystem::path& path);

}  // namespace spotwise::puzzles
