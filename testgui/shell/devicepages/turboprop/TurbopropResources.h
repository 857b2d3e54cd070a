#pragma once
// The dialog resources of the twin-turboprop panel pages as control tables,
// one per dialog id, and the annunciator lamps those pages toggle.

#include <span>

#include "hidcore/names/ItemIds.h"
#include "platform/gui/DialogSpec.h"

namespace axo::testgui {

// One annunciator lamp: its control, its caption, the selector and the
// annunciator it turns on and off.
struct TurbopropAnnunciator {
    int controlId;
    const char* caption;
    int selector;
    AnnunciatorId item;
};

// The lamps of the annunciator pages (every one of them on each).
std::span<const TurbopropAnnunciator> turbopropAnnunciators();

gui::DialogSpec turbopropResource(int dialogId);

}  // namespace axo::testgui
