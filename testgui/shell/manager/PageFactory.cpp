#include "testgui/shell/manager/PageFactory.h"

#include <algorithm>
#include <span>

#include "testgui/shell/devicepages/audio/CAXO1000AudioDialog.h"
#include "testgui/shell/devicepages/joystick/CAXOJoystickDlg.h"
#include "testgui/shell/devicepages/avionics/CAvionicsStackDlg.h"
#include "testgui/shell/devicepages/main/CMainDeviceDialog.h"
#include "testgui/shell/devicepages/breakers/CMfdCbPanelDlg.h"
#include "testgui/shell/devicepages/helicopter/CBell206AnnunciatorDlg.h"
#include "testgui/shell/devicepages/helicopter/CBell407CbDialogs.h"
#include "testgui/shell/devicepages/helicopter/CBell407GXMainDialog.h"
#include "testgui/shell/devicepages/kingair/CBKingAirPilotCBDialogs.h"
#include "testgui/shell/devicepages/kodiak/CKodiakCbDialogs.h"

namespace axo::testgui {
namespace {

template <class Ids>
bool holds(const Ids& ids, int dialogId) {
    return std::find(std::begin(ids), std::end(ids), dialogId) != std::end(ids);
}

constexpr int kMainDeviceIds[] = {133, 136, 158, 159, 165, 166, 176, 178, 179, 181, 183, 187, 190, 194, 195,
                                  197, 198, 200, 201, 202, 210, 212, 213, 214, 231, 233, 241, 257, 259};
// On the other main device pages the position bars are plain progress controls.
constexpr int kMainDeviceProgressIds[] = {133, 136, 158, 159, 181};
constexpr int kBreakerPanelIds[] = {155, 184, 185, 186, 188, 192, 193, 196, 205, 206, 244, 245, 247, 248};
constexpr int kAudioPanelIds[] = {161};
constexpr int kModelJoystickIds[] = {180};
constexpr int kAvionicsStackIds[] = {134};
constexpr int kBell206AnnunciatorIds[] = {142, 160, 191};
constexpr int kBell407MainIds[] = {215};
constexpr int kBell407FwdCbIds[] = {216};
constexpr int kBell407MidCbIds[] = {217};
constexpr int kBell407AftCbIds[] = {218};
constexpr int kKodiakLowerCbIds[] = {207};
constexpr int kKodiakUpperCbIds[] = {208};
constexpr int kKingAir200PilotCbIds[] = {249};
constexpr int kKingAirC90PilotCbIds[] = {253};

std::unique_ptr<CAXODialog> makeMainDevicePage(int dialogId, PageServices& services) {
    auto page = std::make_unique<CMainDeviceDialog>(services, dialogId);
    if (!holds(kMainDeviceProgressIds, dialogId)) page->clearProgressEntries();
    return page;
}

std::unique_ptr<CAXODialog> makeBreakerPanelPage(int dialogId, PageServices& services) {
    return std::make_unique<CMfdCbPanelDlg>(services, dialogId);
}

std::unique_ptr<CAXODialog> makeAudioPanelPage(int /*dialogId*/, PageServices& services) {
    return std::make_unique<CAXO1000AudioDialog>(services);
}

// It keeps its progress entries.
std::unique_ptr<CAXODialog> makeModelJoystickPage(int /*dialogId*/, PageServices& services) {
    return std::make_unique<CAXOJoystickDlg>(services, kModelJoystickDialog);
}

std::unique_ptr<CAXODialog> makeAvionicsStackPage(int /*dialogId*/, PageServices& services) {
    return std::make_unique<CAvionicsStackDlg>(services);
}

std::unique_ptr<CAXODialog> makeBell206AnnunciatorPage(int dialogId, PageServices& services) {
    return std::make_unique<CBell206AnnunciatorDlg>(services, dialogId);
}

// A page class whose resource does not depend on the dialog id.
template <class Page>
std::unique_ptr<CAXODialog> makeFixedPage(int /*dialogId*/, PageServices& services) {
    return std::make_unique<Page>(services);
}

struct PageClassRow {
    std::span<const int> dialogIds;
    std::unique_ptr<CAXODialog> (*make)(int dialogId, PageServices& services);
};

const PageClassRow kPageClasses[] = {
    {kMainDeviceIds, makeMainDevicePage},
    {kBreakerPanelIds, makeBreakerPanelPage},
    {kAudioPanelIds, makeAudioPanelPage},
    {kModelJoystickIds, makeModelJoystickPage},
    {kAvionicsStackIds, makeAvionicsStackPage},
    {kBell206AnnunciatorIds, makeBell206AnnunciatorPage},
    {kBell407MainIds, makeFixedPage<CBell407GXMainDialog>},
    {kBell407FwdCbIds, makeFixedPage<CBell407FwdCbDialog>},
    {kBell407MidCbIds, makeFixedPage<CBell407MidCbDialog>},
    {kBell407AftCbIds, makeFixedPage<CBell407AftCbDialog>},
    {kKodiakLowerCbIds, makeFixedPage<CKodiakLowerCbDialog>},
    {kKodiakUpperCbIds, makeFixedPage<CKodiakUpperCbDialog>},
    {kKingAir200PilotCbIds, makeFixedPage<CBKingAir200PilotCBDialog>},
    {kKingAirC90PilotCbIds, makeFixedPage<CBKingAirC90PilotCBDialog>},
};

}  // namespace

std::unique_ptr<CAXODialog> makeDevicePage(int dialogId, PageServices& services) {
    for (const PageClassRow& row : kPageClasses) {
        if (holds(row.dialogIds, dialogId)) return row.make(dialogId, services);
    }
    return nullptr;
}

// The shared page keeps no progress entries.
std::unique_ptr<CAXODialog> makeJoystickInfoPage(PageServices& services) {
    auto page = std::make_unique<CAXOJoystickDlg>(services, kJoystickInfoDialog);
    page->clearProgressEntries();
    return page;
}

}  // namespace axo::testgui
