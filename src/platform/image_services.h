// What BitmapImage needs of the machine: files, codecs and a random source. The command-line tool
// builds it without any window. The services themselves are declared in platform.h; holders of
// an ImageServices need only this header.
#pragma once

namespace spotwise {

class Files;
class Codecs;
class RandomSource;

struct ImageServices {
    Files& files;
    Codecs& codecs;
    RandomSource& random;
};

}  // namespace spotwise
