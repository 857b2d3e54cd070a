#pragma once
// The main dialog of Tolvane: opens the library, finds the devices, makes
// their pages through the page manager, and then drives everything from a
// tick every 10 ms (hot-plug, the protocol console's poll, the input poll,
// the joystick pages). Below the tabs: the device-info list, the power
// toggles, the backlight control, the library's debug level and the
// clipboard copy.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hidcore/device/HidRecords.h"
#include "platform/gui/MessageMap.h"
#include "testgui/shell/devicepages/base/PageServices.h"
#include "testgui/shell/main/DeviceRequests.h"
#include "testgui/shell/main/DeviceSlots.h"
#include "testgui/shell/main/ModelRoutines.h"
#include "testgui/shell/main/PendingOpenings.h"
#include "testgui/shell/main/TestGuiSettings.h"
#include "testgui/shell/main/TickPacer.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {

// Where the title's versions are read from.
struct ProgramFiles {
    std::filesystem::path program;  // empty: not found
    std::filesystem::path library;  // empty: beside the program, else where the program loaded it
};

class CMainAXODlg : public CAXODialog, public DeviceInfoList {
public:
    static constexpr int kMaxDevices = kDeviceSlots;
    static constexpr int kBacklightGroups = 14;
    static constexpr int kEditLineSize = 1000;
    static constexpr int kLegacyVendor = 0x03EB;

    CMainAXODlg(gui::Toolkit& toolkit, VormelApi& library, ModelRoutines& routines, ProgramFiles files,
                Logger& logger = theLogger());
    ~CMainAXODlg() override;

    // Makes the window and runs the start-up.
    bool start();
    // Runs the dialog until it closes.
    int run();
    // A problem found at start (the AXO folder, AXO_HID): logged, shown in
    // the status line and once as a message box; nothing when empty.
    void showStartProblem(const std::string& problem);
    // What the library noted for the user (a device it may not open, a
    // configuration kept aside): each text once to the log and the status
    // line, the first of each kind also as a message box. A device that did
    // not answer its full report goes to the log and the status line only,
    // each time.
    void showLibraryNotices();

    bool OnInitDialog() override;
    void OnTimer(int id);
    // A run of hot-plug not settled yet: a device's answer awaited, pages to make or settle steps due.
    bool hotPlugUnderWay() const;
    // The start's pages do not stand yet: its full reports are not all in
    // (nor the grace over), or their pages and boxes are still being made.
    bool startUnderWay() const { return startUnderWay_; }
    // How long the start's pages wait for a report before those that came are made.
    static constexpr std::chrono::milliseconds kStartGrace{300};
    void OnPaint();
    void OnCancel();
    void OnSysCommand(int command);
    // The About box with the program's version and the log's place, not yet shown.
    std::unique_ptr<gui::Window> createAboutBox();
    // The settings sent at start and after each arrival (the trim settings
    // asked for on the requests' thread, what they show painted at once).
    void applyDeviceSettings();
    // Adds the device and asks for its full report; its pages come with the
    // tick that takes the answer, the device-info list, the settings and the
    // general refresh with the first tick after a run of hot-plug.
    void onDeviceArrival(int vendorId, int productId, int instance);
    void onDeviceAdded(int productId, int index);
    void onDeviceRemoval(int index);
    bool addLegacyDevice(int productId, int vendorId);
    void copyDeviceInfoToClipboard();
    void applyBacklightLevel(int level);

    // DeviceInfoList
    void clearDeviceInfoList() override;
    bool addDeviceInfoLines(int index) override;

    AXODialogMgr& dialogMgr() { return manager_; }
    const std::string& titleText() const { return titleText_; }
    const TestGuiSettings& settings() const { return settings_; }
    const TrimLimits& elevatorTrimLimits() const { return elevatorTrimLimits_; }
    bool opened() const { return opened_; }
    bool deviceUpdateInProgress() const { return deviceUpdateInProgress_; }
    int jetMasterPanelCount() const { return jetMasterPanelCount_; }
    TickPacer& pacer() { return pacer_; }
    // Where the waits on devices run (the tests may hold them).
    DeviceRequests& deviceRequests() { return requests_; }
    // What the device pages work with (the pause of their timed keys and tests can be replaced).
    PageServices& pageServices() { return pageServices_; }
    // How long of a tick hot-plug's pages may take (one page a tick at least;
    // zero: exactly one).
    void setPageBudget(std::chrono::steady_clock::duration budget) { pageBudget_ = budget; }
    static constexpr std::chrono::steady_clock::duration kPageBudget = std::chrono::milliseconds(2);

private:
    void buildMessageMap();
    std::string makeTitle() const;
    std::string logLine() const;
    void tellLogWriteFailure();
    void paintSettledPages();
    void addStartupDevices();
    // On the tick, the start's next step; false once its pages stand and no
    // late report of the start is left to take.
    bool advanceStart(std::chrono::steady_clock::time_point tickStart, std::chrono::steady_clock::duration budget);
    bool queueStartPages(std::chrono::steady_clock::time_point tickStart, std::chrono::steady_clock::duration budget);
    void addStartExtras();
    // Once the start's pages stand: made, boxed and showing the settings.
    // What waits for the start's pages (the window's size) goes here.
    void startPagesStand();
    // A start report that came after the start's pages: its pages take its
    // slot's place; false when none was due.
    bool queueLateStartPages();
    bool queueStartPagesOf(int index);
    // The layout the slot order gives a panel, as the reports asked one
    // after another in slot order read it: its own report's, else that of
    // the nearest lower slot whose panel's report carried one, else 0.
    int layoutInSlotOrder(int index) const;
    // Known once its own report carried one or no lower panel with layouts
    // of the start is still to answer.
    bool layoutKnown(int index) const;
    static bool hasLayouts(int productId);
    // Hands the queued arrivals to the arrivals' lane; false when none was queued.
    bool takeArrivals();
    static constexpr int kArrivalsPerTick = 16;
    // Takes every queued removal; false when none was queued.
    bool takeRemovals();
    void takeOpenedArrivals();
    // Whether an opened arrival's slot is its own to make pages for.
    bool takesArrivingSlot(int index, int productId);
    void logPassedOverArrivals();
    void lookForUnopenedPanels();
    void logUnansweredArrivals();
    void sendPowerLamps();
    void requestFullReport(int index);
    // A device's full report: whether it answered, and the layout its report carried.
    struct FullReport {
        bool reported = false;
        std::optional<int> layout;
    };
    FullReport askFullReport(int index, int productId);
    void onFullReport(int index, int ticket, const FullReport& report, std::vector<PageInput> items);
    bool queueAnsweredArrivals();
    void makeQueuedPages(std::chrono::steady_clock::time_point tickStart);
    void settleHotPlug();
    void rebuildDeviceInfo();
    void queueHeldInputBoxes();
    void requestTrimSettings();
    void showDeviceSettings();
    void tellWhenNoDevice();
    void countJetMasterPanels();
    void lightsOn();
    void fillBacklightGroups();
    void onDebugLevel(int id);
    void onPowerLamp(int (ModelRoutines::*toggle)());
    void onSetBacklight();

