// The portable INI (as the fake platform uses it) and this system's own host service.
#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/fake/fake_files.h"
#include "platform/host_services.h"
#include "unit/ini/ini_contract.h"

namespace spotwise {
namespace {

IniTarget hostTarget() {
    IniTarget target{"host", [](const std::filesystem::path&) { return makeHostFiles(); }};
#ifdef _WIN32
    // Wine's profile functions rewrite the whole file in their own form, and as root its
    // read-only attribute stops nobody; Windows itself keeps both promises.
    if (GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")) {
        target.keepsEveryByte = false;
        target.refusesReadOnly = false;
    }
#endif
    return target;
}

INSTANTIATE_TEST_SUITE_P(
    Files, IniContract,
    ::testing::Values(IniTarget{"portable",
                                [](const std::filesystem::path& dir) -> std::unique_ptr<Files> {
                                    return std::make_unique<FakeFiles>(dir);
                                }},
                      hostTarget()),
    [](const ::testing::TestParamInfo<IniTarget>& target) { return target.param.name; });

}  // namespace
}  // namespace spotwise
