#include <cstdlib>

#include "platform/qt/qt_windowing.h"

namespace spotwise {

// The locale of messages as the C library chooses it: LC_ALL, then LC_MESSAGES, then LANG, the
// first one set and not empty.
std::string QtWindowing::userLocale() const {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

}  // namespace spotwise
