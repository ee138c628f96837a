/*
 * Ties the host's factory functions to their POSIX classes; a call builds a new object that the
 * caller owns.
 */
#include "platform/host_services.h"
#include "platform/posix/clock_random.h"
#include "platform/posix/iconv_text_conversion.h"
#include "platform/posix/posix_files.h"

namespace spotwise {

std::unique_ptr<Files> makeHostFiles() {
    return std::make_unique<PosixFiles>();
}

std::unique_ptr<TextConversion> makeHostTextConversion() {
    return std::make_unique<IconvTextConversion>();
}

// The generator is seeded by its constructor, so it can be drawn from at once.
std::unique_ptr<RandomSource> makeHostRandom() {
    return std::make_unique<ClockRandom>();
}

}  // namespace spotwise
