// The private-profile contract every Files implementation keeps. The cases live in
// ini_contract_cases.cpp; a target is added with INSTANTIATE_TEST_SUITE_P(Name, IniContract,
// testing::Values(IniTarget{...})), so each backend runs the same cases against its own service.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/platform.h"

namespace spotwise {

struct IniTarget {
    std::string name;
    // The Files under test; `dir` is an empty folder of the test's own.
    std::function<std::unique_ptr<Files>(const std::filesystem::path& dir)> make;
    // False for a service that rewrites lines it did not change (line ends, blanks); such a
    // target is held to what reads back, not to the exact bytes.
    bool keepsEveryByte = true;
    // False where the read-only attribute cannot stop this user (Wine running as root).
    bool refusesReadOnly = true;
};

inline void PrintTo(const IniTarget& target, std::ostream* out) {
    *out << target.name;
}

class IniContract : public ::testing::TestWithParam<IniTarget> {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path file() const { return dir_ / "config.ini"; }
    void writeFile(const std::string& bytes) const;
    std::string readFile() const;
    // The exact bytes when the target keeps them; otherwise only that each `key=value` of
    // `expected` reads back.
    void expectFile(const std::string& expected) const;

    std::filesystem::path dir_;
    std::unique_ptr<Files> files_;
};

}  // namespace spotwise
