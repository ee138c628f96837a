// Child processes of the desktop suite: started with their own environment and output files,
// ended by their id.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop_test {

class Process {
  public:
    Process() = default;
    // argv[0] is the program; `env` is added to the suite's own environment.
    Process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::string& outputFile);
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;

    bool running();
    // The exit code once it has ended within the time; nothing otherwise (or after a signal).
    std::optional<int> waitFor(int milliseconds);
    void stop();  // SIGTERM, then SIGKILL
    pid_t id() const { return pid_; }

  private:
    pid_t pid_ = 0;
    std::optional<int> status_;
};

}  // namespace desktop_test
