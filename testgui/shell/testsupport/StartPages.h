#pragma once
// For the tests that look at the pages right after the start: the start's
// full reports run on the lanes, so its pages stand a few ticks later.

#include "testgui/shell/main/CMainAXODlg.h"
#include "testing/Eventually.h"

namespace axo::testgui {

// Ticks until the start's pages stand; at once where they did already.
inline bool awaitStartPages(CMainAXODlg& dialog) {
    return !dialog.startUnderWay() || testing::eventually([&] {
        dialog.OnTimer(0);
        return !dialog.startUnderWay();
    });
}

}  // namespace axo::testgui
