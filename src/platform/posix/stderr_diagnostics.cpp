/*
 * Builds the diagnostics sink from a function that writes to stderr, adding no newline, and the
 * environment's log file setting.
 */
#include <cstdio>

#include "platform/diagnostics_sink.h"
#include "platform/host_services.h"

namespace spotwise {

std::unique_ptr<Diagnostics> makeHostDiagnostics(const Files& files) {
    return std::make_unique<DiagnosticsSink>(
        [](const std::string& line) { std::fputs(line.c_str(), stderr); },
        logFileFromEnvironment(files));
}

}  // namespace spotwise
