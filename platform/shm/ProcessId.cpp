/*
 * Caches this process's id until a fork resets it, and judges another process by signal 0 first,
 * then by its state in /proc.
 */
#include "platform/shm/ProcessId.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace axo::shm {

namespace {

std::atomic<int> cachedId{0};

void forgetAfterFork() { cachedId.store(0, std::memory_order_relaxed); }

// 'Z' (unreaped) and 'X' (dead) are ends; the state follows the ")" that
// closes the program's name.
bool onlyRemainsOf(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return false;  // cannot tell: running
    // The last ")" counts, as the name may hold one: in "12 (a) b) Z" it is at 8 and the state at
    // 10.
    std::size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size()) return false;
    char state = text[close + 2];
    return state == 'Z' || state == 'X';
}

}  // namespace

int currentProcessId() {
    int id = cachedId.load(std::memory_order_relaxed);
    if (id != 0) return id;
    static const bool registered = ::pthread_atfork(nullptr, nullptr, forgetAfterFork) == 0;
    (void)registered;
    id = static_cast<int>(::getpid());
    cachedId.store(id, std::memory_order_relaxed);
    return id;
}

bool processIsGone(int pid) {
    // kill takes 0 and negative ids as process groups, so they never reach it.
    if (pid <= 0) return false;
    // EPERM means that the process exists under another user.
    if (::kill(pid, 0) != 0) return errno == ESRCH;
    return onlyRemainsOf(pid);
}

}  // namespace axo::shm
