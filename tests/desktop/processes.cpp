/*
 * Starts a program by fork and exec, and tracks it by process id until its end has been collected.
 * running() is the one place that collects the exit status; waitFor() and stop() are built on it,
 * so the status is stored once and remains readable. A Process owns its child: destroying or
 * overwriting it ends the child.
 */
#include "processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace desktop_test {

Process::Process(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& env, const std::string& outputFile) {
    pid_ = fork();
    // The parent leaves here, also when fork failed and pid_ is -1, which running() reports as not
    // running.
    if (pid_ != 0) return;
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // _exit skips the exit handlers and buffered output copied from the suite; 127 is the shell's
    // code for a command that could not be run.
    _exit(127);
}

Process::~Process() {
    stop();
}

Process::Process(Process&& other) noexcept : pid_(other.pid_), status_(other.status_) {
    // Otherwise the moved-from object's destructor would stop the child.
    other.pid_ = 0;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        stop();
        pid_ = other.pid_;
        status_ = other.status_;
        other.pid_ = 0;
    }
    return *this;
}

bool Process::running() {
    if (pid_ <= 0 || status_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // Stored because a collected child cannot be waited for again. An end by signal is coded
        // as 128 plus its number, so SIGTERM (15) gives 143.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

std::optional<int> Process::waitFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (running()) {
        if (std::chrono::steady_clock::now() > end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
}

void Process::stop() {
    // Also keeps kill() from getting pid 0 or -1, which would signal whole groups of processes.
    if (!running()) return;
    kill(pid_, SIGTERM);
    if (!waitFor(2000)) {
        kill(pid_, SIGKILL);
        waitFor(2000);
    }
}

}  // namespace desktop_test
