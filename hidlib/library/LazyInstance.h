#pragma once
// An object created on its first use, once, whichever thread gets there
// first; it lives until its holder is destroyed. A once-flag moves from 0
// (none) over 1 (being created) to 2 (there); a thread that finds 1 sleeps a
// millisecond and looks again.

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace axo {

template <typename T>
class LazyInstance {
public:
    T& get() {
        for (;;) {
            int flag = kNone;
            if (flag_.compare_exchange_strong(flag, kCreating)) return create();
            if (flag == kThere) return *object_;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The object when it has been created, else null; creates nothing.
    T* ifCreated() const { return flag_.load() == kThere ? object_.get() : nullptr; }

private:
    static constexpr int kNone = 0, kCreating = 1, kThere = 2;

    T& create() {
        try {
            if (!object_) object_ = std::make_unique<T>();
        } catch (...) {
            flag_.store(kNone);  // the next user tries again
            throw;
        }
        flag_.store(kThere);
        return *object_;
    }

    std::atomic<int> flag_{kNone};
    std::unique_ptr<T> object_;
};

}  // namespace axo
