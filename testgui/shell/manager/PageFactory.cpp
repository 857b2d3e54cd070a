/*
 * Makes the page object for a device's dialog id. makeDevicePage goes through kPageClasses, which
 * pairs lists of ids with maker functions, and calls the maker of the first row whose list holds
 * the id. Some makers hand the id on to the page's constructor; the others drop it because their
 * class needs only the services. A new id for an existing class goes into that class's list, while
 * a new class needs a list, a row and its include. makeJoystickInfoPage works apart from the
 * table. Nothing is cached: a successful call creates a new page, which the caller owns.
 */
#include "testgui/shell/manager/PageFactory.h"

#include <algorithm>
#include <span>

#include "testgui/shell/devicepages/audio/CAXO1000AudioDialog.h"
#include "testgui/shell/devicepages/joystick/CAXOJoystickDlg.h"
#include "testgui/shell/devicepages/avionics/CAvionicsStackDlg.h"
#include "testgui/shell/devicepages/main/CMainDeviceDialog.h"
#include "testgui/shell/devicepages/breakers/CMfdCbPanelDlg.h"
#include "testgui/shell/devicepages/consoles/ConsolePages.h"
#include "testgui/shell/devicepages/turboprop/TurbopropPages.h"
#include "testgui/shell/devicepages/helicopter/CBell206AnnunciatorDlg.h"
#include "testgui/shell/devicepages/helicopter/CBell407CbDialogs.h"
#include "testgui/shell/devicepages/helicopter/CBell407GXMainDialog.h"
#include "testgui/shell/devicepages/kingair/CBKingAirPilotCBDialogs.h"
#include "testgui/shell/devicepages/kodiak/CKodiakCbDialogs.h"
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

// Ids is an int array for kMainDeviceProgressIds and a span for a table row; std::begin and
// std::end accept both. The search is linear, so the lists need not be sorted.
template <class Ids>
bool holds(const Ids& ids, int dialogId) {
    return std::find(std::begin(ids), std::end(ids), dialogId) != std::end(ids);
}

// CMainDeviceDialog serves all of these ids. An id added here but not to kMainDeviceProgressIds
// gets a page whose progress entries are cleared.
constexpr int kMainDeviceIds[] = {133, 136, 158, 159, 165, 166, 176, 178, 179, 181, 183, 187, 190, 194, 195,
                                  197, 198, 200, 201, 202, 210, 212, 213, 214, 231, 233, 241, 257, 259};
// On the other main device pages the position bars are plain progress controls.
constexpr int kMainDeviceProgressIds[] = {133, 136, 158, 159, 181};
// These ids share CMfdCbPanelDlg. Breaker pages with a class of their own stay out of this list:
// 151, 152, 207, 208, 216 to 218, 249 and 253 have separate lists below.
constexpr int kBreakerPanelIds[] = {155, 184, 185, 186, 188, 192, 193, 196, 205, 206, 244, 245, 247, 248};
constexpr int kAudioPanelIds[] = {161};
constexpr int kModelJoystickIds[] = {180};
constexpr int kAvionicsStackIds[] = {134};
constexpr int kAvionicsUlvoIds[] = {129};
constexpr int kUlvo8Ids[] = {130, 162};
constexpr int kEngineStartIds[] = {131};
constexpr int kMasterTurboIds[] = {132};
// Three ids on one class, so the row must use makePageFor: the id is what tells the constructor
// which resource to take.
constexpr int kMonitorIds[] = {135, 137, 167};
constexpr int kParkingBrakeIds[] = {138};
constexpr int kLightsIds[] = {139, 182};
constexpr int kFlapsIds[] = {140};
constexpr int kLandingGearIds[] = {141};
constexpr int kInstructorIds[] = {143, 199};
constexpr int kAxo1000Ids[] = {144, 145};
constexpr int kFuelSelectorIds[] = {146};
constexpr int kPitchAndRollIds[] = {156};
constexpr int kJetConsoleIds[] = {157};
constexpr int kG1000SicIds[] = {163, 164};
constexpr int kB200IgnitionIds[] = {147};
constexpr int kB200LightsIds[] = {148};
constexpr int kB200EnvironmentIds[] = {149};
constexpr int kB200FuelIds[] = {150};
constexpr int kB200PilotBreakerIds[] = {151};
constexpr int kB200CopilotBreakerIds[] = {152};
// Page 153 comes with the B200 and B201 groups, while 172, 173 and 174 are the single pages of
// products D015, D01B and D01C; one class handles them all.
constexpr int kB200AnnunciatorIds[] = {153, 172, 173, 174};
constexpr int kB200MainPanelIds[] = {154};
constexpr int kBell206AnnunciatorIds[] = {142, 160, 191};
constexpr int kBell407MainIds[] = {215};
constexpr int kBell407FwdCbIds[] = {216};
constexpr int kBell407MidCbIds[] = {217};
constexpr int kBell407AftCbIds[] = {218};
constexpr int kKodiakLowerCbIds[] = {207};
constexpr int kKodiakUpperCbIds[] = {208};
constexpr int kKingAir200PilotCbIds[] = {249};
constexpr int kKingAirC90PilotCbIds[] = {253};
constexpr int kCopilotLeftIds[] = {238};
constexpr int kFuelControlB200Ids[] = {239};
constexpr int kFuelControlC90Ids[] = {240};
// The three overhead pages are separate classes, not one class told apart by id, so each has its
// own list and a makeFixedPage row.
constexpr int kOverheadB200Ids[] = {250};
constexpr int kOverheadC90Ids[] = {252};
constexpr int kOverheadC90BIds[] = {258};
constexpr int kCopilotRightIds[] = {251};
constexpr int kOutsideAirTempIds[] = {261};
// Both ids go to the same class through makePageFor, whereas the auto brake page 171 has its own
// class and ignores the id.
constexpr int k737DuIds[] = {168, 169};
constexpr int k737AutoBrakeIds[] = {171};
constexpr int kGroundProximityIds[] = {170};
// The ids do not follow the numbers in the names: 475 is 223 and 476 is 224, but 477 is 220 and
// 478 is 222. Check each pair when editing.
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
    // The entries are dropped before the page leaves the maker, so the caller never receives one
    // that still has to be adjusted. Page 133 keeps its entries; page 165 loses them.
    if (!holds(kMainDeviceProgressIds, dialogId)) page->clearProgressEntries();
    return page;
}

