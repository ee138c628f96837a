/*
 * Holds the names of photographs in one directory and decodes each picture when it is first asked
 * for. The names and the decoded canvases are parallel lists, so an index means the same
 * photograph in both, and a canvas of width 0 marks one not decoded yet. Checking for missing
 * files looks at the disk only; a file that exists but cannot be decoded shows up as an exception
 * on first use.
 */
#include "photo_library.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "canvas_codecs.h"

namespace spotwise::puzzles {

PhotoLibrary::PhotoLibrary()
    : PhotoLibrary("/usr/share/backgrounds/mate/nature",
                   {"Aqua.jpg", "Blinds.jpg", "Dune.jpg", "FreshFlower.jpg", "Garden.jpg",
                    "GreenMeadow.jpg", "LadyBird.jpg", "RainDrops.jpg", "Storm.jpg", "TwoWings.jpg",
                    "Wood.jpg", "YellowFlower.jpg"}) {}

// photos_ is sized from names_ and not from the parameter, which has been moved from by then; this
// relies on names_ being declared before photos_.
PhotoLibrary::PhotoLibrary(std::filesystem::path directory, std::vector<std::string> names)
    : directory_(std::move(directory)), names_(std::move(names)), photos_(names_.size()) {}

PhotoLibrary PhotoLibrary::fromDirectory(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a directory that cannot be opened gives an empty range and so an empty
    // library, not an exception; count() is then 0.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (entry.is_regular_file(error) &&
            (extension == ".jpg" || extension == ".jpeg" || extension == ".png" ||
             extension == ".bmp" || extension == ".tif" || extension == ".tiff")) {
            names.push_back(entry.path().filename().string());
        }
    }
    // Directory order is unspecified, so sorting is what keeps an index on the same photograph
    // from run to run.
    std::sort(names.begin(), names.end());
    return PhotoLibrary(directory, std::move(names));
}

std::vector<std::filesystem::path> PhotoLibrary::missing() const {
    std::vector<std::filesystem::path> out;
    for (const std::string& name : names_) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(directory_ / name, error)) {
            out.push_back(directory_ / name);
        }
    }
    return out;
}

const Canvas& PhotoLibrary::photo(std::size_t index) {
    // at() throws for an index out of range, before names_ is read unchecked below.
    Canvas& slot = photos_.at(index);
    if (slot.width == 0) {
        // Halving repeats until the width is at most 2000: 5000 px becomes 2500, then 1250.
        std::optional<Canvas> decoded = readPictureFile(directory_ / names_[index]);
        if (!decoded) {
            throw std::runtime_error("photograph not readable: " +
                                     (directory_ / names_[index]).string());
        }
        while (decoded->width > 2000) decoded = halve(*decoded);
        slot = std::move(*decoded);
    }
    return slot;
}

}  // namespace spotwise::puzzles
