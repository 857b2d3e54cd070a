#pragma once
// The page manager: which pages each device gets (the device-to-pages
// table), the pages themselves with their tabs, and the broadcasts of
// control changes to the main dialog and then every page in list order.
// Every control view, output routine and the input poll paint through it.
//
// A tab knows its page by the tab's data, so tab positions are always read
// from the tab bar, whichever tab moves or goes.

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/gui/Toolkit.h"
#include "testgui/model/grids/CbInfo.h"
#include "testgui/model/library/VormelApi.h"
#include "testgui/model/outputs/OutputPainter.h"
#include "testgui/model/poll/PollPainter.h"
#include "testgui/model/views/GuiControlView.h"
#include "testgui/shell/log/Logger.h"
#include "testgui/shell/manager/DevicePages.h"
#include "testgui/shell/manager/PageInputs.h"
#include "testgui/shell/pages/CAXODialog.h"

namespace axo::testgui {

class CTestConsoleDlg;
class DeviceRequests;

// What the manager asks of the main dialog's device-info list.
class DeviceInfoList {
public:
    virtual ~DeviceInfoList() = default;
    virtual void clearDeviceInfoList() = 0;
    // True when one of the device's slave units is a fuel selector.
    virtual bool addDeviceInfoLines(int deviceIndex) = 0;
};

class AXODialogMgr : public OutputPainter, public PollPainter {
public:
    static constexpr int kViewCount = 3355;
    static constexpr int kFuelSelectorDialog = 146;
    static constexpr int kConsoleDialog = 189;
    static constexpr int kJoystickDialog = 160;
    static constexpr int kFuelSelectorSlave = 142;
    // Slave numbers are read up to this many, whatever a device reports.
    static constexpr int kMaxSlaves = 255;
    // The main dialog's status line, where errors are shown without a modal box.
    static constexpr int kStatusLineId = 3390;

    using PageMaker = std::function<std::unique_ptr<CAXODialog>(int dialogId)>;
    using JoystickPageMaker = std::function<std::unique_ptr<CAXODialog>()>;

    AXODialogMgr(gui::Toolkit& toolkit, VormelApi& library, Logger& logger = theLogger());
    ~AXODialogMgr() override;
    AXODialogMgr(const AXODialogMgr&) = delete;
    AXODialogMgr& operator=(const AXODialogMgr&) = delete;

    int init(CAXODialog* mainDialog, int tabControlId, std::span<const CbInfo> cbInfo,
             DeviceInfoList* infoList = nullptr);
    // The page classes by dialog id (NewDialogWithID) and the joystick page;
    // until a page family exists its ids make no page.
    void setPageMakers(PageMaker pages, JoystickPageMaker joystick);
    // Where the layout id of the annunciator panel goes (the output routines keep it).
    void setAnnunciatorLayoutHook(std::function<void(int)> hook) { annunciatorLayout_ = std::move(hook); }

    // True when a page took a record (see CAXODialog::poll).
    bool pollTestConsole();
    bool pollJoystickPages();
    bool isAutoTestRunning() const;
    void refreshResourceClusters();
    int registerView(int controlId, GuiControlView* view);  // 0, or -1 beyond the ids
    GuiControlView* viewOf(int controlId) const;