std::unique_ptr<CAXODialog> makeBreakerPanelPage(int dialogId, PageServices& services) {
    return std::make_unique<CMfdCbPanelDlg>(services, dialogId);
}

// The id is unused, but the parameter has to stay because all makers in the table share one
// function pointer type.
std::unique_ptr<CAXODialog> makeAudioPanelPage(int /*dialogId*/, PageServices& services) {
    return std::make_unique<CAXO1000AudioDialog>(services);
}

// It keeps its progress entries.
std::unique_ptr<CAXODialog> makeModelJoystickPage(int /*dialogId*/, PageServices& services) {
    // Passes a constant instead of the id it was called for, so a second id added to
    // kModelJoystickIds would get this same resource.
    return std::make_unique<CAXOJoystickDlg>(services, kModelJoystickDialog);
}

std::unique_ptr<CAXODialog> makeAvionicsStackPage(int /*dialogId*/, PageServices& services) {
    return std::make_unique<CAvionicsStackDlg>(services);
}

// A page class made on the resource of the dialog id it is created for.
template <class Page>
std::unique_ptr<CAXODialog> makePageFor(int dialogId, PageServices& services) {
    // Each class named in the table gives its own instance of this function with the same
    // signature, so its address fits PageClassRow::make. Page must derive from CAXODialog and have
    // a constructor taking the services and an id.
    return std::make_unique<Page>(services, dialogId);
}

// A page class whose resource does not depend on the dialog id.
template <class Page>
std::unique_ptr<CAXODialog> makeFixedPage(int /*dialogId*/, PageServices& services) {
    // For classes constructed from the services alone. If such a row listed several ids, all of
    // them would get the same kind of page with no way to tell them apart.
    return std::make_unique<Page>(services);
}


// The span only views an id array and copies nothing; the arrays are constants at namespace scope,
// so they last as long as the program.
struct PageClassRow {
    std::span<const int> dialogIds;
    std::unique_ptr<CAXODialog> (*make)(int dialogId, PageServices& services);
};

