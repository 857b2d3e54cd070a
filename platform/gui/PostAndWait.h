#pragma once
// The waiting half of Toolkit::send, shared by the toolkits: hands task to
// post and waits until it ran, at most timeout.

#include <chrono>
#include <functional>

namespace axo::gui {

bool postAndWait(const std::function<void(std::function<void()>)>& post, std::function<void()> task,
                 std::chrono::milliseconds timeout);

}  // namespace axo::gui