    // Makes the device's pages; their boxes for inputs and lamps that no
    // page shows follow at once, or when the hold below ends.
    int addDialogsForDevice(int deviceIndex, int layoutId);
    // Decides the device's pages now and queues them, with its joystick and
    // console pages after them; makeQueuedPages makes them, first in first
    // out. The device's items (itemsOfDevice), when read ahead, spare its
    // boxes the library's questions.
    void queueDialogsForDevice(int deviceIndex, int layoutId,
                               std::optional<std::vector<PageInput>> items = std::nullopt);
    // The same for a panel present at start, without the joystick and
    // console pages: its pages stand among the start's in the order of the
    // panels' slots, whatever order they are made in, and the start's
    // captions are given in that order (a later one taken by an earlier
    // page gets the product id).
    void queueStartDialogsForDevice(int deviceIndex, int layoutId, std::optional<std::vector<PageInput>> items);
    // Ends the hold and queues the held boxes, a page's at a time.
    void queueHeldInputBoxes();
    // Makes queued pages and boxes, the oldest first, while the time since
    // `since` stays under `budget`, one at least; true while some are left.
    bool makeQueuedPages(std::chrono::steady_clock::time_point since, std::chrono::steady_clock::duration budget);
    bool pageWorkQueued() const { return !queuedDevices_.empty() || !queuedBoxes_.empty(); }
    // While held, the pages made wait for their boxes, so that the boxes of
    // every device that arrives meanwhile stand in one group per kind.
    void holdInputBoxes() { boxesHeld_ = true; }
    void addHeldInputBoxes();
    CAXODialog* processDialogAddition(int deviceIndex, std::string_view caption, int dialogId, int selector);
    std::unique_ptr<CAXODialog> NewDialogWithID(int dialogId);
    void setTabbedDialog(CAXODialog* page, std::string_view caption);
    void addJoystickAndConsolePages(int deviceIndex);
    void addSlavePanels();
    bool hasSlaveOfKind(int deviceIndex, int kind);
    // Whether the device answered its full report (its firmware record came).
    bool answeredFullReport(int deviceIndex);
    int removeDevice(int deviceIndex);
    // The device's full report came: what it carries is read anew.
    void deviceReported(int deviceIndex);
    // The tester picked a tab: it stays the shown one while its page stands,
    // and comes back when its page is made again (a hub that dropped out).
    // Until the tester picks one, the first tab whose page shows a control is shown.
    void onTabChange();
    // Shows the tab of that caption, as if the tester picked it (the note's button).
    void showTabCaptioned(const std::string& caption);

    // The operation on every page whose devices carry the item, in list order.
    void forPagesCarrying(ShownItem item, const std::function<void(CAXODialog&)>& operation);
    // Broadcasts: the main dialog, then every page in list order.
    void enableControl(int controlId);
    void disableControl(int controlId);
    void setSliderRangeMin(int controlId, int minimum);
    void setSliderRangeMax(int controlId, int maximum);
    void setSliderTicFreq(int controlId, int frequency);
    void setSliderPos(int controlId, int position) override;
    void setProgressBkColor(int controlId, gui::ColourRef colour);
    void setProgressBarColor(int controlId, gui::ColourRef colour, int first, int last) override;
    void setProgressPos(int controlId, int position) override;
    void setControlColor(int controlId, gui::ColourRef colour);
    void setControlColorText(int controlId, gui::ColourRef colour, std::string_view text);
    void getEditLine(int controlId, std::string& buffer, int size);
    void setControlText(int controlId, std::string_view text);

    // An error: to the log and the status line (never a modal box, which
    // would let the tick run again inside the one that failed).
    void reportError(const std::string& text, std::string_view caption = "Error");
    // The same for a device that gets no page: the status line adds its model name.
    void reportPageError(const std::string& text, int deviceIndex);

    // ViewPainter, OutputPainter and PollPainter (a null text is taken as empty).
    void setControlColorText(int controlId, gui::ColourRef colour, const char* text) override;
    void setControlText(int controlId, const char* text) override;
    void registerControlView(int controlId, GuiControlView* view) override;
    void unregisterControlView(GuiControlView* view) override;
    // A view's paint reaches the main dialog and the pages that show its
    // items (see itemsShownOn), each with the state of the items it shows;
    // the input poll's paints of an input reach the pages whose devices carry it.
    void paintView(const GuiControlView& view) override;
    void scopePaints(std::span<const PolledInput> inputs) override;
    // A page's paint of a display that stands on several pages: every page
    // but `from` that names the item at the control.
    void paintForItem(ShownItem item, int controlId, gui::ColourRef colour, std::string_view text,
                      const CAXODialog* from);

