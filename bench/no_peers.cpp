// The benchmark without OpenCV: our side and the memcpy floor only.
#include "bench_registry.h"

namespace spotwise::bench {

bool havePeers() {
    return false;
}

std::vector<Side> peersOf(const std::string&) {
    return {};
}

}  // namespace spotwise::bench
