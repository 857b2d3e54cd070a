#include "testgui/shell/manager/AXODialogMgr.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <set>

#include "hidcore/base/TextFormat.h"
#include "hidcore/names/DeviceModelNames.h"
#include "testgui/model/grids/BreakerGrids.h"
#include "testgui/model/views/GuiControlView.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/manager/PageInputs.h"

namespace axo::testgui {
namespace {

constexpr int kGridDialogs[] = {186, 188, 192, 196, 205, 206, 244, 245, 247, 248, 254, 255, 256};
constexpr int kEditTextLimit = 100;

bool isGridDialog(int dialogId) {
    return std::find(std::begin(kGridDialogs), std::end(kGridDialogs), dialogId) != std::end(kGridDialogs);
}

// A taken caption gets the product id; where that is taken too (one
// product with two pages of one caption), a number after it.
std::string captionNotTaken(const std::string& caption, int productId,
                            const std::function<bool(const std::string&)>& taken) {
    if (!taken(caption) || productId < 0) return caption;
    const std::string product = formatText("%04X", static_cast<unsigned>(productId));
    std::string candidate = caption + " (" + product + ")";
    for (int number = 2; taken(candidate); ++number)
        candidate = caption + " (" + product + ", " + std::to_string(number) + ")";
    return candidate;
}

}  // namespace

AXODialogMgr::AXODialogMgr(gui::Toolkit& toolkit, VormelApi& library, Logger& logger)
    : toolkit_(toolkit), library_(library), logger_(logger) {}

// Every page goes exactly once, its grid (and the grid's views) with it.
AXODialogMgr::~AXODialogMgr() {
    consolePage_ = nullptr;
    joystickPage_ = secondJoystickPage_ = autoTestPage_ = nullptr;
    while (!pages_.empty()) pages_.pop_back();
    parked_.clear();
}

int AXODialogMgr::init(CAXODialog* mainDialog, int tabControlId, std::span<const CbInfo> cbInfo,
                       DeviceInfoList* infoList) {
    mainDialog_ = mainDialog;
    tabControlId_ = tabControlId;
    cbInfo_ = cbInfo;
    infoList_ = infoList;
    return 0;
}

void AXODialogMgr::setPageMakers(PageMaker pages, JoystickPageMaker joystick) {
    pageMaker_ = std::move(pages);
    joystickPageMaker_ = std::move(joystick);
}

bool AXODialogMgr::pollTestConsole() { return consolePage_ && consolePage_->poll(); }

bool AXODialogMgr::pollJoystickPages() {
    const bool first = joystickPage_ && joystickPage_->poll();
    const bool second = secondJoystickPage_ && secondJoystickPage_->poll();
    return first || second;
}

// Any page's test: a stack page of another product runs the same test, and a
// general repaint must not show its button as idle meanwhile.
bool AXODialogMgr::isAutoTestRunning() const {
    return std::any_of(pages_.begin(), pages_.end(),
                       [](const std::unique_ptr<CAXODialog>& page) { return page->isAutoTestRunning(); });
}

void AXODialogMgr::refreshResourceClusters() {
    for (const auto& page : pages_) {
        if (page->grid()) page->grid()->refresh();
    }
}

int AXODialogMgr::registerView(int controlId, GuiControlView* view) {
    if (controlId < 0 || controlId >= kViewCount) return -1;
    viewsById_[static_cast<std::size_t>(controlId)] = view;
    return 0;
}

GuiControlView* AXODialogMgr::viewOf(int controlId) const {
    if (controlId < 0 || controlId >= kViewCount) return nullptr;
    return viewsById_[static_cast<std::size_t>(controlId)];
}

void AXODialogMgr::registerControlView(int controlId, GuiControlView* view) { registerView(controlId, view); }

void AXODialogMgr::unregisterControlView(GuiControlView* view) {
    std::replace(viewsById_.begin(), viewsById_.end(), view, static_cast<GuiControlView*>(nullptr));
}

// ---- tabs

gui::Window* AXODialogMgr::tabWindow() const { return mainDialog_ ? mainDialog_->window() : nullptr; }

int AXODialogMgr::tabOf(const CAXODialog* page) const {
    gui::Window* tabs = tabWindow();
    if (!tabs || !page) return -1;
    const int count = tabs->tabCount(tabControlId_);
    for (int i = 0; i < count; ++i) {
        if (tabs->tabData(tabControlId_, i) == reinterpret_cast<std::intptr_t>(page)) return i;
    }
    return -1;
}

CAXODialog* AXODialogMgr::pageAt(int tabIndex) const {
    gui::Window* tabs = tabWindow();
    if (!tabs || tabIndex < 0) return nullptr;
    const std::intptr_t data = tabs->tabData(tabControlId_, tabIndex);
    for (const auto& page : pages_) {
        if (reinterpret_cast<std::intptr_t>(page.get()) == data) return page.get();
    }
    return nullptr;
}

CAXODialog* AXODialogMgr::selectedPage() const {
    gui::Window* tabs = tabWindow();
    return tabs ? pageAt(tabs->currentTab(tabControlId_)) : nullptr;
}

void AXODialogMgr::syncTabIndices() {
    for (const auto& page : pages_) page->setTabIndex(tabOf(page.get()));
}

int AXODialogMgr::tabCaptioned(const std::string& caption) const {
    gui::Window* tabs = tabWindow();
    for (int tab = 0; tabs && tab < tabs->tabCount(tabControlId_); ++tab) {
        if (tabs->listItemText(tabControlId_, tab) == caption) return tab;
    }
    return -1;
}

bool AXODialogMgr::keepShownTab() {
    gui::Window* tabs = tabWindow();
    if (!tabs) return false;
    int wanted = -1;
    if (testersTab_) {
        wanted = tabCaptioned(*testersTab_);
    } else {
        for (int tab = 0; const CAXODialog* page = pageAt(tab); ++tab) {
            if (page->showsControl()) {
                wanted = tab;
                break;
            }
        }
    }
    if (wanted < 0 || wanted == tabs->currentTab(tabControlId_)) return false;
    tabs->setCurrentTab(tabControlId_, wanted);
    return true;
}

// The page of the selected tab is shown, every other page hidden.
void AXODialogMgr::showSelectedPage() {
    keepShownTab();
    syncTabIndices();
    CAXODialog* selected = selectedPage();
    for (const auto& page : pages_) {
        if (gui::Window* window = page->window(); window && page.get() != selected) window->hide();
    }
    if (selected && selected->window()) {
        selected->window()->show();
        selected->refreshFromDevices();
    }
}

void AXODialogMgr::onTabChange() {
    if (gui::Window* tabs = tabWindow(); tabs && tabs->currentTab(tabControlId_) >= 0)
        testersTab_ = tabs->listItemText(tabControlId_, tabs->currentTab(tabControlId_));
    showSelectedPage();
}

void AXODialogMgr::showTabCaptioned(const std::string& caption) {
    gui::Window* tabs = tabWindow();
    const int tab = tabCaptioned(caption);
    if (!tabs || tab < 0) return;
    tabs->setCurrentTab(tabControlId_, tab);
    onTabChange();
}

void AXODialogMgr::setTabbedDialog(CAXODialog* page, std::string_view caption) {
    logger_.logf("setTabbedDialog: %.*s", static_cast<int>(caption.size()), caption.data());
    gui::Window* tabs = tabWindow();
    if (!page || !tabs) return;
    // Device pages go before the joystick and console tabs, which stay last.
    int position = tabs->tabCount(tabControlId_);
    if (page != joystickPage_ && page != consolePage_) {
        for (const CAXODialog* last : {joystickPage_, static_cast<CAXODialog*>(consolePage_)}) {
            if (tabOf(last) >= 0) --position;
        }
    }
    position = tabPositionFor(page, std::max(position, 0));
    const bool first = tabs->tabCount(tabControlId_) == 0;
    tabs->insertTab(tabControlId_, position, caption);
    tabs->setTabData(tabControlId_, position, reinterpret_cast<std::intptr_t>(page));
    noteTabStands(page, position);
    if (first) tabs->setCurrentTab(tabControlId_, 0);
    if (page->window()) page->window()->hide();
    showSelectedPage();
}

// A tab whose caption another tab has already gets the device's product id,
// so that pages of different panels can be told apart.
// A taken caption gets the device's product id; where that is taken too
// (one product with two pages of one caption), a number after it.
std::string AXODialogMgr::distinctCaption(const std::string& caption, int deviceIndex) {
    gui::Window* tabs = tabWindow();
    if (!tabs) return caption;
    const auto taken = [&](const std::string& candidate) {
        for (int i = 0; i < tabs->tabCount(tabControlId_); ++i) {
            if (tabs->listItemText(tabControlId_, i) == candidate) return true;
        }
        return false;
    };
    return captionNotTaken(caption, library_.GetPid(deviceIndex), taken);
}

// A start page stands before the first tab of a page made after the start
// or for a higher slot.
int AXODialogMgr::tabPositionFor(const CAXODialog* page, int position) const {
    const auto placed = startPlaces_.find(page);
    if (placing_ == kNoStartPlace && placed == startPlaces_.end()) return position;
    const int slot = placed != startPlaces_.end() ? placed->second.slot : placing_;
    for (int tab = 0; tab < position; ++tab) {
        const CAXODialog* other = pageAt(tab);
        if (other == page) continue;
        const auto at = startPlaces_.find(other);
        if (at == startPlaces_.end() || at->second.slot > slot) return tab;
    }
    return position;
}

// A page the start made or a lower start slot joined takes that slot's
// place, and the start's captions are given anew in their order.
void AXODialogMgr::placeStartPage(CAXODialog* page, bool made, const std::string& caption, int deviceIndex) {
    if (placing_ == kNoStartPlace || !page) return;
    const auto placed = startPlaces_.find(page);
    if (made) {
        startPlaces_[page] = {placing_, caption, library_.GetPid(deviceIndex)};
    } else if (placed != startPlaces_.end() && placed->second.slot > placing_) {
        placed->second = {placing_, caption, library_.GetPid(deviceIndex)};
        moveTab(page, tabPositionFor(page, tabWindow()->tabCount(tabControlId_)), tabCaptionOf(*page));
    } else {
        return;
    }
    recaptionStartTabs();
}

// Removes the tab and inserts it again (the tab bar moves no tab), the same page shown.
void AXODialogMgr::moveTab(const CAXODialog* page, int to, const std::string& caption) {
    gui::Window* tabs = tabWindow();
    const int from = tabOf(page);
    if (!tabs || from < 0) return;
    const CAXODialog* shown = selectedPage();
    tabs->removeTab(tabControlId_, from);
    to = std::clamp(to > from ? to - 1 : to, 0, tabs->tabCount(tabControlId_));
    tabs->insertTab(tabControlId_, to, caption);
    tabs->setTabData(tabControlId_, to, reinterpret_cast<std::intptr_t>(page));
    // Where it now stands is where it comes back to after leaving.
    std::erase(tabOrder_, page);
    noteTabStands(page, to);
    if (const int again = tabOf(shown); again >= 0) tabs->setCurrentTab(tabControlId_, again);
    syncTabIndices();
}

// Each start page in tab order: its caption, or with its product id where
// an earlier tab (or one made after the start) has that.
void AXODialogMgr::recaptionStartTabs() {
    gui::Window* tabs = tabWindow();
    if (!tabs) return;
    std::vector<std::string> given;
    for (int tab = 0; tab < tabs->tabCount(tabControlId_); ++tab) {
        if (!startPlaces_.contains(pageAt(tab))) given.push_back(tabs->listItemText(tabControlId_, tab));
    }
    const auto taken = [&](const std::string& candidate) { return std::ranges::find(given, candidate) != given.end(); };
    for (int tab = 0; const CAXODialog* page = pageAt(tab); ++tab) {
        const auto placed = startPlaces_.find(page);
        if (placed == startPlaces_.end()) continue;
        const std::string caption = captionNotTaken(placed->second.caption, placed->second.productId, taken);
        given.push_back(caption);
        if (tabs->listItemText(tabControlId_, tab) != caption) moveTab(page, tab, caption);
    }
}

CAXODialog* AXODialogMgr::appendPage(std::unique_ptr<CAXODialog> page, std::string_view caption, int dialogId) {
    CAXODialog* made = page.get();
    if (!made->create(toolkit_, tabWindow(), tabControlId_)) {
        reportError(formatText("Could not add dialog %X", static_cast<unsigned>(dialogId)));
        return nullptr;
    }
    pages_.push_back(std::move(page));
    setTabbedDialog(made, caption);
    return made;
}

void AXODialogMgr::deletePage(CAXODialog* page) {
    for (DeviceOfPages& device : awaitingBoxes_) std::erase(device.pages, page);
    std::erase_if(queuedBoxes_, [&](const PageBoxes& boxes) { return boxes.page == page; });
    if (const int tab = tabOf(page); tab >= 0) tabWindow()->removeTab(tabControlId_, tab);
    startPlaces_.erase(page);
    if (page == consolePage_) consolePage_ = nullptr;
    if (page == joystickPage_) joystickPage_ = nullptr;
    if (page == secondJoystickPage_) secondJoystickPage_ = nullptr;
    if (page == autoTestPage_) autoTestPage_ = nullptr;
    std::erase(tabOrder_, page);
    std::erase_if(pages_, [&](const std::unique_ptr<CAXODialog>& held) { return held.get() == page; });
    showSelectedPage();
}

// Before the tab that now stands after it; the last of all without one.
void AXODialogMgr::noteTabStands(const CAXODialog* page, int position) {
    if (std::find(tabOrder_.begin(), tabOrder_.end(), page) != tabOrder_.end()) return;
    const CAXODialog* next = pageAt(position + 1);
    tabOrder_.insert(std::find(tabOrder_.begin(), tabOrder_.end(), next ? next : nullptr), page);
}

int AXODialogMgr::standingTabsBefore(const CAXODialog* page) const {
    const auto at = std::find(tabOrder_.begin(), tabOrder_.end(), page);
    return static_cast<int>(
        std::count_if(tabOrder_.begin(), at, [this](const CAXODialog* each) { return tabOf(each) >= 0; }));
}

void AXODialogMgr::parkPage(CAXODialog* page) {
    const auto held = std::find_if(pages_.begin(), pages_.end(), [&](const auto& each) { return each.get() == page; });
    if (held == pages_.end()) return;
    // One page of a kind stands or waits at a time; an older one of the kind goes.
    for (auto older = parked_.begin(); older != parked_.end();) {
        const bool ofKind = older->page->getDialogId() == page->getDialogId() &&
                            older->page->getSelector() == page->getSelector();
        if (ofKind) std::erase(tabOrder_, older->page.get());
        older = ofKind ? parked_.erase(older) : older + 1;
    }
    for (DeviceOfPages& device : awaitingBoxes_) std::erase(device.pages, page);
    std::erase_if(queuedBoxes_, [&](const PageBoxes& boxes) { return boxes.page == page; });
    const std::string caption = tabCaptionOf(*page);
    if (const int tab = tabOf(page); tab >= 0) tabWindow()->removeTab(tabControlId_, tab);
    if (page == secondJoystickPage_) secondJoystickPage_ = nullptr;
    if (page == autoTestPage_) autoTestPage_ = nullptr;
    if (page->window()) page->window()->hide();
    logger_.logf("Page kept aside: %s", caption.c_str());
    parked_.push_back({std::move(*held), caption});
    pages_.erase(held);
    showSelectedPage();
}

// The page of the very selector first. The tab gets its caption back,
// unless a page that came meanwhile took it.
CAXODialog* AXODialogMgr::unparkPage(int dialogId, int selector, int deviceIndex, const std::string& caption) {
    auto parked = std::find_if(parked_.begin(), parked_.end(), [&](const ParkedPage& each) {
        return each.page->getDialogId() == dialogId && each.page->getSelector() == selector;
    });
    if (parked == parked_.end()) {
        parked = std::find_if(parked_.begin(), parked_.end(),
                              [&](const ParkedPage& each) { return servesAs(*each.page, dialogId, selector); });
    }
    gui::Window* tabs = tabWindow();
    if (parked == parked_.end() || !tabs) return nullptr;
    CAXODialog* page = parked->page.get();
    const std::string shown =
        tabCaptioned(parked->caption) < 0 ? parked->caption : distinctCaption(caption, deviceIndex);
    const int position = standingTabsBefore(page);
    const bool first = tabs->tabCount(tabControlId_) == 0;
    pages_.push_back(std::move(parked->page));
    parked_.erase(parked);
    logger_.logf("Page back in its place: %s", shown.c_str());
    tabs->insertTab(tabControlId_, position, shown);
    tabs->setTabData(tabControlId_, position, reinterpret_cast<std::intptr_t>(page));
    if (first) tabs->setCurrentTab(tabControlId_, 0);
    showSelectedPage();
    return page;
}

// ---- pages

// A page made for the dialog serves every device whose row names it on its selector.
bool AXODialogMgr::servesAs(const CAXODialog& page, int dialogId, int selector) {
    return page.getDialogId() == dialogId && (page.getSelector() == -1 || page.getSelector() == selector);
}

std::unique_ptr<CAXODialog> AXODialogMgr::NewDialogWithID(int dialogId) {
    logger_.logf("NewDialogWithID: IDD ID = %d", dialogId);
    if (pageMaker_) return pageMaker_(dialogId);
    return nullptr;
}

CAXODialog* AXODialogMgr::processDialogAddition(int deviceIndex, std::string_view caption, int dialogId,
                                                int selector) {
    CAXODialog* page = nullptr;
    for (const auto& held : pages_) {
        if (servesAs(*held, dialogId, selector)) {
            page = held.get();
            break;
        }
    }
    const std::string captionText(caption);
    logger_.logf("processDialogAddition: ptr = %p Dev Index = %d   tab_string = %s   dialogID = %d   selector = %d",
                 static_cast<void*>(page), deviceIndex, captionText.c_str(), dialogId, selector);
    CAXODialog* const back = page ? nullptr : unparkPage(dialogId, selector, deviceIndex, captionText);
    if (back) page = back;
    if (!page) {
        std::unique_ptr<CAXODialog> made = NewDialogWithID(dialogId);
        if (!made) {
            logger_.log("ERROR:  NewDialogWithID returns NULL");
            reportPageError(formatText("Could not add dialog %X", static_cast<unsigned>(dialogId)), deviceIndex);
            return nullptr;
        }
        page = appendPage(std::move(made), distinctCaption(captionText, deviceIndex), dialogId);
        if (!page) return nullptr;
        placeStartPage(page, true, captionText, deviceIndex);
    } else {
        placeStartPage(page, false, captionText, deviceIndex);
    }
    page->setDialogMgr(this);
    if (!cbInfo_.empty() && isGridDialog(dialogId)) {
        // The grid keeps the hook for the page's later devices, so it writes
        // to the manager's own buffer; the lines (some thousand) go at once,
        // but not again for a page back from aside, whose walk is logged.
        addDeviceToGridPage(page->grid(), *page, dialogId, deviceIndex, library_, cbInfo_,
                            [this](const std::string& line) { gridLogLines_.push_back(line); });
        if (!back) logger_.logLines(gridLogLines_);
        gridLogLines_.clear();
    }
    page->addDeviceIndex(deviceIndex);
    awaitBoxes(deviceIndex, page);
    page->setSelector(selector);
    page->setDialogId(dialogId);
    page->refreshFromDevices();
    return page;
}

int AXODialogMgr::selectorOf(const SelectorRef& ref, int deviceIndex) {
    switch (ref.source) {
    case SelectorSource::None: return -1;
    case SelectorSource::Constant: return ref.value;
    case SelectorSource::Device: return library_.GetDeviceSelector(deviceIndex);
    case SelectorSource::Item: return library_.GetSelectorForItem(deviceIndex, ref.itemClass, ref.item);
    }
    return -1;
}

bool AXODialogMgr::testHolds(const DevicePageRow& row, int deviceIndex, int layoutId) {
    switch (row.test) {
    case PageTest::Always: return true;
    case PageTest::LayoutIs: return layoutId == row.value;
    case PageTest::LayoutIsNot: return layoutId != row.value;
    case PageTest::SelectorIs: return selectorOf(row.tested, deviceIndex) == row.value;
    case PageTest::SelectorIsNot: return selectorOf(row.tested, deviceIndex) != row.value;
    case PageTest::SelectorOther: {
        const int selector = selectorOf(row.tested, deviceIndex);
        return selector != 0 && selector != 1;
    }
    }
    return false;
}

void AXODialogMgr::addPlannedRow(QueuedDevice& device, const DevicePageRow& row, PageRole role) {
    std::string caption = row.caption ? std::string(row.caption)
                                      : deviceModelName(static_cast<std::uint16_t>(device.productId));
    device.pages.push_back({role, row.dialogId, selectorOf(row.selector, device.deviceIndex), std::move(caption)});
}

// A stack that did not answer its full report names no slave unit: it gets
// the pages of both kinds, as it would with them (the tester sees its tabs,
// and its keys work once it answers).
void AXODialogMgr::planAvionicsGroup(QueuedDevice& device, bool autoTest) {
    const bool silent = !answeredFullReport(device.deviceIndex);
    const bool has128 = silent || hasSlaveOfKind(device.deviceIndex, 128);
    const bool has144 = silent || hasSlaveOfKind(device.deviceIndex, 144);
    const std::size_t before = device.pages.size();
    for (const DevicePageRow& row : avionicsGroupRows()) {
        if ((row.slaveKind == 128 && !has128) || (row.slaveKind == 144 && !has144)) continue;
        if (!testHolds(row, device.deviceIndex, 0)) continue;
        addPlannedRow(device, row, autoTest && row.dialogId == 134 ? PageRole::AutoTestStack : PageRole::Page);
    }
    device.lastRowEmpty = device.pages.size() == before;
}

void AXODialogMgr::awaitBoxes(int deviceIndex, CAXODialog* page) {
    auto device = std::find_if(awaitingBoxes_.begin(), awaitingBoxes_.end(),
                               [&](const DeviceOfPages& each) { return each.deviceIndex == deviceIndex; });
    if (device == awaitingBoxes_.end()) device = awaitingBoxes_.insert(awaitingBoxes_.end(), {deviceIndex, {}, {}});
    if (std::find(device->pages.begin(), device->pages.end(), page) == device->pages.end())
        device->pages.push_back(page);
}

void AXODialogMgr::addAwaitedBoxes() {
    if (boxesHeld_ || awaitingBoxes_.empty()) return;
    const std::vector<DeviceOfPages> devices = std::move(awaitingBoxes_);
    awaitingBoxes_.clear();
    addInputBoxes(devices, library_, [this](const CAXODialog& page) { return tabCaptionOf(page); });
    if (keepShownTab()) showSelectedPage();  // a page may show its first control
}

std::string AXODialogMgr::tabCaptionOf(const CAXODialog& page) const {
    const int tab = tabOf(&page);
    return tab >= 0 ? tabWindow()->listItemText(tabControlId_, tab) : std::string(page.resource().title);
}

void AXODialogMgr::addHeldInputBoxes() {
    boxesHeld_ = false;
    addAwaitedBoxes();
}

int AXODialogMgr::addDialogsForDevice(int deviceIndex, int layoutId) {
    QueuedDevice device = planDevicePages(deviceIndex, layoutId);
    for (const PlannedPage& page : device.pages) device.last = makePlannedPage(device, page);
    return finishDevice(device);
}

void AXODialogMgr::queueDialogsForDevice(int deviceIndex, int layoutId, std::optional<std::vector<PageInput>> items) {
    QueuedDevice device = planDevicePages(deviceIndex, layoutId);
    if (panelLeft(device)) return;  // its rows read a slot emptied: its removal comes
    device.joystickAndConsole = true;
    device.items = std::move(items);
    queuedDevices_.push_back(std::move(device));
}

void AXODialogMgr::queueStartDialogsForDevice(int deviceIndex, int layoutId,
                                              std::optional<std::vector<PageInput>> items) {
    QueuedDevice device = planDevicePages(deviceIndex, layoutId);
    device.startSlot = deviceIndex;
    device.items = std::move(items);
    queuedDevices_.push_back(std::move(device));
}

void AXODialogMgr::queueHeldInputBoxes() {
    boxesHeld_ = false;
    if (awaitingBoxes_.empty()) return;
    const std::vector<DeviceOfPages> devices = std::move(awaitingBoxes_);
    awaitingBoxes_.clear();
    const auto captionOf = [this](const CAXODialog& page) { return tabCaptionOf(page); };
    for (PageBoxes& boxes : layOutInputBoxes(devices, library_, captionOf)) queuedBoxes_.push_back(std::move(boxes));
}

// Boxes are queued only while no page is, so they are the older work.
bool AXODialogMgr::makeQueuedPages(std::chrono::steady_clock::time_point since,
                                   std::chrono::steady_clock::duration budget) {
    if (!pageWorkQueued()) return false;
    do {
        if (queuedBoxes_.empty()) {
            makeNextQueuedPage();
            continue;
        }
        const PageBoxes boxes = std::move(queuedBoxes_.front());
        queuedBoxes_.pop_front();
        addPageBoxes(boxes);
        if (keepShownTab()) showSelectedPage();
    } while (pageWorkQueued() && std::chrono::steady_clock::now() - since < budget);
    return pageWorkQueued();
}

bool AXODialogMgr::panelLeft(const QueuedDevice& device) {
    return device.productId >= 0 && library_.GetPid(device.deviceIndex) != device.productId;
}

// The front device's next page; with its last page (or none) the device is
// done. A device whose panel left gets no more: its removal comes.
void AXODialogMgr::makeNextQueuedPage() {
    QueuedDevice& front = queuedDevices_.front();
    if (panelLeft(front)) {
        queuedDevices_.pop_front();
        return;
    }
    if (front.pages.size() > 1) {
        const PlannedPage page = std::move(front.pages.front());
        front.pages.pop_front();
        front.last = makePlannedPage(front, page);
        return;
    }
    QueuedDevice device = std::move(front);
    queuedDevices_.pop_front();
    if (!device.pages.empty()) device.last = makePlannedPage(device, device.pages.front());
    finishDevice(device);
}

// Which of the product's rows hold, and the pages they give, in row order.
AXODialogMgr::QueuedDevice AXODialogMgr::planDevicePages(int deviceIndex, int layoutId) {
    QueuedDevice device;
    device.deviceIndex = deviceIndex;
    device.productId = library_.GetPid(deviceIndex);
    device.layoutId = layoutId;
    if (device.productId < 0) return device;
    logger_.logf("Add Dialog:  PID = %4.3X   DevIndex = %d  LayoutID = %d", static_cast<unsigned>(device.productId),
                 deviceIndex, layoutId);
    for (const DevicePageRow& row : devicePageRows()) {
        if (row.productId != device.productId) continue;
        device.known = true;
        if (!testHolds(row, deviceIndex, layoutId)) continue;
        device.lastRowEmpty = false;
        switch (row.action) {
        case PageAction::AvionicsGroup: planAvionicsGroup(device, row.autoTest); break;
        case PageAction::AnnunciatorPanel: addPlannedRow(device, row, PageRole::AnnunciatorPanel); break;
        case PageAction::SecondJoystick: addPlannedRow(device, row, PageRole::SecondJoystick); break;
        case PageAction::AddPage: addPlannedRow(device, row, PageRole::Page); break;
        }
    }
    return device;
}

CAXODialog* AXODialogMgr::makePlannedPage(const QueuedDevice& device, const PlannedPage& planned) {
    if (planned.role == PageRole::AnnunciatorPanel && annunciatorLayout_) annunciatorLayout_(device.layoutId);
    placing_ = device.startSlot;
    CAXODialog* page = processDialogAddition(device.deviceIndex, planned.caption, planned.dialogId, planned.selector);
    placing_ = kNoStartPlace;
    switch (planned.role) {
    case PageRole::SecondJoystick:
        secondJoystickPage_ = page;
        if (page) {
            page->addJoystickDevice(device.deviceIndex);
            page->selectDevice(device.deviceIndex);
        }
        break;
    case PageRole::AutoTestStack: autoTestPage_ = page; break;
    case PageRole::Page:
    case PageRole::AnnunciatorPanel: break;
    }
    return page;
}

// The errors of a device that got no page, its boxes (unless held), and
// the joystick and console pages where they were asked.
int AXODialogMgr::finishDevice(const QueuedDevice& device) {
    int result = device.productId < 0 ? device.productId : 0;
    if (device.productId >= 0 && !device.known) {
        reportPageError(
            formatText("Switch: Could not add dialog for device %X", static_cast<unsigned>(device.productId)),
            device.deviceIndex);
    }
    const CAXODialog* last = device.lastRowEmpty ? nullptr : device.last;
    if (device.productId >= 0 && !last && !secondJoystickPage_ && !autoTestPage_) {
        reportPageError(formatText("Could not add dialog for device %X %p", static_cast<unsigned>(device.productId),
                                   static_cast<const void*>(last)),
                        device.deviceIndex);
        result = 1;
    }
    if (device.items) {
        for (DeviceOfPages& awaiting : awaitingBoxes_) {
            if (awaiting.deviceIndex == device.deviceIndex && !awaiting.items) awaiting.items = device.items;
        }
    }
    addAwaitedBoxes();
    if (device.joystickAndConsole) addJoystickAndConsolePages(device.deviceIndex);
    resendOutputsTo(device.deviceIndex);
    return result;
}

void AXODialogMgr::addJoystickAndConsolePages(int deviceIndex) {
    if (library_.GetJoystickAxisCount(deviceIndex) > 0 || library_.GetJoystickButtonCount(deviceIndex) > 0) {
        if (!joystickPage_ && joystickPageMaker_) {
            if (std::unique_ptr<CAXODialog> made = joystickPageMaker_()) {
                joystickPage_ = made.get();
                if (!appendPage(std::move(made), "Joystick Info", kJoystickDialog)) joystickPage_ = nullptr;
            }
        }
        if (joystickPage_) joystickPage_->addJoystickDevice(deviceIndex);
    }
    if (!consolePage_) {
        auto made = std::make_unique<CTestConsoleDlg>(*this);
        consolePage_ = made.get();
        if (!appendPage(std::move(made), "Protocol Data", kConsoleDialog)) consolePage_ = nullptr;
    }
}

void AXODialogMgr::addSlavePanels() {
    if (!mainDialog_ || !infoList_) return;
    infoList_->clearDeviceInfoList();
    std::set<int> seen;
    const std::size_t walked = pages_.size();
    for (std::size_t i = 0; i < walked && i < pages_.size(); ++i) {
        const std::vector<int> indices = pages_[i]->deviceIndices();
        for (int index : indices) {
            if (!seen.insert(index).second) continue;
            if (infoList_->addDeviceInfoLines(index)) {
                processDialogAddition(index, "Fuel Selector", kFuelSelectorDialog, -1);
            }
        }
    }
    addAwaitedBoxes();
}

// The firmware record comes with the full report only.
bool AXODialogMgr::answeredFullReport(int deviceIndex) {
    std::uint8_t record[32] = {};
    return library_.GetFwVersion(record, deviceIndex) == 0;
}

bool AXODialogMgr::hasSlaveOfKind(int deviceIndex, int kind) {
    if (deviceIndex < 0) return false;
    const int count = std::min(library_.GetSlaveCount(deviceIndex), kMaxSlaves);
    for (int slave = 1; slave <= count; ++slave) {
        std::uint8_t record[32] = {};
        if (library_.GetSlaveFwVersion(record, deviceIndex, slave) != 0) continue;
        if ((record[2] | (record[3] << 8)) == kind) return true;
    }
    return false;
}

void AXODialogMgr::forgetCarried(int deviceIndex) {
    carried_.erase(carried_.lower_bound({deviceIndex, INT_MIN, INT_MIN}),
                   carried_.lower_bound({deviceIndex + 1, INT_MIN, INT_MIN}));
}

// A panel that comes back holds nothing: its pages, made anew or kept
// since, send it what they show once they all have it (one of them sends
// what all of them sent, in the order sent).
void AXODialogMgr::resendOutputsTo(int deviceIndex) {
    for (const auto& page : pages_) {
        if (page->hasDevice(deviceIndex) && page->resendOutputs(deviceIndex)) return;
    }
}

void AXODialogMgr::deviceReported(int deviceIndex) {
    forgetCarried(deviceIndex);
    for (const auto& page : pages_) {
        if (page->hasDevice(deviceIndex)) page->deviceReported();
    }
}

int AXODialogMgr::removeDevice(int deviceIndex) {
    forgetCarried(deviceIndex);
    std::erase_if(queuedDevices_, [&](const QueuedDevice& each) { return each.deviceIndex == deviceIndex; });
    std::erase_if(awaitingBoxes_, [&](const DeviceOfPages& each) { return each.deviceIndex == deviceIndex; });
    bool removedPage = false;
    std::vector<CAXODialog*> emptied;
    for (const auto& page : pages_) {
        if (page->deviceIndices().empty()) continue;  // the joystick and console pages
        if (page->removeDeviceIndex(deviceIndex) && page->deviceIndices().empty()) emptied.push_back(page.get());
    }
    for (CAXODialog* page : emptied) {
        parkPage(page);
        removedPage = true;
    }
    if (joystickPage_ && joystickPage_->removeJoystickDevice(deviceIndex) <= 0) deletePage(joystickPage_);
    if (consolePage_ && pages_.size() == 1) deletePage(consolePage_);
    return removedPage ? 0 : -1;
}

// ---- broadcasts

template <class Operation>
void AXODialogMgr::broadcast(Operation operation) {
    if (mainDialog_) operation(*mainDialog_);
    for (const auto& page : pages_) operation(*page);
}

template <class Operation>
void AXODialogMgr::broadcastPolled(int controlId, Operation operation) {
    if (pollScope_.empty()) {
        broadcast(operation);
        return;
    }
    if (mainDialog_) operation(*mainDialog_);
    for (const auto& page : pages_) {
        if (!page->hasControl(controlId) || page->paintsItself(controlId)) continue;
        if (std::any_of(pollScope_.begin(), pollScope_.end(),
                        [&](PolledInput input) { return pageMayCarry(*page, input); }))
            operation(*page);
    }
}

void AXODialogMgr::scopePaints(std::span<const PolledInput> inputs) { pollScope_.assign(inputs.begin(), inputs.end()); }

int AXODialogMgr::lowestSelectorOn(int deviceIndex, ShownItem item) const {
    const auto key = std::make_tuple(deviceIndex, int{item.itemClass}, int{item.item});
    auto found = carried_.find(key);
    if (found != carried_.end()) return found->second;
    // The library empties a slot when its panel leaves, some ticks before
    // the removal is taken; a question about the empty slot would only
    // fill its log.
    if (library_.GetPid(deviceIndex) == -1) return -1;
    const int selector = library_.selectorOnDevice(deviceIndex, item.itemClass, item.item);
    carried_.emplace(key, selector);
    return selector;
}

bool AXODialogMgr::deviceCarries(int deviceIndex, ShownItem item) const {
    return lowestSelectorOn(deviceIndex, item) >= 0;
}

// A polled input is read on one selector: a device whose lowest selector for
// the item lies above it cannot carry it there (another panel's switch of the
// same item on another selector). The library names only the lowest, so a
// device that carries the item on a lower one may carry it here as well.
bool AXODialogMgr::pageMayCarry(const CAXODialog& page, PolledInput input) const {
    return std::any_of(page.deviceIndices().begin(), page.deviceIndices().end(), [&](int index) {
        const int lowest = lowestSelectorOn(index, {input.itemClass, input.item});
        return lowest >= 0 && lowest <= input.selector;
    });
}

bool AXODialogMgr::pageCarries(const CAXODialog& page, ShownItem item) const {
    return std::any_of(page.deviceIndices().begin(), page.deviceIndices().end(),
                       [&](int index) { return deviceCarries(index, item); });
}

std::set<int> AXODialogMgr::lowestSelectorsOf(std::span<const int> devices, ShownItem item) const {
    std::set<int> lowest;
    for (int index : devices) {
        if (const int selector = lowestSelectorOn(index, item); selector >= 0) lowest.insert(selector);
    }
    return lowest;
}

std::vector<int> AXODialogMgr::selectorsOnPage(const CAXODialog& page, ShownItem item,
                                               std::span<const int> selectors) const {
    const std::set<int> own = lowestSelectorsOf(page.deviceIndices(), item);
    std::vector<int> carried;
    std::copy_if(selectors.begin(), selectors.end(), std::back_inserter(carried), [&](int selector) {
        return own.contains(selector) || (!own.empty() && *own.begin() < selector);
    });
    return carried;
}

std::vector<int> AXODialogMgr::selectorsOwnedByPage(const CAXODialog& page, ShownItem item,
                                                    std::span<const int> selectors) const {
    std::vector<int> owned = selectorsOnPage(page, item, selectors);
    const std::set<int> own = lowestSelectorsOf(page.deviceIndices(), item);
    if (std::all_of(owned.begin(), owned.end(), [&](int selector) { return own.contains(selector); })) return owned;
    std::vector<int> others;
    for (const auto& held : pages_) {
        for (int index : held->deviceIndices()) {
            if (!page.hasDevice(index)) others.push_back(index);
        }
    }
    const std::set<int> otherLowest = lowestSelectorsOf(others, item);
    std::erase_if(owned, [&](int selector) { return !own.contains(selector) && otherLowest.contains(selector); });
    return owned;
}

AXODialogMgr::OutputCarriers AXODialogMgr::outputCarriers(const CAXODialog& page, ShownItem item,
                                                          int selector) const {
    const auto carriesThere = [&](int index) {
        const int lowest = lowestSelectorOn(index, item);
        return lowest >= 0 && lowest <= selector;
    };
    OutputCarriers carriers;
    std::copy_if(page.deviceIndices().begin(), page.deviceIndices().end(), std::back_inserter(carriers.onPage),
                 carriesThere);
    carriers.elsewhere = std::any_of(pages_.begin(), pages_.end(), [&](const auto& other) {
        return std::any_of(other->deviceIndices().begin(), other->deviceIndices().end(),
                           [&](int index) { return !page.hasDevice(index) && carriesThere(index); });
    });
    return carriers;
}

// An input's state comes from the panel that carries it: a page none of
// whose devices carries the input would show another panel's. An output
// shows what the test GUI commanded, which a page naming it may show.
bool AXODialogMgr::namedItemShows(const CAXODialog& page, int id, ShownItem item) const {
    const std::vector<ShownItem>* named = page.itemsShownAt(id);
    if (!named || std::find(named->begin(), named->end(), item) == named->end()) return false;
    return !isInputClass(item.itemClass) || pageCarries(page, item);
}

// Control ids are program-wide, and pages of different panels use one id
// for different items: where the page names the items a control stands for,
// a view shows those of its items there, with the inputs of the page's
// devices beside them (a key and its named lamp are one view); elsewhere the
// items the page's devices carry (inputs and the outputs they announced
// alike). A control the page paints itself takes no view.
std::vector<ShownItem> AXODialogMgr::itemsShownOn(const CAXODialog& page, const GuiControlView& view) const {
    std::vector<ShownItem> shown;
    const int id = view.controlId();
    if (page.paintsItself(id)) return shown;
    const std::vector<ShownItem>& items = view.shownItems();
    if (!page.itemsShownAt(id)) {
        std::copy_if(items.begin(), items.end(), std::back_inserter(shown),
                     [&](ShownItem item) { return pageCarries(page, item); });
        return shown;
    }
    std::copy_if(items.begin(), items.end(), std::back_inserter(shown),
                 [&](ShownItem item) { return namedItemShows(page, id, item); });
    if (shown.empty()) return shown;
    std::copy_if(items.begin(), items.end(), std::back_inserter(shown), [&](ShownItem item) {
        return isInputClass(item.itemClass) && std::find(shown.begin(), shown.end(), item) == shown.end() &&
               pageCarries(page, item);
    });
    return shown;
}

bool AXODialogMgr::viewLandsOn(const CAXODialog& page, const GuiControlView& view) const {
    return !itemsShownOn(page, view).empty();
}

bool AXODialogMgr::paintLandsOn(const CAXODialog& page, const GuiControlView& view, ShownItem changed) const {
    const std::vector<ShownItem> shown = itemsShownOn(page, view);
    return std::find(shown.begin(), shown.end(), changed) != shown.end();
}

// A page shows the tables of the items it shows: a key another panel
// carries never lights the lamp of this page's panel, nor the reverse.
std::optional<GuiControlView::Sides> AXODialogMgr::sidesShownOn(const CAXODialog& page,
                                                                const GuiControlView& view) const {
    const std::vector<ShownItem> shown = itemsShownOn(page, view);
    if (shown.empty()) return std::nullopt;
    if (shown.size() == view.shownItems().size()) return GuiControlView::Sides{};
    const auto input = [](ShownItem item) { return isInputClass(item.itemClass); };
    return GuiControlView::Sides{std::any_of(shown.begin(), shown.end(), input),
                                 !std::all_of(shown.begin(), shown.end(), input)};
}

void AXODialogMgr::paintView(const GuiControlView& view) {
    const int id = view.controlId();
    const auto paint = [&](CAXODialog& window, GuiControlView::Sides sides, std::optional<int> ownEntry) {
        const auto entry = ownEntry ? view.shownEntry(sides, *ownEntry) : view.shownEntry(sides);
        if (entry) window.setControlColorText(id, entry->colour, *entry->text);
    };
    if (mainDialog_) paint(*mainDialog_, {}, std::nullopt);
    for (const auto& page : pages_) {
        if (!page->hasControl(id)) continue;
        // A page that keeps its own state of the view's item shows that.
        if (const auto sides = sidesShownOn(*page, view)) paint(*page, *sides, page->ownOutputEntry(view));
    }
}

void AXODialogMgr::paintForItem(ShownItem item, int id, gui::ColourRef colour, std::string_view text,
                                const CAXODialog* from) {
    for (const auto& page : pages_) {
        if (page.get() != from && namedItemShows(*page, id, item)) page->setControlColorText(id, colour, text);
    }
}

void AXODialogMgr::forPagesCarrying(ShownItem item, const std::function<void(CAXODialog&)>& operation) {
    for (const auto& page : pages_) {
        if (pageCarries(*page, item)) operation(*page);
    }
}

void AXODialogMgr::enableControl(int id) {
    broadcast([&](CAXODialog& d) { d.enableControl(id); });
}
void AXODialogMgr::disableControl(int id) {
    broadcast([&](CAXODialog& d) { d.disableControl(id); });
}
void AXODialogMgr::setSliderRangeMin(int id, int minimum) {
    SliderRange& range = sliderRanges_[id];
    range.minimum = minimum;
    broadcast([&](CAXODialog& d) { d.controls().setSliderRange(id, range.minimum, range.maximum); });
}
void AXODialogMgr::setSliderRangeMax(int id, int maximum) {
    SliderRange& range = sliderRanges_[id];
    range.maximum = maximum;
    broadcast([&](CAXODialog& d) { d.controls().setSliderRange(id, range.minimum, range.maximum); });
}
void AXODialogMgr::setSliderTicFreq(int id, int frequency) {
    broadcast([&](CAXODialog& d) { d.controls().setSliderTickFrequency(id, frequency); });
}
void AXODialogMgr::setSliderPos(int id, int position) {
    broadcast([&](CAXODialog& d) { d.controls().setSliderPosition(id, position); });
}
void AXODialogMgr::setProgressBkColor(int id, gui::ColourRef colour) {
    broadcast([&](CAXODialog& d) { d.setProgressBkColor(id, colour); });
}
void AXODialogMgr::setProgressBarColor(int id, gui::ColourRef colour, int first, int last) {
    broadcastPolled(id, [&](CAXODialog& d) { d.setProgressBarColor(id, colour, first, last); });
}
void AXODialogMgr::setProgressPos(int id, int position) {
    broadcastPolled(id, [&](CAXODialog& d) { d.setProgressPos(id, position); });
}
// The fill keeps the control's text (its first 100 characters).
void AXODialogMgr::setControlColor(int id, gui::ColourRef colour) {
    broadcast([&](CAXODialog& d) {
        if (!d.hasControl(id)) return;
        d.setControlColorText(id, colour, d.controls().text(id).substr(0, kEditTextLimit));
    });
}
void AXODialogMgr::setControlColorText(int id, gui::ColourRef colour, std::string_view text) {
    broadcast([&](CAXODialog& d) { d.setControlColorText(id, colour, text); });
}
void AXODialogMgr::setControlColorText(int id, gui::ColourRef colour, const char* text) {
    const std::string_view caption(text ? text : "");
    broadcastPolled(id, [&](CAXODialog& d) { d.setControlColorText(id, colour, caption); });
}
// The last window that has the control decides.
void AXODialogMgr::getEditLine(int id, std::string& buffer, int size) {
    broadcast([&](CAXODialog& d) { d.getEditLine(id, buffer, size); });
}
void AXODialogMgr::setControlText(int id, std::string_view text) {
    broadcast([&](CAXODialog& d) { d.setControlText(id, text); });
}
void AXODialogMgr::setControlText(int id, const char* text) {
    const std::string_view caption(text ? text : "");
    broadcastPolled(id, [&](CAXODialog& d) { d.setControlText(id, caption); });
}

void AXODialogMgr::reportError(const std::string& text, std::string_view caption) {
    logger_.logf("%.*s: %s", static_cast<int>(caption.size()), caption.data(), text.c_str());
    setControlText(kStatusLineId, text);
}

// The status line names the device by its model, so a user need not look
// up the hexadecimal ids.
void AXODialogMgr::reportPageError(const std::string& text, int deviceIndex) {
    reportError(text);
    const int productId = library_.GetPid(deviceIndex);
    if (productId < 0) return;
    setControlText(kStatusLineId,
                   text + " (" + deviceModelNameWithId(static_cast<std::uint16_t>(productId)) + " gets no such page)");
}

}  // namespace axo::testgui