    gui::Toolkit& toolkit_;
    VormelApi& library_;
    ModelRoutines& routines_;
    const ProgramFiles files_;
    Logger& logger_;
    AXODialogMgr manager_;
    gui::MessageMap messages_;
    TickPacer pacer_;
    DeviceRequests requests_;
    // The panels present at start, by index, until their pages are queued:
    // whether their report came and what it carried.
    struct StartReport {
        bool answered = false;
        bool reported = false;
        std::optional<std::vector<PageInput>> items;
    };
    std::map<int, StartReport> startReports_;
    // The slots present at start, for their joystick and console pages.
    std::vector<int> startSlots_;
    std::chrono::steady_clock::time_point startAsked_;
    bool startUnderWay_ = false;
    // How far the start is: its reports asked, its pages being queued, then
    // made, their extras and boxes queued.
    enum class StartStep : std::uint8_t { Reports, Queue, Pages, Extras, Boxes, Done };
    StartStep startStep_ = StartStep::Done;
    // The layouts the present panels' own reports carried, by slot.
    std::map<int, int> ownLayouts_;
    // The arrivals whose full report is asked for, by index: the ticket of the request.
    std::map<int, int> awaitedReports_;
    // Answered arrivals, by index, until their pages are queued: in slot
    // order once every awaited report is in or the oldest waited the grace,
    // whatever order the reports answered in, so that a caption two
    // products share goes to the same page after a re-plug as before it.
    struct AnsweredArrival {
        std::vector<PageInput> items;
        std::chrono::steady_clock::time_point since;
    };
    std::map<int, AnsweredArrival> answeredArrivals_;
    // The slots whose present panel was taken (at start or at its arrival), until their removal.
    std::set<int> takenSlots_;
    // Those of them whose pages were made or queued, until their removal.
    std::set<int> pagedSlots_;
    // Arrivals that sent no full report, told once the run settles unless they left meanwhile.
    std::set<int> unansweredSlots_;
    // The opened arrivals whose slots are not taken yet: product id and slot.
    struct OpenedArrival {
        int productId;
        int index;
    };
    std::deque<OpenedArrival> openedArrivals_;
    // Set on the arrivals' lane when an arrival's panel was not opened: the
    // tick shows what the library noted about it (a refusal).
    std::atomic<bool> arrivalNotOpened_ = false;
    // The arrivals a run of hot-plug passed over, logged as one line when it settles.
    struct PassedOver {
        std::atomic<int> notOpened = 0;  // counted on the arrivals' lane
        int leftBeforeTaken = 0;
        int slotTaken = 0;
        int leftBeforePages = 0;
    };
    PassedOver churn_;
    PendingOpenings pendingOpenings_;
    // What hot-plug left to do once its run is over.
    struct Settle {
        bool infoList = false;
        bool boxes = false;
        bool settings = false;
        bool paint = false;
        bool pending() const { return infoList || boxes || settings || paint; }
    };
    Settle settle_;
    int lastTicket_ = 0;
    std::chrono::steady_clock::duration pageBudget_ = kPageBudget;
    std::set<std::string> noticesShown_;
    std::set<int> noticeKindsBoxed_;
    TestGuiSettings settings_;
    TrimLimits elevatorTrimLimits_;
    DevicePageState pageState_;
    PageServices pageServices_;
    std::string titleText_;
    bool opened_ = false;
    bool deviceUpdateInProgress_ = false;
    bool inTick_ = false;
    // The last tick took a hot-plug or a record: more may be queued.
    bool tickTookRecords_ = false;
    bool closed_ = false;
    // Closed while a request was under way: the library closes with the dialog.
    bool libraryCloseWaits_ = false;
    int jetMasterPanelCount_ = 0;
};

}  // namespace axo::testgui
