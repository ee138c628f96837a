// Diagnostics for tests: keeps every report so that a test can check what was reported.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/diagnostics.h"

namespace spotwise {

class FakeDiagnostics final : public Diagnostics {
  public:
    struct Report {
        std::string area;
        std::string message;
    };
    void report(std::string_view area, std::string_view message) override {
        reports_.push_back(Report{std::string(area), std::string(message)});
    }
    const std::vector<Report>& reports() const { return reports_; }
    void clear() { reports_.clear(); }

  private:
    std::vector<Report> reports_;
};

}  // namespace spotwise
