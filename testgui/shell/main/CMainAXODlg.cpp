#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/log/Logger.h"

#include <algorithm>
#include <ranges>
#include <chrono>
#include <iterator>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "hidcore/base/TextFormat.h"
#include "hidcore/device/OpenRefusals.h"
#include "hidcore/names/DeviceModelNames.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "hidlib/Vormel.h"
#include "hidlib/library/VersionInfo.h"
#include "platform/paths/Paths.h"
#include "testgui/model/grids/CbInfo.h"
#include "testgui/model/outputs/OutputState.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/main/DeviceSlots.h"
#include "testgui/shell/main/FirmwareText.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testgui/shell/manager/PageFactory.h"
#include "testgui/shell/pages/TypedNumbers.h"

namespace axo::testgui {
namespace {

constexpr const char* kBuildDate = __DATE__;
constexpr const char* kBuildTime = __TIME__;
constexpr const char* kLibraryLogName = "Tolvane.txt";
constexpr int kTextMode = 2;
constexpr int kJetMasterPanel = 0xD00E;
constexpr int kBlankAllDisplays = 14;
constexpr int kIlluminatorBacklight = 1;
constexpr int kPowerIlluminators[] = {4, 2, 3};  // simulator power, power, avionics master
constexpr int kLegacyProducts[] = {0x7307, 0x7308, 0x7316};
constexpr int kLayoutProducts[] = {0xD050, 0xD04E, 0xD05A, 0xD015, 0xD058, 0xD057, 0xD054};
// The library writes at most this many indices per legacy product.
constexpr int kLegacyIndexRoom = VORMEL_MAX_VID_INSTANCES;

constexpr const char* kBacklightGroupNames[CMainAXODlg::kBacklightGroups] = {
    "GENERAL",          "SW_CB_PANELS",  "STBY_INSTR",       "PEDESTAL",         "AVIONICS",
    "ANNUNCIATORS",     "G1000_CONTROL", "G1000_PNL_BTN",    "G1000_MONITOR",    "INSTRUMENT_FLOOD",
    "G1000_CONTROL_X1", "G1000_CONTROL_X2", "OVERHEAD_FLOOD", "CLOCK_BACKLIGHT",
};

// The debug level each radio selects.
struct DebugLevelRow {
    int controlId;
    int level;
};
constexpr DebugLevelRow kDebugLevels[] = {
    {IDC_LOG_FATAL, 2}, {IDC_LOG_ERRORS, 3}, {IDC_LOG_WARNINGS, 4}, {IDC_LOG_INFO, 5}, {IDC_LOG_NONE, 1},
};

// Progress bars of the device pages, set up by broadcast at start and after arrivals.
struct ProgressBand {
    int controlId;
    gui::ColourRef colour;
    int first;
    int last;
};
constexpr gui::ColourRef kWhite = gui::rgb(255, 255, 255);
constexpr gui::ColourRef kOrange = gui::rgb(255, 165, 0);
constexpr gui::ColourRef kGreen = gui::rgb(0, 255, 0);
constexpr gui::ColourRef kBlue = gui::rgb(0, 0, 255);
constexpr gui::ColourRef kRed = gui::rgb(255, 0, 0);
constexpr gui::ColourRef kBlack = gui::rgb(0, 0, 0);
constexpr gui::ColourRef kOffGrey = gui::rgb(235, 235, 210);
constexpr ProgressBand kProgressBands[] = {
    {1049, kOrange, 0, 100}, {1055, kOrange, 0, 100}, {1047, kGreen, 0, 100}, {1047, kRed, 20, 35},
    {1069, kGreen, 0, 100},  {1048, kBlue, 0, 100},   {1071, kBlue, 0, 100},  {1070, kBlack, 0, 100},
    {1075, kBlack, 0, 100},  {1072, kBlack, 0, 100},  {1076, kBlack, 0, 100}, {1077, kBlack, 0, 100},
    {1078, kBlack, 0, 100},  {1079, kBlue, 0, 100},   {1080, kBlue, 0, 100},  {1081, kRed, 0, 100},
    {1082, kRed, 0, 100},    {1068, kOrange, 0, 100}, {2607, kOrange, 0, 100}, {2021, kOrange, 0, 100},
    {2020, kOrange, 0, 100}, {2019, kOrange, 0, 100}, {2018, kOrange, 0, 100}, {2292, kOrange, 0, 100},
    {2293, kOrange, 0, 100}, {2294, kOrange, 0, 100}, {2295, kOrange, 0, 100}, {2296, kOrange, 0, 100},
};

constexpr int kVolumeSlider = 2951;
constexpr int kVolumeValue = 2952;

constexpr int kLeverCaptionIds[] = {1298, 1299, 1301, 1303, 1304, 1305};

// The trim settings go to the devices, each waiting for its acknowledgement;
// the limits the devices then hold.
TrimLimits sendTrimSettings(VormelApi& library, const TestGuiSettings& settings) {
    library.SetElevatorTrimHandTurns(static_cast<std::uint16_t>(settings.trimHandTurns));
    library.SetElevatorTrimTravelTime(static_cast<std::uint16_t>(settings.trimTravelTime));
    library.SetElevatorTrimTakeoffRange(settings.trimTakeoffMin, settings.trimTakeoffMax);
    TrimLimits limits;
    library.GetElevatorTrimLimits(limits.bytes.data());
    if (limits.takeoffMin() == 0 || limits.takeoffMax() == 0) {
        library.SetElevatorTrimTakeoffRange(settings.trimTakeoffMin, settings.trimTakeoffMax);
        library.GetElevatorTrimLimits(limits.bytes.data());
    }
    return limits;
}

// A typed level as the C rule reads it, clamped to what an illuminator takes.
int typedLevel(const std::string& text) { return static_cast<int>(std::clamp(typedInteger(text), 0LL, 255LL)); }

}  // namespace

CMainAXODlg::CMainAXODlg(gui::Toolkit& toolkit, VormelApi& library, ModelRoutines& routines, ProgramFiles files,
                         Logger& logger)
    : CAXODialog(kMainDialog),
      toolkit_(toolkit),
      library_(library),
      routines_(routines),
      files_(std::move(files)),
      logger_(logger),
      manager_(toolkit, library, logger),
      pacer_(
          toolkit,
          [this] {
              OnTimer(0);
              return tickTookRecords_;
          },
          [&library](int seen, std::chrono::milliseconds timeout) {
              return library.WaitForDeviceNews(seen, static_cast<int>(timeout.count()));
          },
          [&library] { library.WakeDeviceNewsWaiters(); }),
      pageServices_{library, manager_, routines, settings_, elevatorTrimLimits_, pageState_, sleepPause} {
    if (!library.callableFromAnyThread()) requests_.setRunner(DeviceRequests::atOnce());
    manager_.setDeviceRequests(&requests_);
    manager_.setPageMakers([this](int dialogId) { return makeDevicePage(dialogId, pageServices_); },
                           [this] { return makeJoystickInfoPage(pageServices_); });
}

CMainAXODlg::~CMainAXODlg() {
    pacer_.stop();
    requests_.stop();
    if (!requests_.idle()) library_.AbandonFullReports();
    requests_.join();
    if (libraryCloseWaits_) library_.CloseVormel(1);
    routines_.detach();
    library_.setCommandLog({});
}

bool CMainAXODlg::start() { return create(toolkit_); }

void CMainAXODlg::showStartProblem(const std::string& problem) {
    if (problem.empty()) return;
    manager_.reportError(problem, "Tolvane");
    // Once the loop runs, so that the window is up behind the box (and never inside a tick).
    toolkit_.post([this, problem] { toolkit_.messageBox(problem, "Tolvane", gui::MessageKind::Warning); });
}

void CMainAXODlg::showLibraryNotices() {
    int kind = 0;
    std::vector<char> text(VORMEL_NOTICE_SIZE);
    while (library_.TakeVormelNotice(&kind, text.data(), static_cast<int>(text.size())) > 0) {
        const std::string notice(text.data());
        // A silent panel holds no start problem: no box, and told again each
        // time; nor does the library's debug file written elsewhere or not at all.
        if (kind == VORMEL_NOTICE_NO_FULL_REPORT || kind == VORMEL_NOTICE_LOG_NOT_WRITTEN) {
            manager_.reportError(notice, "Tolvane");
            continue;
        }
        if (!noticesShown_.insert(notice).second) continue;  // a refused device tried again
        if (noticeKindsBoxed_.insert(kind).second) {
            showStartProblem(notice);
        } else {
            manager_.reportError(notice, "Tolvane");
        }
    }
}

// Once, at start: nothing opened and nothing refused.
void CMainAXODlg::tellWhenNoDevice() {
    if (library_.GetDeviceCount() > 0 || noticeKindsBoxed_.contains(VORMEL_NOTICE_DEVICE_REFUSED)) return;
    manager_.reportError(kNoDeviceFound, "Tolvane");
}

int CMainAXODlg::run() {
    if (!window()) return 0;
    return toolkit_.run(*window());
}

void CMainAXODlg::buildMessageMap() {
    using gui::ControlEvent;
    messages_.on(IDC_MAIN_CLOSE, ControlEvent::Clicked, [this](const auto&) { OnCancel(); })
        .on(IDM_ABOUTBOX, ControlEvent::Clicked, [this](const auto&) { OnSysCommand(IDM_ABOUTBOX); })
        .on(IDC_TABS, ControlEvent::SelectionChanged, [this](const auto&) { manager_.onTabChange(); })
        .on(IDC_BACKLIGHT_SLIDER, ControlEvent::SliderReleased,
            [this](const gui::Notification& n) { applyBacklightLevel(n.value); })
        .on(IDC_BACKLIGHT_SET, ControlEvent::Clicked, [this](const auto&) { onSetBacklight(); })
        .on(IDC_BACKLIGHT_GROUP, ControlEvent::SelectionChanged,
            [this](const gui::Notification& n) {
                routines_.setBacklightGroup(n.value);
                routines_.refreshPowerCaptions();
            })
        .onRange(IDC_LOG_FATAL, IDC_LOG_NONE, ControlEvent::Clicked,
                 [this](const gui::Notification& n) { onDebugLevel(n.controlId); })
        .on(IDC_COPY_DEVICE_INFO, ControlEvent::Clicked, [this](const auto&) { copyDeviceInfoToClipboard(); });
    struct PowerLamp {
        int id;
        int (ModelRoutines::*toggle)();
    };
    constexpr PowerLamp kPowerLamps[] = {{IDC_POWER, &ModelRoutines::togglePower},
                                         {IDC_AVIONICS, &ModelRoutines::toggleAvionics},
                                         {IDC_SIM_POWER, &ModelRoutines::toggleSimPower},
                                         {IDC_HOT_BUS, &ModelRoutines::toggleHotBus}};
    for (const PowerLamp& lamp : kPowerLamps) {
        for (ControlEvent event : {ControlEvent::Clicked, ControlEvent::DoubleClicked}) {
            messages_.on(lamp.id, event, [this, toggle = lamp.toggle](const auto&) { onPowerLamp(toggle); });
        }
    }
    window()->setNotificationHandler(messages_.handler());
}

std::string CMainAXODlg::makeTitle() const {
    const std::filesystem::path program = files_.program.empty() ? "./Tolvane" : files_.program;
    VersionInfo programVersion;
    if (programVersion.readFile(program) != 0 || !programVersion.versionText()) {
        return formatText("AXO Test GUI (%s at %s)", kBuildDate, kBuildTime);
    }
    std::filesystem::path library = program.parent_path() / "libVormel.so";
    VersionInfo libraryVersion;
    bool read = libraryVersion.readFile(library) == 0 && libraryVersion.versionText();
    if (!read && !files_.library.empty()) {
        read = libraryVersion.readFile(files_.library) == 0 && libraryVersion.versionText();
    }
    if (!read) {
        return formatText("AXO Test GUI Version %s (%s at %s)", programVersion.versionText(), kBuildDate, kBuildTime);
    }
    return formatText("AXO Test GUI Version %s (%s at %s)  DLL Version %s", programVersion.versionText(), kBuildDate,
                      kBuildTime, libraryVersion.versionText());
}

bool CMainAXODlg::OnInitDialog() {
    buildMessageMap();
    logger_.open(paths::nativePath(Logger::kFileName));
    titleText_ = makeTitle();
    if (!titleText_.empty()) window()->setTitle(titleText_);
    logger_.log(titleText_);
    logger_.log("\n");

    library_.SetVormelLogfileName(kLibraryLogName);
    if (library_.OpenVormel(kTextMode, 1, kMaxDevices) != 0) return true;
    opened_ = true;
    // What the pages send, for "Info Msgs" (a failure for "Errors" and up).
    library_.setCommandLog([&logger = logger_](const std::string& call, int result) {
        logger.logAt(result < 0 ? Logger::kErrors : Logger::kInfo, formatText("%s = %d", call.c_str(), result));
    });
    manager_.init(this, IDC_TABS, cb_info, this);
    manager_.setAnnunciatorLayoutHook([this](int layout) { routines_.setAnnunciatorLayoutId(layout); });
    library_.AddAllVormelDevices(1);
    for (int product : kLegacyProducts) addLegacyDevice(product, kLegacyVendor);
    library_.StartPollingDevices();
    library_.SetAnalogControlClipping(0);
    routines_.attach(manager_, library_);
    routines_.setPassWanted([this] { pacer_.wake(); });
    routines_.bindItemsToControls();
    addStartupDevices();
    showLibraryNotices();
    tellWhenNoDevice();
    // Last of the start's lines: a log not written, or written elsewhere, stays so.
    if (const std::string notice = logger_.openNotice(); !notice.empty()) {
        manager_.setControlText(AXODialogMgr::kStatusLineId, notice);
    }
    lightsOn();
    onDebugLevel(IDC_LOG_NONE);
    fillBacklightGroups();
    loadSettings(settings_, [this](const std::string& line) { logger_.log("Configuration: " + line); });
    // Before the loop runs, so the pages start with the limits the devices hold.
    elevatorTrimLimits_ = sendTrimSettings(library_, settings_);
    showDeviceSettings();
    routines_.refreshAllControlViews();
    routines_.forceRefresh();
    pacer_.start();
    return true;
}


// The full reports of the panels present at start run on the lanes arrivals
// use, so that the window shows at once and a silent panel holds nobody.
// The pages of the panels that answered are queued together, in slot order,
// with the tick that finds every report answered or the start's grace over,
// and made a few a tick; a report later than that brings its pages into its
// slot's place. A library that answers at once (the tests' scripted tables)
// gives every page before the window shows.
void CMainAXODlg::addStartupDevices() {
    countJetMasterPanels();
    for (int index = 0; index < kDeviceSlots; ++index) {
        if (library_.GetPid(index) != -1) startReports_[index] = {};
    }
    for (const auto& [index, report] : startReports_) {
        takenSlots_.insert(index);
        startSlots_.push_back(index);
    }
    startUnderWay_ = true;
    startStep_ = StartStep::Reports;
    if (!library_.callableFromAnyThread() || startReports_.empty()) {
        for (auto& [index, report] : startReports_) {
            const FullReport full = askFullReport(index, library_.GetPid(index));
            report = {true, full.reported, std::nullopt};
            if (full.layout) ownLayouts_[index] = *full.layout;
        }
        constexpr auto kAtOnce = std::chrono::hours(1);
        while (advanceStart(std::chrono::steady_clock::now(), kAtOnce))
            manager_.makeQueuedPages(std::chrono::steady_clock::now(), kAtOnce);
        return;
    }
    startAsked_ = std::chrono::steady_clock::now();
    for (const auto& [index, report] : startReports_) requestFullReport(index);
}

// On the tick, one step at a time; the pages and boxes a step queued are
// made by the tick within its budget before the next step.
bool CMainAXODlg::advanceStart(std::chrono::steady_clock::time_point tickStart,
                               std::chrono::steady_clock::duration budget) {
    const bool madeStepByStep = startStep_ == StartStep::Pages || startStep_ == StartStep::Extras ||
                                startStep_ == StartStep::Boxes;
    if (madeStepByStep && manager_.pageWorkQueued()) return true;
    switch (startStep_) {
    case StartStep::Reports: {
        const bool answered = std::ranges::all_of(startReports_, [](const auto& each) { return each.second.answered; });
        if (!answered && std::chrono::steady_clock::now() - startAsked_ < kStartGrace) return true;
        manager_.holdInputBoxes();  // the devices that share a page box into one group per kind
        startStep_ = StartStep::Queue;
        [[fallthrough]];
    }
    case StartStep::Queue:
        if (!queueStartPages(tickStart, budget)) startStep_ = StartStep::Pages;
        return true;
    case StartStep::Pages:
        addStartExtras();
        startStep_ = StartStep::Extras;
        return true;
    case StartStep::Extras:
        manager_.queueHeldInputBoxes();
        startStep_ = StartStep::Boxes;
        return true;
    case StartStep::Boxes:
        startStep_ = StartStep::Done;
        startPagesStand();
        return true;
    case StartStep::Done: return queueLateStartPages();
    }
    return false;
}

// In slot order, while the tick's budget lasts (deciding a panel's pages
// asks the library); true when some are left for the next tick.
bool CMainAXODlg::queueStartPages(std::chrono::steady_clock::time_point tickStart,
                                  std::chrono::steady_clock::duration budget) {
    for (auto it = startReports_.begin(); it != startReports_.end();) {
        const int index = it->first;
        ++it;  // queued entries go
        const bool more = it != startReports_.end();
        if (queueStartPagesOf(index) && more && std::chrono::steady_clock::now() - tickStart >= budget) return true;
    }
    return false;
}

// Queues the pages of a start report that answered, once its layout is known.
bool CMainAXODlg::queueStartPagesOf(int index) {
    const auto found = startReports_.find(index);
    if (found == startReports_.end() || !found->second.answered) return false;
    if (!found->second.reported) {
        startReports_.erase(found);
        return false;
    }
    if (!layoutKnown(index)) return false;
    const int layout = layoutInSlotOrder(index);
    logger_.logf("GetFullReport PID: %d   Layout: %d", library_.GetPid(index), layout);
    manager_.queueStartDialogsForDevice(index, layout, std::move(found->second.items));
    pagedSlots_.insert(index);
    startReports_.erase(found);
    return true;
}

// What the start makes after its device pages: the joystick and console
// pages, the device-info list and its fuel selector pages.
void CMainAXODlg::addStartExtras() {
    for (int index : startSlots_) {
        if (library_.GetPid(index) != -1) manager_.addJoystickAndConsolePages(index);
    }
    manager_.addSlavePanels();
}

// A start made on the ticks shows the settings at once; one made at once
// leaves them to the rest of the dialog's start.
void CMainAXODlg::startPagesStand() {
    startUnderWay_ = false;
    if (!inTick_) return;
    showDeviceSettings();
    settle_.paint = true;
}

// Their boxes wait for the settle, as an arrival's do.
bool CMainAXODlg::queueLateStartPages() {
    bool queued = false;
    for (auto it = startReports_.begin(); it != startReports_.end();) {
        const int index = it->first;
        ++it;  // queued entries go
        if (!queueStartPagesOf(index)) continue;
        manager_.deviceReported(index);
        queued = true;
    }
    if (!queued) return !startReports_.empty();
    manager_.holdInputBoxes();  // before the tick makes the pages
    settle_.infoList = settle_.boxes = settle_.settings = settle_.paint = true;
    return true;
}

bool CMainAXODlg::hasLayouts(int productId) {
    return std::ranges::find(kLayoutProducts, productId) != std::end(kLayoutProducts);
}

int CMainAXODlg::layoutInSlotOrder(int index) const {
    if (!hasLayouts(library_.GetPid(index))) return 0;
    const auto below = ownLayouts_.upper_bound(index);
    return below == ownLayouts_.begin() ? 0 : std::prev(below)->second;
}

bool CMainAXODlg::layoutKnown(int index) const {
    if (ownLayouts_.contains(index) || !hasLayouts(library_.GetPid(index))) return true;
    return std::ranges::none_of(startReports_, [&](const auto& each) {
        return each.first < index && !each.second.answered && hasLayouts(library_.GetPid(each.first));
    });
}

void CMainAXODlg::countJetMasterPanels() {
    jetMasterPanelCount_ = 0;
    for (int index = 0; index < kDeviceSlots; ++index) {
        if (library_.GetPid(index) == kJetMasterPanel) ++jetMasterPanelCount_;
    }
    routines_.setJetMasterPanelCount(jetMasterPanelCount_);
}

void CMainAXODlg::lightsOn() {
    for (int item : kPowerIlluminators) {
        for (int selector : {0, 1}) {
            library_.SetIlluminator(static_cast<std::uint8_t>(selector), static_cast<std::uint16_t>(item), 1);
        }
    }
    for (int group = 0; group < kBacklightGroups; ++group) {
        library_.SetIlluminator(static_cast<std::uint8_t>(group), kIlluminatorBacklight, 255);
    }
}

void CMainAXODlg::fillBacklightGroups() {
    for (const char* name : kBacklightGroupNames) window()->addListItem(IDC_BACKLIGHT_GROUP, name);
    window()->setListSelection(IDC_BACKLIGHT_GROUP, 0);
}

void CMainAXODlg::onDebugLevel(int id) {
    for (const DebugLevelRow& row : kDebugLevels) {
        if (row.controlId != id) continue;
        window()->checkRadioButton(IDC_LOG_FATAL, IDC_LOG_NONE, id);
        library_.SetAXODebugLevel(row.level);
        logger_.setLevel(row.level);
    }
}

void CMainAXODlg::applyDeviceSettings() {
    requestTrimSettings();
    showDeviceSettings();
}

void CMainAXODlg::requestTrimSettings() {
    requests_.ask(
        [this, settings = settings_] {
            const TrimLimits limits = sendTrimSettings(library_, settings);
            return [this, limits] { elevatorTrimLimits_ = limits; };
        },
        DeviceRequests::kEveryDevice);
}

void CMainAXODlg::showDeviceSettings() {
    manager_.setControlText(1320, formatText("%.2f", settings_.trimHandTurns / 100.0));
    manager_.setControlText(2040, formatText("%.2f", settings_.trimTravelTime / 100.0));
    manager_.setControlText(2012, formatText("%.2f", settings_.trimTakeoffMin / 10.0));
    manager_.setControlText(2013, formatText("%.2f", settings_.trimTakeoffMax / 10.0));
    window()->setSliderRange(IDC_BACKLIGHT_SLIDER, 0, 255);
    window()->setSliderPosition(IDC_BACKLIGHT_SLIDER, 255);
    if (library_.IsAnalogDisplaySupported(0, 1)) {
        manager_.setSliderRangeMin(1926, 0);
        manager_.setSliderRangeMax(1926, 1000);
        manager_.setSliderPos(1926, 500);
    }
    // The audio panel's volume slider and value; 2952 is the Hobbs caption on other pages.
    if (library_.IsAnalogDisplaySupported(0, ANALOG_DISPLAY_AUD_VOL_GAUGE)) {
        manager_.forPagesCarrying({CLASS_ANALOG_DISPLAY, ANALOG_DISPLAY_AUD_VOL_GAUGE}, [](CAXODialog& page) {
            page.controls().setSliderRange(kVolumeSlider, 0, 1000);
            page.controls().setSliderPosition(kVolumeSlider, 1000);
            page.controls().setSliderTickFrequency(kVolumeSlider, 125);
            page.setControlColorText(kVolumeValue, kWhite, "0");
        });
    }
    for (const ProgressBand& band : kProgressBands) {
        manager_.setProgressBkColor(band.controlId, kWhite);
        manager_.setProgressBarColor(band.controlId, band.colour, band.first, band.last);
        manager_.setProgressPos(band.controlId, 0);
    }
    manager_.pollJoystickPages();
    routines_.showB200Annunciators();
    library_.BlankDevice(kBlankAllDisplays);
    routines_.refreshPowerCaptions();
    routines_.showClockCaption();
    routines_.showGearLights();
    routines_.showFlapIndicators();
}

bool CMainAXODlg::addLegacyDevice(int productId, int vendorId) {
    int indices[kLegacyIndexRoom] = {};
    const int added = library_.AddAllVidDevices(vendorId, productId, indices);
    library_.AddVidEnumerationRequest(vendorId, productId);
    return added > 0;
}

// One removal at most per tick; the tick never runs inside
// itself (a page or an error that spins the event loop cannot re-enter it).
void CMainAXODlg::OnTimer(int id) {
    if (id != 0 || inTick_ || closed_ || !opened_) return;
    const auto tickStart = std::chrono::steady_clock::now();
    inTick_ = true;
    tickTookRecords_ = false;
    bool hotPlug = takeRemovals();
    hotPlug |= takeArrivals();
    if (arrivalNotOpened_.exchange(false)) showLibraryNotices();
    hotPlug |= requests_.takeAnswers(tickStart, pageBudget_);
    hotPlug |= advanceStart(tickStart, pageBudget_);
    hotPlug |= queueAnsweredArrivals();
    if (!openedArrivals_.empty()) {
        hotPlug = true;
        takeOpenedArrivals();
    }
    hotPlug |= requests_.outstanding() > 0;  // an answer is on its way
    const bool pageWork = manager_.pageWorkQueued();
    if (pageWork) makeQueuedPages(tickStart);
    else if (!hotPlug) settleHotPlug();
    tickTookRecords_ = hotPlug || pageWork || settle_.pending();
    tickTookRecords_ |= manager_.pollTestConsole();
    // The first pass reads what the start's pages show: it waits for them.
    if (!startUnderWay_) routines_.pollInputs();
    tickTookRecords_ |= manager_.pollJoystickPages();
    tellLogWriteFailure();
    inTick_ = false;
}

// Every arrival queued goes to the arrivals' lane at once (a few at most a
// tick): those whose panel left meanwhile cost the tick nothing more.
bool CMainAXODlg::takeArrivals() {
    int vendor = 0, product = 0, instance = 0;
    int taken = 0;
    while (taken < kArrivalsPerTick && library_.CheckForVidDeviceEnumeration(&vendor, &product, &instance) == 0) {
        onDeviceArrival(vendor, product, instance);
        ++taken;
    }
    return taken > 0;
}

// Every queued removal: that of a slot never taken costs next to nothing,
// and an opened arrival waits for a look at the removals that finds none.
bool CMainAXODlg::takeRemovals() {
    int index = -1;
    bool taken = false;
    deviceUpdateInProgress_ = true;
    while (library_.CheckForDeviceRemoval(&index) == 0) {
        onDeviceRemoval(index);
        taken = true;
    }
    deviceUpdateInProgress_ = false;
    return taken;
}

bool CMainAXODlg::hotPlugUnderWay() const {
    return startUnderWay_ || !startReports_.empty() || requests_.outstanding() > 0 || !openedArrivals_.empty() ||
           !answeredArrivals_.empty() || manager_.pageWorkQueued() || settle_.pending();
}

// Opening the device waits on it and on the library's own threads, so it
// runs on the arrivals' lane: one arrival at a time, in the order they came.
// A panel not opened (gone again, or refused) takes nothing of the GUI
// thread, and a refusal the library noted is shown by the next tick. Of the
// openings queued for one panel only the last runs (each may wait on the
// device), so a present panel waits behind no stale one.
void CMainAXODlg::onDeviceArrival(int vendorId, int productId, int instance) {
    pendingOpenings_.queued(vendorId, productId, instance);
    requests_.ask(
        [this, vendorId, productId, instance]() -> DeviceRequests::Answer {
            if (!pendingOpenings_.takeIsLast(vendorId, productId, instance)) {
                ++churn_.notOpened;
                return {};
            }
            const int index = library_.AddVidDeviceInstance(vendorId, productId, instance);
            if (index < 0) {
                ++churn_.notOpened;
                arrivalNotOpened_ = true;
                return {};
            }
            return [this, productId, index] { onDeviceAdded(productId, index); };
        },
        DeviceRequests::kArrivals);
}

// Costs next to nothing and sends nothing: an arrival gone again or whose
// slot has its pages already is only counted when the slots are taken.
void CMainAXODlg::onDeviceAdded(int productId, int index) {
    showLibraryNotices();
    openedArrivals_.push_back({productId, index});
}

// The slot's number is all a removal names, and the library gives a freed
// slot to the next arrival at once: an opened panel's slot is taken only
// once a look at the removals after its opening found none, so that a
// removal of the panel that had the slot before closes that panel's pages,
// not this one's.
void CMainAXODlg::takeOpenedArrivals() {
    takeRemovals();  // ends with a look that found none
    for (; !openedArrivals_.empty(); openedArrivals_.pop_front()) {
        const auto [productId, index] = openedArrivals_.front();
        if (!takesArrivingSlot(index, productId)) continue;
        if (productId == kJetMasterPanel) routines_.setJetMasterPanelCount(++jetMasterPanelCount_);
        requestFullReport(index);
    }
}

bool CMainAXODlg::takesArrivingSlot(int index, int productId) {
    // Unplugged again, or another product's panel took the slot since.
    if (library_.GetPid(index) != productId) {
        ++churn_.leftBeforeTaken;
        return false;
    }
    // Left and came back into the slot: the slot's panel came with an earlier answer.
    if (!takenSlots_.insert(index).second) {
        ++churn_.slotTaken;
        return false;
    }
    return true;
}

// Once a run of hot-plug is over, one line for the arrivals it passed over
// (a hub that drops out and comes back makes thousands).
// Then the panels present are looked for once more: an arrival taken for
// one that left may have stood for a panel that came in its place.
void CMainAXODlg::logPassedOverArrivals() {
    const int notOpened = churn_.notOpened.exchange(0);
    if (notOpened + churn_.leftBeforeTaken + churn_.slotTaken + churn_.leftBeforePages == 0) return;
    logger_.logAt(Logger::kInfo,
                  formatText("Hot-plug: arrivals passed over: %d not opened (gone, or another of the panel's came "
                             "later), %d gone before their slot was taken, %d into a slot shown already; %d panels "
                             "gone before their pages were made",
                             notOpened, churn_.leftBeforeTaken, churn_.slotTaken, churn_.leftBeforePages));
    churn_.leftBeforeTaken = churn_.slotTaken = churn_.leftBeforePages = 0;
    lookForUnopenedPanels();
}

// Opening waits on the devices: on the openings' lane, behind any arrival.
// The panels it opens are taken as opened arrivals are.
void CMainAXODlg::lookForUnopenedPanels() {
    requests_.ask(
        [this]() -> DeviceRequests::Answer {
            library_.AddAllVormelDevices(0);
            return [this] {
                for (int index = 0; index < kDeviceSlots; ++index) {
                    const int productId = library_.GetPid(index);
                    if (productId != -1 && !takenSlots_.contains(index)) openedArrivals_.push_back({productId, index});
                }
            };
        },
        DeviceRequests::kArrivals);
}

void CMainAXODlg::logUnansweredArrivals() {
    for (int index : unansweredSlots_)
        logger_.logAt(Logger::kWarnings, formatText("Device %d sent no full report: no pages for it", index));
    unansweredSlots_.clear();
}

// The layout the report carried is read right after it, on the same thread.
void CMainAXODlg::requestFullReport(int index) {
    const int ticket = ++lastTicket_;
    awaitedReports_[index] = ticket;
    requests_.ask(
        [this, index, ticket, productId = library_.GetPid(index)] {
            // A panel gone while its request waited on the lane is not asked.
            const FullReport report = library_.GetPid(index) == productId ? askFullReport(index, productId) : FullReport{};
            // The items too: some thousand questions of the library, asked
            // here rather than on the GUI thread when the boxes are made.
            std::vector<PageInput> items = report.reported ? itemsOfDevice(library_, index) : std::vector<PageInput>{};
            return [this, index, ticket, report, items = std::move(items)]() mutable {
                onFullReport(index, ticket, report, std::move(items));
            };
        },
        index);
}

// Each device's report runs on its own lane: the library tells the layout
// each device's own report carried, whichever report it decoded last.
CMainAXODlg::FullReport CMainAXODlg::askFullReport(int index, int productId) {
    if (library_.GetFullReportFromDevice(index) != 0) return {};
    if (!hasLayouts(productId)) return {true, std::nullopt};
    const int layout = library_.GetLayoutOfDevice(index);
    return {true, layout >= 0 ? std::optional<int>(layout) : std::nullopt};
}

// A device that left meanwhile (its ticket gone or replaced) gets nothing.
void CMainAXODlg::onFullReport(int index, int ticket, const FullReport& report, std::vector<PageInput> items) {
    if (index >= 0) {
        const auto awaited = awaitedReports_.find(index);
        if (awaited == awaitedReports_.end() || awaited->second != ticket) return;
        awaitedReports_.erase(awaited);
    }
    showLibraryNotices();  // a report that ran out names its panel
    if (report.layout) ownLayouts_[index] = *report.layout;
    else ownLayouts_.erase(index);
    if (const auto start = startReports_.find(index); start != startReports_.end()) {
        if (!report.reported && index >= 0)
            logger_.logAt(Logger::kWarnings, formatText("Device %d sent no full report: no pages for it", index));
        start->second = {true, report.reported, std::move(items)};
        return;
    }
    // Told when the run settles: a panel gone meanwhile is counted with its removal.
    if (!report.reported && index >= 0) unansweredSlots_.insert(index);
    if (report.reported) answeredArrivals_[index] = {std::move(items), std::chrono::steady_clock::now()};
    settle_.settings = settle_.paint = true;
}

// On the tick: the answered arrivals' pages, in slot order.
bool CMainAXODlg::queueAnsweredArrivals() {
    if (answeredArrivals_.empty()) return false;
    const auto oldest = std::ranges::min(answeredArrivals_ | std::views::values, {}, &AnsweredArrival::since).since;
    if (!awaitedReports_.empty() && std::chrono::steady_clock::now() - oldest < kStartGrace) return true;
    deviceUpdateInProgress_ = true;
    for (auto& [index, arrival] : answeredArrivals_) {
        const int productId = library_.GetPid(index);
        if (productId == -1) continue;  // gone: its removal comes
        logger_.logAt(Logger::kInfo, formatText("Device arrival: Pid 0x%04X: index %d", productId, index));
        pagedSlots_.insert(index);
        manager_.deviceReported(index);
        // Boxed when the run settles, together with the other arrivals'
        // pages and its fuel selector page.
        manager_.holdInputBoxes();
        // Made over the next ticks, a few a tick, so that no tick holds the GUI thread long.
        manager_.queueDialogsForDevice(index, layoutInSlotOrder(index), std::move(arrival.items));
    }
    answeredArrivals_.clear();
    settle_.infoList = settle_.boxes = settle_.paint = true;
    deviceUpdateInProgress_ = false;
    sendPowerLamps();
    return true;
}

// With the pages of the panels that answered: none for an arrival passed over.
void CMainAXODlg::sendPowerLamps() {
    routines_.sendSimPowerLights();
    routines_.sendPowerLights();
    routines_.sendAvionicsLights();
}

void CMainAXODlg::makeQueuedPages(std::chrono::steady_clock::time_point tickStart) {
    deviceUpdateInProgress_ = true;
    manager_.makeQueuedPages(tickStart, pageBudget_);
    deviceUpdateInProgress_ = false;
}

// Once a run of hot-plug is over: the device-info list made once, the
// settings sent once, every view painted once, however many panels came or
// went; one of these a tick, so that none holds the GUI thread long. The
// boxes follow the list, whose fuel selector pages they box too, and are
// added a page's at a time before the settings come.
void CMainAXODlg::settleHotPlug() {
    struct Step {
        bool Settle::*due;
        void (CMainAXODlg::*run)();
    };
    static constexpr Step kSteps[] = {
        {&Settle::infoList, &CMainAXODlg::rebuildDeviceInfo},
        {&Settle::boxes, &CMainAXODlg::queueHeldInputBoxes},
        {&Settle::settings, &CMainAXODlg::applyDeviceSettings},
        {&Settle::paint, &CMainAXODlg::paintSettledPages},
    };
    logUnansweredArrivals();
    logPassedOverArrivals();
    for (const Step& step : kSteps) {
        if (!std::exchange(settle_.*step.due, false)) continue;
        (this->*step.run)();
        return;
    }
}

// The run's pages stand (the start's, or an arrival's): painted, and the
// window as large as they want.
void CMainAXODlg::paintSettledPages() {
    OnPaint();
    if (window()) window()->takeWantedSize();
}

void CMainAXODlg::rebuildDeviceInfo() {
    deviceUpdateInProgress_ = true;
    manager_.addSlavePanels();
    deviceUpdateInProgress_ = false;
}

void CMainAXODlg::queueHeldInputBoxes() { manager_.queueHeldInputBoxes(); }

// The library closed the device when it left; a RemoveDevice of the number
// now could close a panel that took the slot since.
void CMainAXODlg::onDeviceRemoval(int index) {
    if (!takenSlots_.contains(index)) return;  // an arrival passed over: nothing of it stands
    if (pagedSlots_.erase(index) > 0) logger_.logAt(Logger::kInfo, formatText("Device removal: index %d", index));
    else ++churn_.leftBeforePages;
    awaitedReports_.erase(index);
    answeredArrivals_.erase(index);
    startReports_.erase(index);
    ownLayouts_.erase(index);
    takenSlots_.erase(index);
    unansweredSlots_.erase(index);
    manager_.removeDevice(index);
    countJetMasterPanels();
    settle_.infoList = settle_.boxes = settle_.paint = true;
}

void CMainAXODlg::OnPaint() {
    if (deviceUpdateInProgress_ || !window()) return;
    manager_.pollJoystickPages();
    manager_.refreshResourceClusters();
    routines_.refreshAllControlViews();
    routines_.refreshPowerCaptions();
    routines_.showClockCaption();
    routines_.show737Annunciators();
    routines_.showB200Annunciators();
    if (manager_.isAutoTestRunning()) manager_.setControlColorText(4, kOrange, std::string_view("Stop AUTO"));
    else manager_.setControlColorText(4, kOffGrey, std::string_view("Start AUTO"));
    for (std::size_t i = 0; i < std::size(kLeverCaptionIds); ++i) {
        manager_.setControlColorText(kLeverCaptionIds[i], kOffGrey,
                                     routines_.leverAssignmentName(settings_.leverPositions[i]));
    }
    routines_.forceRefresh();
}

void CMainAXODlg::clearDeviceInfoList() { resetListBox(IDC_DEVICE_INFO); }

bool CMainAXODlg::addDeviceInfoLines(int index) {
    if (index < 0) return false;
    const int productId = library_.GetPid(index);
    FirmwareVersionRecord version;
    FirmwareDateRecord date;
    const std::string versionText =
        library_.GetFwVersion(version.bytes.data(), index) == 0 ? formatFirmwareVersion(version) : "<NO VERSION>";
    const std::string dateText =
        library_.GetFwDate(date.bytes.data(), index) == 0 ? formatFirmwareDate(date) : "<NO DATE>";
    const std::string name = deviceModelName(static_cast<std::uint16_t>(productId));
    addListLine(IDC_DEVICE_INFO, formatText("%s %s (%s)", name.c_str(), versionText.c_str(), dateText.c_str()).c_str(),
                0);
    if (const int selector = library_.GetDeviceSelector(index); selector >= 0) {
        addListLine(IDC_DEVICE_INFO, formatText("        Device Selector: %d", selector).c_str(), 0);
    }
    const int slaves = library_.GetSlaveCount(index);
    addListLine(IDC_DEVICE_INFO, formatText("        Slave count: %d", slaves).c_str(), 0);
    bool fuelSelector = false;
    for (int slave = 1; slave <= std::min(slaves, AXODialogMgr::kMaxSlaves); ++slave) {
        FirmwareVersionRecord slaveVersion;
        FirmwareDateRecord slaveDate;
        if (library_.GetSlaveFwVersion(slaveVersion.bytes.data(), index, slave) != 0 ||
            library_.GetSlaveFwDate(slaveDate.bytes.data(), index, slave) != 0) {
            continue;
        }
        const std::string slaveName = deviceModelName(slaveVersion.unitId());
        addListLine(IDC_DEVICE_INFO,
                    formatText("        %s %s (%s)", slaveName.c_str(), formatFirmwareVersion(slaveVersion).c_str(),
                               formatFirmwareDate(slaveDate).c_str())
                        .c_str(),
                    0);
        if (slaveVersion.unitId() == AXODialogMgr::kFuelSelectorSlave) fuelSelector = true;
    }
    return fuelSelector;
}

void CMainAXODlg::copyDeviceInfoToClipboard() {
    const std::string text = listTextCrLf(IDC_DEVICE_INFO);
    if (!text.empty()) toolkit_.setClipboardText(text);
}

void CMainAXODlg::applyBacklightLevel(int level) {
    routines_.setBacklightLevel(level);
    library_.SetIlluminator(static_cast<std::uint8_t>(routines_.getBacklightGroup()), kIlluminatorBacklight,
                            static_cast<std::uint8_t>(std::clamp(level, 0, 255)));
    routines_.refreshPowerCaptions();
    OnPaint();
}

void CMainAXODlg::onSetBacklight() {
    std::string line;
    getEditLine(IDC_BACKLIGHT_EDIT, line, kEditLineSize);
    applyBacklightLevel(typedLevel(line));
}

void CMainAXODlg::onPowerLamp(int (ModelRoutines::*toggle)()) {
    (routines_.*toggle)();
    routines_.refreshPowerCaptions();
    OnPaint();
}

std::unique_ptr<gui::Window> CMainAXODlg::createAboutBox() {
    std::unique_ptr<gui::Window> about = toolkit_.createWindow(kAboutDialog);
    if (!about) return about;
    VersionInfo version;
    const std::filesystem::path program = files_.program.empty() ? "./Tolvane" : files_.program;
    const bool read = version.readFile(program) == 0 && version.versionText();
    about->setText(IDC_ABOUT_VERSION, read ? std::string("Version ") + version.versionText() : "Version unknown");
    about->setText(IDC_ABOUT_LOG, logLine());
    return about;
}

// Where the log goes, or why none is written.
std::string CMainAXODlg::logLine() const {
    if (std::string failure = logger_.writeFailure(); !failure.empty()) return failure;
    return logger_.isOpen() ? "Log: " + logger_.path().string() : logger_.openNotice();
}

// The log's first failed write (a full disk), once.
void CMainAXODlg::tellLogWriteFailure() {
    if (const std::string failure = logger_.untoldWriteFailure(); !failure.empty()) {
        manager_.setControlText(AXODialogMgr::kStatusLineId, failure);
    }
}

void CMainAXODlg::OnSysCommand(int command) {
    if ((command & 0xFFF0) != IDM_ABOUTBOX) return;
    std::unique_ptr<gui::Window> about = createAboutBox();
    if (!about) return;
    gui::MessageMap map;
    map.on(IDC_ABOUT_OK, gui::ControlEvent::Clicked, [&](const auto&) { about->close(); });
    about->setNotificationHandler(map.handler());
    toolkit_.run(*about);
}

// Stops the tick's timer (no tick runs after it), closes the library for
// good and ends the dialog, all at once. Nothing may be inside the library
// when it closes: while a request is under way (a panel that answers late)
// the library closes when the dialog goes, after that request has ended.
void CMainAXODlg::OnCancel() {
    if (closed_) return;
    closed_ = true;
    pacer_.stop();
    for (const auto& page : manager_.pages()) page->stopTimedTest();
    requests_.stop();
    if (requests_.idle()) {
        library_.CloseVormel(1);
    } else {
        // The reports of silent panels end now, so that the process ends with its window.
        library_.AbandonFullReports();
        libraryCloseWaits_ = true;
    }
    if (window()) window()->close();
}

}  // namespace axo::testgui
