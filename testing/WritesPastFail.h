#pragma once
// For the tests of a write that fails, as on a full disk: while the object
// lives, every write of this process to a regular file past `size` bytes
// fails (EFBIG, "File too large"; the limit of a file's size, with its
// signal ignored), in whichever file. The limit and the signal's action are
// given back at the end.

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

namespace axo::testing {

class WritesPastFail {
public:
    explicit WritesPastFail(std::uintmax_t size) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousSignal_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous_;
        limited.rlim_cur = static_cast<rlim_t>(size);
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~WritesPastFail() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, previousSignal_);
    }
    WritesPastFail(const WritesPastFail&) = delete;
    WritesPastFail& operator=(const WritesPastFail&) = delete;

private:
    rlimit previous_{};
    sighandler_t previousSignal_ = SIG_DFL;
};

}  // namespace axo::testing
