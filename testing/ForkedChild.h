#pragma once
// A child process for tests of what survives a killed process: the child runs
// a set-up step, tells the parent it is ready, and then stays until the
// parent kills it with SIGKILL (or the parent itself ends).

#include <chrono>
#include <csignal>
#include <functional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace axo::testing {

class ForkedChild {
public:
    // `setUp` runs in the child; its result is what waitReady reports.
    explicit ForkedChild(const std::function<bool()>& setUp) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) runChild(fds[1], setUp);
        ::close(fds[1]);
        readEnd_ = fds[0];
    }
    ~ForkedChild() {
        kill();
        if (readEnd_ >= 0) ::close(readEnd_);
    }
    ForkedChild(const ForkedChild&) = delete;
    ForkedChild& operator=(const ForkedChild&) = delete;

    // True once the child's set-up has succeeded; false when it failed, the
    // child died first, or nothing came within the time-out.
    bool waitReady(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        if (pid_ <= 0) return false;
        struct pollfd p {readEnd_, POLLIN, 0};
        char answer = 0;
        return ::poll(&p, 1, static_cast<int>(timeout.count())) == 1 &&
               ::read(readEnd_, &answer, 1) == 1 && answer == '1';
    }

    // Kills the child with SIGKILL and reaps it.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    [[noreturn]] static void runChild(int writeEnd, const std::function<bool()>& setUp) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        char answer = setUp() ? '1' : '0';
        if (::write(writeEnd, &answer, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }

    pid_t pid_ = -1;
    int readEnd_ = -1;
};

}  // namespace axo::testing
