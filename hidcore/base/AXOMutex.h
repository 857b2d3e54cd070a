#pragma once
// The device core's lock: recursive for the thread that holds it. Every
// operation carries its caller's source position, which is accepted for the
// callers' sake and not kept.
//
// Call sites stay short through std::source_location defaults:
//     mutex.lock();  ...  mutex.unlock();
//     AXOLock lock(mutex);            // scoped, records this line
//     std::lock_guard guard(mutex);   // AXOMutex is BasicLockable too

#include <mutex>
#include <source_location>

namespace axo {

class AXOMutex {
public:
    AXOMutex() = default;
    AXOMutex(const AXOMutex&) = delete;
    AXOMutex& operator=(const AXOMutex&) = delete;
    virtual ~AXOMutex() = default;

    void lock(const char* file, int line);
    int unlock(const char* file, int line);  // 0

    void lock(std::source_location where = std::source_location::current()) {
        lock(where.file_name(), static_cast<int>(where.line()));
    }
    void unlock(std::source_location where = std::source_location::current()) {
        unlock(where.file_name(), static_cast<int>(where.line()));
    }

private:
    std::recursive_mutex mutex_;
};

// Holds an AXOMutex for a scope, passing the position of its declaration.
class AXOLock {
public:
    explicit AXOLock(AXOMutex& mutex, std::source_location where = std::source_location::current())
        : mutex_(mutex), where_(where) {
        mutex_.lock(where_.file_name(), static_cast<int>(where_.line()));
    }
    AXOLock(const AXOLock&) = delete;
    AXOLock& operator=(const AXOLock&) = delete;
    ~AXOLock() { mutex_.unlock(where_.file_name(), static_cast<int>(where_.line())); }

private:
    AXOMutex& mutex_;
    std::source_location where_;
};

}  // namespace axo
