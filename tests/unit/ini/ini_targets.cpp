// The portable INI (as the fake platform uses it) and this system's own host service.
#include "platform/fake/fake_files.h"
#include "platform/host_services.h"
#include "unit/ini/ini_contract.h"

namespace spotwise {
namespace {

INSTANTIATE_TEST_SUITE_P(
    Files, IniContract,
    ::testing::Values(IniTarget{"portable",
                                [](const std::filesystem::path& dir) -> std::unique_ptr<Files> {
                                    return std::make_unique<FakeFiles>(dir);
                                }},
                      IniTarget{"host",
                                [](const std::filesystem::path&) { return makeHostFiles(); }}),
    [](const ::testing::TestParamInfo<IniTarget>& info) { return info.param.name; });

}  // namespace
}  // namespace spotwise
