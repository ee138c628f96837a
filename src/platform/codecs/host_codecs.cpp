/*
 * Makes the host's codecs, the Linux ones, owned by the caller.
 */
#include "platform/codecs/linux_codecs.h"
#include "platform/host_services.h"

namespace spotwise {

std::unique_ptr<Codecs> makeHostCodecs() {
    return std::make_unique<LinuxCodecs>();
}

}  // namespace spotwise
