/*
 * Turns a dialog id into a new page object through a small table searched row by row, and returns
 * that lookup and the shared joystick page as callables the page manager can run later.
 */
#include "testgui/shell/manager/DevicePageFactory.h"

#include <memory>

#include "testgui/shell/devicepages/CAXO1000AudioDialog.h"
#include "testgui/shell/devicepages/CAXOJoystickDlg.h"

namespace axo::testgui {
namespace {

using MakePage = std::unique_ptr<CAXODialog> (*)(const PageServices& services);

struct PageClass {
    int dialogId;
    MakePage make;
};

std::unique_ptr<CAXODialog> modelJoystickPage(const PageServices& services) {
    return std::make_unique<CAXOJoystickDlg>(services.manager, kModelJoystickDialog);
}

std::unique_ptr<CAXODialog> audioPanelPage(const PageServices& services) {
    return std::make_unique<CAXO1000AudioDialog>(services.manager, services.routines, services.pause);
}

constexpr PageClass kPageClasses[] = {
    {161, audioPanelPage},
    {180, modelJoystickPage},
};

}  // namespace

AXODialogMgr::PageMaker devicePageMaker(PageServices services) {
    // The closure copies the services struct, but the manager and routines inside it are
    // references, so both must outlive the returned maker. Id 180 reaches modelJoystickPage; 181
    // matches no row and gives null.
    return [services](int dialogId) -> std::unique_ptr<CAXODialog> {
        for (const PageClass& row : kPageClasses) {
            if (row.dialogId == dialogId) return row.make(services);
        }
        return nullptr;
    };
}

// The shared page keeps no progress entries.
AXODialogMgr::JoystickPageMaker joystickInfoPageMaker(AXODialogMgr& manager) {
    return [&manager]() -> std::unique_ptr<CAXODialog> {
        auto page = std::make_unique<CAXOJoystickDlg>(manager, kJoystickInfoDialog);
        page->clearProgressEntries();
        return page;
    };
}

}  // namespace axo::testgui
