#pragma once
// For the shell's tests on real widgets: runs the Qt event loop's pending
// events until the condition holds (the ticks arrive as timer
// events), within Eventually's generous bound or a shorter one of the test's.

#include <QCoreApplication>

#include <chrono>
#include <functional>

#include "testing/Eventually.h"

namespace axo::testgui {

inline bool pumpUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = testing::kHangBound) {
    return testing::eventually(
        [&] {
            QCoreApplication::processEvents();
            return condition();
        },
        timeout);
}

}  // namespace axo::testgui
