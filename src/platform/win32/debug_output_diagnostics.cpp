#include <windows.h>

#include "platform/diagnostics_sink.h"
#include "platform/host_services.h"
#include "platform/win32/wide_text.h"

namespace spotwise {

// A Windows program has no console: reports go to the debugger's output (DebugView, a
// debugger's output window), and to the log file when one is asked for.
std::unique_ptr<Diagnostics> makeHostDiagnostics(const Files& files) {
    return std::make_unique<DiagnosticsSink>(
        [](const std::string& line) { OutputDebugStringW(win32::utf8ToWide(line).c_str()); },
        logFileFromEnvironment(files));
}

}  // namespace spotwise