    // Whether a device of the page carries the item: an input it reports or
    // an output it announced.
    bool pageCarries(const CAXODialog& page, ShownItem item) const;
    // Those of the selectors under which the page's devices carry the item,
    // as far as the library tells (it names a device's lowest selector
    // only): each device's lowest, and a higher one where a device of the
    // page carries the item lower down. Only the page's devices are asked.
    std::vector<int> selectorsOnPage(const CAXODialog& page, ShownItem item, std::span<const int> selectors) const;
    // Those of them that no device of another page names as its lowest:
    // where the page's commands for the item go, so that they reach its own
    // panels alone.
    std::vector<int> selectorsOwnedByPage(const CAXODialog& page, ShownItem item,
                                          std::span<const int> selectors) const;
    // Where an output of the page for the item on that selector would go:
    // the page's devices that carry it there, as far as the library tells (a
    // device's lowest selector, or a lower one), and whether a device of
    // another page carries it too.
    struct OutputCarriers {
        std::vector<int> onPage;
        bool elsewhere = false;
    };
    OutputCarriers outputCarriers(const CAXODialog& page, ShownItem item, int selector) const;
    // The view's items the page shows at its control; the view lands there when there are some.
    std::vector<ShownItem> itemsShownOn(const CAXODialog& page, const GuiControlView& view) const;
    bool viewLandsOn(const CAXODialog& page, const GuiControlView& view) const;
    // Whether the view's paint for a change of that item of it reaches the page.
    bool paintLandsOn(const CAXODialog& page, const GuiControlView& view, ShownItem changed) const;
    // The tables of the view the page shows; none where it shows none of its items.
    std::optional<GuiControlView::Sides> sidesShownOn(const CAXODialog& page, const GuiControlView& view) const;
    // Whether the page names the item at the control and may show it there.
    bool namedItemShows(const CAXODialog& page, int id, ShownItem item) const;

    // Inspection.
    const std::vector<std::unique_ptr<CAXODialog>>& pages() const { return pages_; }
    std::size_t parkedPageCount() const { return parked_.size(); }
    CAXODialog* pageAt(int tabIndex) const;  // the page of a tab, null for none
    CAXODialog* selectedPage() const;
    CTestConsoleDlg* consolePage() const { return consolePage_; }
    CAXODialog* joystickPage() const { return joystickPage_; }
    CAXODialog* secondJoystickPage() const { return secondJoystickPage_; }
    CAXODialog* autoTestPage() const { return autoTestPage_; }
    VormelApi& library() { return library_; }
    // Where the pages' calls that wait on a device run (the main dialog's;
    // null before it sets them).
    void setDeviceRequests(DeviceRequests* requests) { requests_ = requests; }
    DeviceRequests* deviceRequests() const { return requests_; }
    Logger& logger() { return logger_; }
    gui::Toolkit& toolkit() { return toolkit_; }
    CAXODialog* mainDialog() const { return mainDialog_; }
    int tabControlId() const { return tabControlId_; }

private:
    template <class Operation>
    void broadcast(Operation operation);
    // The broadcast of one control id, kept to the pages whose devices carry
    // one of the items the poll is painting, while it paints some.
    template <class Operation>
    void broadcastPolled(int controlId, Operation operation);
    bool deviceCarries(int deviceIndex, ShownItem item) const;
    std::set<int> lowestSelectorsOf(std::span<const int> devices, ShownItem item) const;
    // The lowest selector under which the device carries the item; -1.
    int lowestSelectorOn(int deviceIndex, ShownItem item) const;
    bool pageMayCarry(const CAXODialog& page, PolledInput input) const;
    gui::Window* tabWindow() const;
    int tabOf(const CAXODialog* page) const;  // -1 without a tab
    std::string tabCaptionOf(const CAXODialog& page) const;
    void syncTabIndices();
    void showSelectedPage();
    // Makes the tester's tab (or, before the tester picked one, the first
    // page that shows a control) the current one, where it stands; true when the current tab changed.
    bool keepShownTab();
    int tabCaptioned(const std::string& caption) const;  // -1 none
    CAXODialog* appendPage(std::unique_ptr<CAXODialog> page, std::string_view caption, int dialogId);
    std::string distinctCaption(const std::string& caption, int deviceIndex);
    // The start's pages by their place: the slot of the lowest panel on it,
    // with the caption it asked for and that panel's product.
    struct StartPlace {
        int slot;
        std::string caption;
        int productId;
    };
    static constexpr int kNoStartPlace = -1;
    int tabPositionFor(const CAXODialog* page, int position) const;
    void placeStartPage(CAXODialog* page, bool made, const std::string& caption, int deviceIndex);
    void moveTab(const CAXODialog* page, int to, const std::string& caption);
    void recaptionStartTabs();
    std::map<const CAXODialog*, StartPlace> startPlaces_;
    // The start slot of the pages being made; kNoStartPlace outside the start's.
    int placing_ = kNoStartPlace;
    void deletePage(CAXODialog* page);
    // A device page whose last panel left is kept aside with its tab's
    // caption, showing what the tester set, until a panel of its kind comes
    // back: then it stands again where its tab stood.
    void parkPage(CAXODialog* page);
    CAXODialog* unparkPage(int dialogId, int selector, int deviceIndex, const std::string& caption);
    static bool servesAs(const CAXODialog& page, int dialogId, int selector);
    void noteTabStands(const CAXODialog* page, int position);
    int standingTabsBefore(const CAXODialog* page) const;
    struct ParkedPage {
        std::unique_ptr<CAXODialog> page;
        std::string caption;
    };
    std::vector<ParkedPage> parked_;
    // Every page with a tab, and the parked ones, in the order their tabs stand (stood).
    std::vector<const CAXODialog*> tabOrder_;
    bool testHolds(const DevicePageRow& row, int deviceIndex, int layoutId);
    int selectorOf(const SelectorRef& ref, int deviceIndex);

