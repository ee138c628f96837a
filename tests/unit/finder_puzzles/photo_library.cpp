#include "photo_library.h"

#include <stdexcept>
#include <utility>

#include "canvas_codecs.h"

namespace spotwise::puzzles {

PhotoLibrary::PhotoLibrary()
    : PhotoLibrary("/usr/share/backgrounds/mate/nature",
                   {"Aqua.jpg", "Blinds.jpg", "Dune.jpg", "FreshFlower.jpg", "Garden.jpg",
                    "GreenMeadow.jpg", "LadyBird.jpg", "RainDrops.jpg", "Storm.jpg", "TwoWings.jpg",
                    "Wood.jpg", "YellowFlower.jpg"}) {}

PhotoLibrary::PhotoLibrary(std::filesystem::path directory, std::vector<std::string> names)
    : directory_(std::move(directory)), names_(std::move(names)), photos_(names_.size()) {}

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
    Canvas& slot = photos_.at(index);
    if (slot.width == 0) {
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
