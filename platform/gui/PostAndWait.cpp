/*
 * Wraps the task so that its end sets a flag and wakes the caller, which sleeps until the flag is
 * set or the timeout passes.
 */
#include "platform/gui/PostAndWait.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace axo::gui {

bool postAndWait(const std::function<void(std::function<void()>)>& post, std::function<void()> task,
                 std::chrono::milliseconds timeout) {
    // Shared with the posted task, which may run after a timed-out wait.
    struct Done {
        std::mutex mutex;
        std::condition_variable changed;
        bool ran = false;
    };
    auto done = std::make_shared<Done>();
    post([task = std::move(task), done] {
        task();
        std::lock_guard lock(done->mutex);
        done->ran = true;
        done->changed.notify_all();
    });
    // Taken only after post returns: a post that runs the task at once needs this mutex itself.
    // The flag is tested before sleeping, so such a task still counts as run.
    std::unique_lock lock(done->mutex);
    return done->changed.wait_for(lock, timeout, [&] { return done->ran; });
}

}  // namespace axo::gui