    struct SliderRange {
        int minimum = 0;
        int maximum = 100;
    };

    gui::Toolkit& toolkit_;
    VormelApi& library_;
    Logger& logger_;
    std::vector<std::unique_ptr<CAXODialog>> pages_;
    // The caption of the tab the tester picked last; none before the first pick.
    std::optional<std::string> testersTab_;
    CAXODialog* mainDialog_ = nullptr;
    DeviceInfoList* infoList_ = nullptr;
    int tabControlId_ = 0;
    std::span<const CbInfo> cbInfo_;
    CTestConsoleDlg* consolePage_ = nullptr;
    DeviceRequests* requests_ = nullptr;
    CAXODialog* joystickPage_ = nullptr;
    CAXODialog* secondJoystickPage_ = nullptr;
    CAXODialog* autoTestPage_ = nullptr;
    std::array<GuiControlView*, kViewCount> viewsById_{};
    PageMaker pageMaker_;
    JoystickPageMaker joystickPageMaker_;
    std::function<void(int)> annunciatorLayout_;
    std::map<int, SliderRange> sliderRanges_;
    std::vector<PolledInput> pollScope_;
    // What a grid's walk logs, until it is written; the grids keep the hook
    // that fills it, so it lives as long as the pages.
    std::vector<std::string> gridLogLines_;
    void forgetCarried(int deviceIndex);
    // device index, item class, item -> lowest selector; a device's entries are
    // forgotten at its full report and its removal, so the library is asked
    // once per device report and never for a slot it emptied
    mutable std::map<std::tuple<int, int, int>, int> carried_;
    // The pages made for each device that wait for their boxes, in the order made.
    std::vector<DeviceOfPages> awaitingBoxes_;
    bool boxesHeld_ = false;
    // A page a device is to get, as its row decided when the device reported.
    enum class PageRole : std::uint8_t { Page, AnnunciatorPanel, SecondJoystick, AutoTestStack };
    struct PlannedPage {
        PageRole role = PageRole::Page;
        int dialogId = 0;
        int selector = -1;
        std::string caption;
    };
    // A device's pages still to make, and what its last made page was.
    struct QueuedDevice {
        int deviceIndex = -1;
        int productId = -1;
        int layoutId = 0;
        int startSlot = kNoStartPlace;
        std::deque<PlannedPage> pages;
        bool known = false;         // the product has rows
        bool lastRowEmpty = false;  // its last row (an avionics group) gives no page
        bool joystickAndConsole = false;
        CAXODialog* last = nullptr;
        std::optional<std::vector<PageInput>> items;
    };
    QueuedDevice planDevicePages(int deviceIndex, int layoutId);
    void planAvionicsGroup(QueuedDevice& device, bool autoTest);
    void addPlannedRow(QueuedDevice& device, const DevicePageRow& row, PageRole role);
    CAXODialog* makePlannedPage(const QueuedDevice& device, const PlannedPage& page);
    void makeNextQueuedPage();
    bool panelLeft(const QueuedDevice& device);
    int finishDevice(const QueuedDevice& device);
    void resendOutputsTo(int deviceIndex);
    std::deque<QueuedDevice> queuedDevices_;
    std::deque<PageBoxes> queuedBoxes_;
    void awaitBoxes(int deviceIndex, CAXODialog* page);
    void addAwaitedBoxes();
};

}  // namespace axo::testgui
