#pragma once
// A child process for tests of what crosses between processes: the child
// runs a set-up step and tells the parent whether it succeeded; then it
// answers the parent's one-letter commands (when given a handler) or just
// stays, until the parent kills it with SIGKILL (or the parent itself ends).

#include <cerrno>
#include <chrono>
#include <climits>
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
    // Runs in the child: a command letter in, an answer out.
    using Handler = std::function<int(char)>;
    static constexpr int kNoAnswer = INT_MIN;

    // `setUp` runs in the child; its result is what waitReady reports.
    explicit ForkedChild(const std::function<bool()>& setUp, const Handler& handle = {}) {
        int answers[2], commands[2];
        if (::pipe(answers) != 0) return;
        if (::pipe(commands) != 0) {
            closeBoth(answers);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(answers[0]);
            ::close(commands[1]);
            runChild(answers[1], commands[0], setUp, handle);
        }
        ::close(answers[1]);
        ::close(commands[0]);
        readEnd_ = answers[0];
        writeEnd_ = commands[1];
    }
    ~ForkedChild() {
        kill();
        if (readEnd_ >= 0) ::close(readEnd_);
        if (writeEnd_ >= 0) ::close(writeEnd_);
    }
    ForkedChild(const ForkedChild&) = delete;
    ForkedChild& operator=(const ForkedChild&) = delete;

    // True once the child's set-up has succeeded; false when it failed, the
    // child died first, or nothing came within the time-out.
    bool waitReady(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        char answer = 0;
        return readAnswer(&answer, 1, timeout) && answer == '1';
    }

    // Has the child's handler run `letter`; its answer, or kNoAnswer.
    int command(char letter, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        return send(letter) ? answer(timeout) : kNoAnswer;
    }
    // The two halves of a command, for commands that run in several
    // children at once.
    bool send(char letter) { return pid_ > 0 && ::write(writeEnd_, &letter, 1) == 1; }
    int answer(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        int value = kNoAnswer;
        return readAnswer(&value, sizeof value, timeout) ? value : kNoAnswer;
    }

    // Holds the child; true once all of its threads have stopped. Each
    // thread stops on its own when the signal reaches it, so on a busy
    // machine the child's other threads run on for milliseconds after the
    // signal is sent: only the stop's report to the parent says they stand.
    bool stop() {
        if (pid_ <= 0 || ::kill(pid_, SIGSTOP) != 0) return false;
        int status = 0;
        pid_t reported = -1;
        do reported = ::waitpid(pid_, &status, WUNTRACED);
        while (reported < 0 && errno == EINTR);
        if (reported == pid_ && WIFSTOPPED(status)) return true;
        if (reported == pid_) pid_ = -1;  // it ended instead, and is reaped
        return false;
    }
    // Lets a stopped child go on.
    void resume() {
        if (pid_ > 0) ::kill(pid_, SIGCONT);
    }
    pid_t pid() const { return pid_; }

    // Kills the child with SIGKILL and reaps it.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    static void closeBoth(int fds[2]) {
        ::close(fds[0]);
        ::close(fds[1]);
    }

    bool readAnswer(void* answer, std::size_t size, std::chrono::milliseconds timeout) {
        if (pid_ <= 0) return false;
        struct pollfd p {readEnd_, POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(timeout.count())) == 1 &&
               ::read(readEnd_, answer, size) == static_cast<ssize_t>(size);
    }

    [[noreturn]] static void runChild(int answers, int commands, const std::function<bool()>& setUp,
                                      const Handler& handle) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        char ready = setUp() ? '1' : '0';
        if (::write(answers, &ready, 1) != 1) ::_exit(1);
        char letter = 0;
        while (handle && ::read(commands, &letter, 1) == 1) {
            int answer = handle(letter);
            if (::write(answers, &answer, sizeof answer) != sizeof answer) ::_exit(1);
        }
        for (;;) ::pause();
    }

    pid_t pid_ = -1;
    int readEnd_ = -1;
    int writeEnd_ = -1;
};

}  // namespace axo::testing
