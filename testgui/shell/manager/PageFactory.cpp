#include "testgui/shell/manager/PageFactory.h"

#include <algorithm>
#include <span>

#include "testgui/shell/devicepages/audio/CAXO1000AudioDialog.h"
#include "testgui/shell/devicepages/joystick/CAXOJoystickDlg.h"
#include "testgui/shell/devicepages/avionics/CAvionicsStackDlg.h"
#include "testgui/shell/devicepages/main/CMainDeviceDialog.h"
#include "testgui/shell/devicepages/breakers/CMfdCbPanelDlg.h"
#include "testgui/shell/devicepages/b737/C737PanelPages.h"
#include "testgui/shell/devicepages/cessna/CCessnaFADECDialog.h"
#include "testgui/shell/devicepages/cessna/CCessnaFlapThrottle.h"
#include "testgui/shell/devicepages/controlheads/ControlHeadPages.h"
#include "testgui/shell/devicepages/hobbs/CHobbsDialog.h"
#include "testgui/shell/devicepages/kingair/CKingAirCopilotLeft.h"
#include "testgui/shell/devicepages/kingair/CKingAirCopilotRight.h"
#include "testgui/shell/devicepages/kingair/CKingAirFuelControl.h"
#include "testgui/shell/devicepages/kingair/CKingAirOverheadGauges.h"
#include "testgui/shell/devicepages/kingair/CKingAirPilotRightDialog.h"
#include "testgui/shell/devicepages/kingair/COutsideAirTemp.h"
#include "testgui/shell/devicepages/kodiak/CKodiakOxygenPanelDialog.h"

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
constexpr int kCopilotLeftIds[] = {238};
constexpr int kFuelControlB200Ids[] = {239};
constexpr int kFuelControlC90Ids[] = {240};
constexpr int kOverheadB200Ids[] = {250};
constexpr int kOverheadC90Ids[] = {252};
constexpr int kOverheadC90BIds[] = {258};
constexpr int kCopilotRightIds[] = {251};
constexpr int kOutsideAirTempIds[] = {261};
constexpr int k737DuIds[] = {168, 169};
constexpr int k737AutoBrakeIds[] = {171};
constexpr int kGroundProximityIds[] = {170};
constexpr int kGcu477Ids[] = {220};
constexpr int kGcu478Ids[] = {222};
constexpr int kGcu476Ids[] = {224};
constexpr int kGcu475Ids[] = {223};
constexpr int kGmc710Ids[] = {225};
constexpr int kGma350Ids[] = {227};
constexpr int kKingAirPilotRightIds[] = {226};
constexpr int kHobbsIds[] = {235};
constexpr int kKodiakOxygenIds[] = {204};
constexpr int kCessnaFadecIds[] = {236};
constexpr int kCessnaFlapThrottleIds[] = {237};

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

// A page class made from the services alone.
template <class Page>
std::unique_ptr<CAXODialog> makePage(int /*dialogId*/, PageServices& services) {
    return std::make_unique<Page>(services);
}

// The display-unit page takes the resource of the id it was asked for.
std::unique_ptr<CAXODialog> make737DuPage(int dialogId, PageServices& services) {
    return std::make_unique<C737DUAndAnnunciatorsDialog>(services, dialogId);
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
    {kCopilotLeftIds, makePage<CKingAirCopilotLeft>},
    {kFuelControlB200Ids, makePage<CKingAirFuelControlB200>},
    {kFuelControlC90Ids, makePage<CKingAirFuelControlC90>},
    {kOverheadB200Ids, makePage<CKingAirOverheadGaugesB200>},
    {kOverheadC90Ids, makePage<CKingAirOverheadGaugesC90>},
    {kOverheadC90BIds, makePage<CKingAirOverheadGaugesC90B>},
    {kCopilotRightIds, makePage<CKingAirCopilotRight>},
    {kOutsideAirTempIds, makePage<COutsideAirTemp>},
    {k737DuIds, make737DuPage},
    {k737AutoBrakeIds, makePage<C737AutoBrakeDialog>},
    {kGroundProximityIds, makePage<CGroundProximityDialog>},
    {kGcu477Ids, makePage<CGCU477Dialog>},
    {kGcu478Ids, makePage<CGCU478Dialog>},
    {kGcu476Ids, makePage<CGCU476Dialog>},
    {kGcu475Ids, makePage<CGCU475Dialog>},
    {kGmc710Ids, makePage<CGMC710Dialog>},
    {kGma350Ids, makePage<CGMA350AudioPanelDialog>},
    {kKingAirPilotRightIds, makePage<CKingAirPilotRightDialog>},
    {kHobbsIds, makePage<CHobbsDialog>},
    {kKodiakOxygenIds, makePage<CKodiakOxygenPanelDialog>},
    {kCessnaFadecIds, makePage<CCessnaFADECDialog>},
    {kCessnaFlapThrottleIds, makePage<CCessnaFlapThrottle>},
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