// The order of the rows would matter only if an id stood in two lists: the earlier row would win
// and the later one would never serve that id. Keep each id in one list.
const PageClassRow kPageClasses[] = {
    {kMainDeviceIds, makeMainDevicePage},
    {kBreakerPanelIds, makeBreakerPanelPage},
    {kAudioPanelIds, makeAudioPanelPage},
    {kModelJoystickIds, makeModelJoystickPage},
    {kAvionicsStackIds, makeAvionicsStackPage},
    // The console and instrument pages.
    {kAvionicsUlvoIds, makePageFor<CAvionicsULVODlg>},
    {kUlvo8Ids, makePageFor<CUlvo8Dialog>},
    {kEngineStartIds, makePageFor<CEngineStartDlg>},
    {kMasterTurboIds, makePageFor<CMasterTurboDlg>},
    {kMonitorIds, makePageFor<CAXO430Dialog>},
    {kParkingBrakeIds, makePageFor<CParkingBrakeDlg>},
    {kLightsIds, makePageFor<CLightsDlg>},
    {kFlapsIds, makePageFor<CFlapsDlg>},
    {kLandingGearIds, makePageFor<CLdgGearDlg>},
    {kInstructorIds, makePageFor<CIosDlg>},
    {kAxo1000Ids, makePageFor<CAXO1000Dlg>},
    {kFuelSelectorIds, makePageFor<CFuelSelectorDlg>},
    {kPitchAndRollIds, makePageFor<CMfdPitchAndRollDlg>},
    {kJetConsoleIds, makePageFor<CJetMasterPanelDlg>},
    {kG1000SicIds, makePageFor<CG1000SicDlg>},
    // The twin-turboprop panel pages.
    {kB200IgnitionIds, makePageFor<CB200IgnitionDialog>},
    {kB200LightsIds, makePageFor<CB200LightsDialog>},
    {kB200EnvironmentIds, makePageFor<CB200EnvDialog>},
    {kB200FuelIds, makePageFor<CB200FuelDialog>},
    {kB200PilotBreakerIds, makePageFor<CB200PilotCBDialog>},
    {kB200CopilotBreakerIds, makePageFor<CB200CopilotCBDialog>},
    {kB200AnnunciatorIds, makePageFor<CB200AnnunDialog>},
    {kB200MainPanelIds, makePageFor<CB200MainDialog>},
        // The helicopter, Kodiak and King Air pilot breaker pages.
    // The helicopter, Kodiak and King Air pilot breaker pages.
    {kBell206AnnunciatorIds, makePageFor<CBell206AnnunciatorDlg>},
    {kBell407MainIds, makeFixedPage<CBell407GXMainDialog>},
    {kBell407FwdCbIds, makeFixedPage<CBell407FwdCbDialog>},
    {kBell407MidCbIds, makeFixedPage<CBell407MidCbDialog>},
    {kBell407AftCbIds, makeFixedPage<CBell407AftCbDialog>},
    {kKodiakLowerCbIds, makeFixedPage<CKodiakLowerCbDialog>},
    {kKodiakUpperCbIds, makeFixedPage<CKodiakUpperCbDialog>},
    {kKingAir200PilotCbIds, makeFixedPage<CBKingAir200PilotCBDialog>},
    {kKingAirC90PilotCbIds, makeFixedPage<CBKingAirC90PilotCBDialog>},
    {kCopilotLeftIds, makeFixedPage<CKingAirCopilotLeft>},
    {kFuelControlB200Ids, makeFixedPage<CKingAirFuelControlB200>},
    {kFuelControlC90Ids, makeFixedPage<CKingAirFuelControlC90>},
    {kOverheadB200Ids, makeFixedPage<CKingAirOverheadGaugesB200>},
    {kOverheadC90Ids, makeFixedPage<CKingAirOverheadGaugesC90>},
    {kOverheadC90BIds, makeFixedPage<CKingAirOverheadGaugesC90B>},
    {kCopilotRightIds, makeFixedPage<CKingAirCopilotRight>},
    {kOutsideAirTempIds, makeFixedPage<COutsideAirTemp>},
    {k737DuIds, makePageFor<C737DUAndAnnunciatorsDialog>},
    {k737AutoBrakeIds, makeFixedPage<C737AutoBrakeDialog>},
    {kGroundProximityIds, makeFixedPage<CGroundProximityDialog>},
    {kGcu477Ids, makeFixedPage<CGCU477Dialog>},
    {kGcu478Ids, makeFixedPage<CGCU478Dialog>},
    {kGcu476Ids, makeFixedPage<CGCU476Dialog>},
    {kGcu475Ids, makeFixedPage<CGCU475Dialog>},
    {kGmc710Ids, makeFixedPage<CGMC710Dialog>},
    {kGma350Ids, makeFixedPage<CGMA350AudioPanelDialog>},
    {kKingAirPilotRightIds, makeFixedPage<CKingAirPilotRightDialog>},
    {kHobbsIds, makeFixedPage<CHobbsDialog>},
    {kKodiakOxygenIds, makeFixedPage<CKodiakOxygenPanelDialog>},
    {kCessnaFadecIds, makeFixedPage<CCessnaFADECDialog>},
    {kCessnaFlapThrottleIds, makeFixedPage<CCessnaFlapThrottle>},
};

}  // namespace

std::unique_ptr<CAXODialog> makeDevicePage(int dialogId, PageServices& services) {
    for (const PageClassRow& row : kPageClasses) {
        // For example, 169 is in no list before k737DuIds, {168, 169}, whose maker then builds
        // C737DUAndAnnunciatorsDialog with 169.
        if (holds(row.dialogIds, dialogId)) return row.make(dialogId, services);
    }
    // Reached by an id that no list holds, such as 219 or -1. Callers must test the result before
    // using it.
    return nullptr;
}

// The shared page keeps no progress entries.
std::unique_ptr<CAXODialog> makeJoystickInfoPage(PageServices& services) {
    // The same class as the model joystick page, but on another resource; makeModelJoystickPage
    // leaves the progress entries in place, so the two makers are not interchangeable.
    auto page = std::make_unique<CAXOJoystickDlg>(services, kJoystickInfoDialog);
    page->clearProgressEntries();
    return page;
}

}  // namespace axo::testgui
