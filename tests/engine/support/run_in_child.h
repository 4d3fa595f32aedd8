#pragma once
// Runs a piece of a test in a forked child, for what must not touch the test process: its own
// namespaces, resource limits, signals. The child writes what it found to a pipe.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace engine_test {

// A child's exit status that means "this machine cannot run the test".
inline constexpr int kChildSkipped = 77;

struct ChildOutcome {
    bool exited = false;  // false when it died of a signal
    int status = 0;       // its exit status, or the raw wait status when it did not exit
    std::string output;   // everything it wrote to its pipe
};

// `body` gets the pipe's write end and returns the exit status.
inline ChildOutcome RunInChild(const std::function<int(int reportFd)>& body) {
    ChildOutcome outcome;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return outcome;
    const pid_t child = ::fork();
    if (child < 0) return outcome;
    if (child == 0) {
        ::close(pipeFds[0]);
        ::_exit(body(pipeFds[1]));
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) outcome.output.append(buffer, static_cast<size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return outcome;
    outcome.exited = WIFEXITED(status);
    outcome.status = outcome.exited ? WEXITSTATUS(status) : status;
    return outcome;
}

}  // namespace engine_test
