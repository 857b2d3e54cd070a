#pragma once
// For the shell's tests on real widgets: runs the Qt event loop's pending
// events until the condition holds (the ticks arrive as timer
// events), within Eventually's generous bound.

#include <QCoreApplication>

#include <functional>

#include "testing/Eventually.h"

namespace axo::testgui {

inline bool pumpUntil(const std::function<bool()>& condition) {
    return testing::eventually([&] {
        QCoreApplication::processEvents();
        return condition();
    });
}

}  // namespace axo::testgui
