// The real photographs the puzzles are cut from: the nature photographs of Debian's
// mate-backgrounds package (scripts/setup-debian.sh installs it). opencv-doc's sample pictures
// are not used here: they are kept apart as the acceptance set.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "puzzle_canvas.h"

namespace spotwise::puzzles {

class PhotoLibrary {
  public:
    // The packaged photographs.
    PhotoLibrary();
    PhotoLibrary(std::filesystem::path directory, std::vector<std::string> names);
    // Every JPEG, PNG, BMP and TIFF file in `directory`, in name order: another set of
    // photographs, such as one kept apart for acceptance.
    static PhotoLibrary fromDirectory(const std::filesystem::path& directory);

    std::size_t count() const { return names_.size(); }
    const std::string& name(std::size_t index) const { return names_[index]; }
    // The files that are missing or unreadable; empty when every photograph can be used.
    std::vector<std::filesystem::path> missing() const;
    // Decoded on first use and kept; photographs wider than 2000 px are halved, which also
    // leaves the source's own compression noise below what the puzzles add.
    const Canvas& photo(std::size_t index);

  private:
    std::filesystem::path directory_;
    std::vector<std::string> names_;
    std::vector<Canvas> photos_;
};

}  // namespace spotwise::puzzles
