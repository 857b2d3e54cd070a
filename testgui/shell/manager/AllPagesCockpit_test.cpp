// The demo cockpit's all-pages panels (AXO_DEMO=all) checked against the
// test GUI: each panel gets pages, together with the cockpit's own panels
// they bring every page the device-to-pages table can give, and each panel
// carries the items the binding table paints on its pages (where a page
// names the items a control stands for, only those: another panel's item
// bound to the same id is not this panel's) and every item its pages'
// command rows and gauges address when their controls are clicked and they
// refresh, and the few others listed below with their reasons. The last list
// is data of the demo cockpit, written from here:
//
//   AXO_HID=emulated AXO_WRITE_ALL_PAGES_ITEMS=$PWD/democockpit/AllPagesBoundItems.inc
//   build/testgui/shell/testgui_shell_tests --gtest_filter='AllPagesCockpit.*'
//
// (all on one line).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <tuple>

#include "democockpit/AllPagesPanels.h"
#include "democockpit/DemoCockpit.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/poll/PolledInputs.h"
#include "testgui/shell/manager/PageFactory.h"
#include "testgui/shell/testsupport/WalkVormel.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {
namespace {

using demo::AllPagesPanelRow;
using BoundKey = std::tuple<int, int, int, int>;  // row, item class, selector, item

// The items whose selector decides a device's pages: a panel carries them
// only where its row says so, whatever its pages bind.
const std::set<std::pair<int, int>> kDecidingItems = {{2, 115}, {2, 206}, {2, 12}, {3, 47}, {3, 5}};

// Items a panel carries beyond those its pages show and drive, each with
// its reason.
struct KnownExtraItem {
    int productId;
    int itemClass;
    int selector;
    int item;
    const char* reason;
};
constexpr const char* kOutsideAirEncoder =
    "the outside-air page holds the encoder's bound control id as a preset button of its own, so the "
    "encoder stands in a box of its own there, which the library's cockpit tries";
const KnownExtraItem kKnownExtraItems[] = {
    {0xD066, CLASS_ENCODER, 0, 78, kOutsideAirEncoder},
    {0xD066, CLASS_ENCODER, 1, 78, kOutsideAirEncoder},
};

std::set<BoundKey> knownExtraItems(std::span<const AllPagesPanelRow> rows) {
    std::set<BoundKey> items;
    for (const KnownExtraItem& extra : kKnownExtraItems) {
        for (std::size_t index = 0; index < rows.size(); ++index) {
            if (rows[index].productId == extra.productId)
                items.insert({static_cast<int>(index), extra.itemClass, extra.selector, extra.item});
        }
    }
    return items;
}

// The nose, left and right gear lamps, which show the gear word.
constexpr int kGearLampControls[] = {1067, 1083, 1084};

// The walked device, noting every item a page addresses by class, selector
// and item: its queries, commands and gauge limits.
class UsedItemsVormel : public WalkVormel {
public:
    std::set<std::tuple<int, int, int>> used;  // item class, selector, item
    // While walking a page's commands every item is supported and every
    // breaker and output carried, so that the commands guarded by a query or
    // sent to the page's own panels go out (and their boxes take clicks);
    // while pages are given, none.
    bool walking = false;
    int GetSelectorForItem(int index, std::uint8_t itemClass, std::uint16_t item) override {
        if (walking && itemClass == CLASS_CIRCUIT_BREAKER) return 0;
        return WalkVormel::GetSelectorForItem(index, itemClass, item);
    }
    int GetSelectorForOutput(int index, std::uint8_t itemClass, std::uint16_t item) override {
        if (walking && !isInputClass(itemClass)) return 0;
        return WalkVormel::GetSelectorForOutput(index, itemClass, item);
    }

    int IsIndicatorSupported(std::uint8_t s, std::uint16_t i) override { return note(CLASS_INDICATOR, s, i); }
    int IsAnnunciatorSupported(std::uint8_t s, std::uint16_t i) override { return note(CLASS_ANNUNCIATOR, s, i); }
    int IsIlluminatorSupported(std::uint8_t s, std::uint16_t i) override { return note(CLASS_ILLUMINATOR, s, i); }
    int IsActuatorSupported(std::uint8_t s, std::uint16_t i) override { return note(CLASS_ACTUATOR, s, i); }
    int IsDigitalDisplaySupported(std::uint8_t s, std::uint16_t i) override {
        return note(CLASS_DIGITAL_DISPLAY, s, i);
    }
    int IsAnalogDisplaySupported(std::uint8_t s, std::uint16_t i) override { return note(CLASS_ANALOG_DISPLAY, s, i); }
    int SetIndicator(std::uint8_t s, std::uint16_t i, std::uint8_t v) override {
        note(CLASS_INDICATOR, s, i);
        return WalkVormel::SetIndicator(s, i, v);
    }
    int TurnOnIndicator(std::uint8_t s, std::uint16_t i) override {
        note(CLASS_INDICATOR, s, i);
        return WalkVormel::TurnOnIndicator(s, i);
    }
    int TurnOffIndicator(std::uint8_t s, std::uint16_t i) override {
        note(CLASS_INDICATOR, s, i);
        return WalkVormel::TurnOffIndicator(s, i);
    }
    int TurnOnAnnunciator(std::uint8_t s, std::uint16_t i) override {
        note(CLASS_ANNUNCIATOR, s, i);
        return WalkVormel::TurnOnAnnunciator(s, i);
    }
    int TurnOffAnnunciator(std::uint8_t s, std::uint16_t i) override {
        note(CLASS_ANNUNCIATOR, s, i);
        return WalkVormel::TurnOffAnnunciator(s, i);
    }
    int SetIlluminator(std::uint8_t s, std::uint16_t i, std::uint8_t v) override {
        note(CLASS_ILLUMINATOR, s, i);
        return WalkVormel::SetIlluminator(s, i, v);
    }
    int SetActuator(std::uint8_t s, std::uint16_t i, int v) override {
        note(CLASS_ACTUATOR, s, i);
        return WalkVormel::SetActuator(s, i, v);
    }
    int TripCircuitBreaker(std::uint8_t s, std::uint16_t i) override {
        note(CLASS_CIRCUIT_BREAKER, s, i);
        return WalkVormel::TripCircuitBreaker(s, i);
    }
    int ClearCircuitBreaker(std::uint8_t s, std::uint16_t i) override {
        note(CLASS_CIRCUIT_BREAKER, s, i);
        return WalkVormel::ClearCircuitBreaker(s, i);
    }
    int EncodeDigitalDisplay(std::uint8_t s, std::uint16_t i, int v, int d, int p, std::uint8_t f) override {
        note(CLASS_DIGITAL_DISPLAY, s, i);
        return WalkVormel::EncodeDigitalDisplay(s, i, v, d, p, f);
    }
    int EncodeDigitalDisplayString(std::uint8_t s, std::uint16_t i, const char* t, int p, std::uint8_t f) override {
        note(CLASS_DIGITAL_DISPLAY, s, i);
        return WalkVormel::EncodeDigitalDisplayString(s, i, t, p, f);
    }
    int SetAnalogDisplay(std::uint8_t s, std::uint16_t i, int permille) override {
        note(CLASS_ANALOG_DISPLAY, s, i);
        return WalkVormel::SetAnalogDisplay(s, i, permille);
    }
    int SetAnalogDisplaySegment(std::uint8_t s, std::uint16_t i, int segment, int raw) override {
        note(CLASS_ANALOG_DISPLAY, s, i);
        return WalkVormel::SetAnalogDisplaySegment(s, i, segment, raw);
    }
    int GetAnalogDisplayLimits(std::uint8_t s, std::uint16_t i, int* minimums, int* maximums, int capacity) override {
        note(CLASS_ANALOG_DISPLAY, s, i);
        return WalkVormel::GetAnalogDisplayLimits(s, i, minimums, maximums, capacity);
    }

    // The gear and marker-beacon words go to items of the library's own
    // choosing. Every page's refresh sends the gear word; it is a page's own
    // only where the page shows the gear lamps (see usedItemsOf).
    bool gearSent = false;
    int SetLandingGearIndicators(std::uint16_t leg1, std::uint16_t leg2, std::uint16_t leg3) override {
        if (walking) gearSent = true;
        return WalkVormel::SetLandingGearIndicators(leg1, leg2, leg3);
    }
    int SetMarkerBeaconIndicators(std::uint8_t value) override {
        note(CLASS_INDICATOR, 0, INDICATOR_MARKER_BEACON_STATUS);
        return WalkVormel::SetMarkerBeaconIndicators(value);
    }

    // A raw output command (the outside-air presets) starts with the
    // output's class, selector and item.
    int SetHidCommand(int deviceIndex, const std::uint8_t* command) override {
        if (command[0] >= CLASS_ANNUNCIATOR && command[0] <= CLASS_DIGITAL_DISPLAY)
            note(command[0], command[1], static_cast<std::uint16_t>(command[2] | command[3] << 8));
        return WalkVormel::SetHidCommand(deviceIndex, command);
    }

private:
    int note(int itemClass, std::uint8_t selector, std::uint16_t item) {
        used.insert({itemClass, selector, item});
        return walking ? 1 : 0;
    }
};

class AllPagesCockpit : public DevicePageTest {
protected:
    ~AllPagesCockpit() override { closeDialog(); }

    void closeDialog() {
        if (dialog) dialog->OnCancel();
        dialog.reset();
    }

    // The pages a panel of this product, selector, items, layout and slave
    // units gets, as the program would give them.
    std::vector<const CAXODialog*> pagesOf(int productId, int deviceSelector, int layout,
                                           const std::set<std::tuple<int, int, int>>& carried,
                                           const std::vector<int>& slaveKinds) {
        closeDialog();
        device = std::make_unique<UsedItemsVormel>();
        device->deviceSelector = deviceSelector;
        device->slaveKinds = slaveKinds;
        for (const auto& [itemClass, item, selector] : carried) device->carry(itemClass, item, selector);
        dialog = std::make_unique<CMainAXODlg>(toolkit, *device, model, ProgramFiles{version::ownExecutable(), {}});
        dialog->pageServices().pause = [](std::chrono::milliseconds) {};
        if (!dialog->start() || !awaitStartPages(*dialog)) return {};
        const int index = device->plug(productId);
        manager().addDialogsForDevice(index, layout);
        return devicePagesOf(manager(), index);
    }

    std::vector<const CAXODialog*> pagesOfRow(const AllPagesPanelRow& row, const std::set<BoundKey>& bound,
                                              std::size_t index) {
        std::set<std::tuple<int, int, int>> carried;
        for (const auto& decides : row.selectorItems) carried.insert({decides.itemClass, decides.item, decides.selector});
        for (const auto& [boundRow, itemClass, selector, item] : bound) {
            if (boundRow == static_cast<int>(index)) carried.insert({itemClass, item, selector});
        }
        return pagesOf(row.productId, row.deviceSelector, row.layout.value_or(0), carried,
                       {row.slaveKinds.begin(), row.slaveKinds.end()});
    }

    // The items the binding table paints on the controls of these pages:
    // where a page names the items a control stands for, only those, and
    // none on a control the page paints itself.
    static std::set<BoundKey> boundItemsOf(int row, const std::vector<const CAXODialog*>& pages) {
        std::set<BoundKey> items;
        auto add = [&](const BindingRow& binding, const ItemBinding& item) {
            const int itemClass = itemClassOf(item.kind);
            if (kDecidingItems.contains({itemClass, item.itemId})) return;
            if (binding.selectors.count == 0) items.insert({row, itemClass, 0, item.itemId});
            for (std::uint8_t s = 0; s < binding.selectors.count; ++s)
                items.insert({row, itemClass, binding.selectors.values[s], item.itemId});
        };
        for (const CAXODialog* page : pages) {
            for (const gui::ControlSpec& control : page->resource().controls) {
                if (control.id <= 0 || page->paintsItself(control.id)) continue;
                if (page->findProgressEntry(control.id)) addPolledBars(row, control.id, items);
                const std::vector<ShownItem>* named = page->itemsShownAt(control.id);
                for (const BindingRow& binding : bindingTable()) {
                    bool shown = false;
                    for (std::uint8_t at = 0; at < binding.viewCount; ++at) shown |= binding.views[at].controlId == control.id;
                    if (!shown || !holdsKeyAndLamp(*page, binding)) continue;
                    for (std::uint8_t at = 0; at < binding.itemCount; ++at) {
                        const ItemBinding& item = binding.items[at];
                        const ShownItem key{static_cast<std::uint8_t>(itemClassOf(item.kind)), item.itemId};
                        if (!named || std::find(named->begin(), named->end(), key) != named->end()) add(binding, item);
                    }
                }
            }
        }
        return items;
    }

    // A key with its lamp stands on a page as both: where a page holds only
    // one of the two ids, that control is another panel's (the King Air
    // lollypop's key id is the Hobbs page's HOBBS key).
    static bool holdsKeyAndLamp(const CAXODialog& page, const BindingRow& binding) {
        if (binding.form != RowForm::pairedLamp) return true;
        for (std::uint8_t at = 0; at < binding.viewCount; ++at) {
            if (!page.hasControl(binding.views[at].controlId)) return false;
        }
        return true;
    }

    // An axis the input poll draws as a bar on a bar the page keeps as its
    // own (the pitch-and-roll page's bars are filled only so).
    static void addPolledBars(int row, int controlId, std::set<BoundKey>& items) {
        for (const auto& [input, controls] : polledInputControls()) {
            const bool bar = std::any_of(controls.begin(), controls.end(), [&](const PolledControl& control) {
                return control.controlId == controlId && control.kind == gui::ControlKind::Progress;
            });
            if (bar && !kDecidingItems.contains({input.itemClass, input.item}))
                items.insert({row, input.itemClass, input.selector, input.item});
        }
    }

    // The items the pages address when they refresh from their devices
    // (gauges read their limits) and a user clicks each of their controls
    // and lets go of each slider: what their command rows and own handlers
    // (the gauges' "Set Value") send, in either state of a toggle.
    std::set<BoundKey> usedItemsOf(int row, const std::vector<const CAXODialog*>& pages) {
        device->used.clear();
        device->gearSent = false;
        device->walking = true;
        for (const CAXODialog* shown : pages) {
            for (int index : shown->deviceIndices()) manager().deviceReported(index);  // what it carries now
        }
        for (const CAXODialog* shown : pages) {
            lightEveryLamp();
            CAXODialog& page = mutablePage(shown);
            page.refreshFromDevices();
            gui::RecordingWindow* window = toolkit.windowOf(page.getDialogId());
            if (!window) continue;
            for (const gui::ControlSpec& control : page.resource().controls) {
                if (control.id <= 0) continue;
                const bool slider =
                    control.kind == gui::ControlKind::Slider || control.kind == gui::ControlKind::VerticalSlider;
                // Twice: a toggle sends for both of its states, whichever it starts in.
                for (int click = 0; click < 2; ++click)
                    window->fire(control.id, slider ? gui::ControlEvent::SliderReleased : gui::ControlEvent::Clicked);
            }
        }
        device->walking = false;
        if (device->gearSent && showsGearLamps(pages)) {
            for (std::uint8_t selector : {0, 1})
                device->used.insert({CLASS_INDICATOR, selector, INDICATOR_LANDING_GEAR_STATUS});
        }
        std::set<BoundKey> items;
        for (const auto& [itemClass, selector, item] : device->used) {
            if (!kDecidingItems.contains({itemClass, item})) items.insert({row, itemClass, selector, item});
        }
        return items;
    }
    static bool showsGearLamps(const std::vector<const CAXODialog*>& pages) {
        return std::any_of(pages.begin(), pages.end(), [](const CAXODialog* page) {
            const auto& controls = page->resource().controls;
            return std::any_of(controls.begin(), controls.end(), [](const gui::ControlSpec& control) {
                return std::find(std::begin(kGearLampControls), std::end(kGearLampControls), control.id) !=
                       std::end(kGearLampControls);
            });
        });
    }
    // Every lamp of the program lit, as a user may have left them, before a
    // page is walked: what its keys send then does not depend on what ran
    // before (a reset key sends for each lamp it puts out).
    void lightEveryLamp() {
        const auto usedSoFar = device->used;
#define AXO_LIGHT_LAMP(object, id) object.setLastState(*device);
        AXO_INDICATOR_ITEMS(AXO_LIGHT_LAMP)
#undef AXO_LIGHT_LAMP
        device->used = usedSoFar;
    }
    CAXODialog& mutablePage(const CAXODialog* shown) {
        for (const auto& page : manager().pages()) {
            if (page.get() == shown) return *page;
        }
        throw std::logic_error("a page the manager does not hold");
    }

    static void write(const char* path, const std::set<BoundKey>& items) {
        std::ofstream out(path);
        out << "// Written by the test GUI's check of the all-pages panels\n"
               "// (testgui/shell/manager/AllPagesCockpit_test.cpp): the items the binding\n"
               "// table paints on each row's pages (only those a page names at a control\n"
               "// where it names any) and the items their command rows and gauges\n"
               "// address, as {row, item class, selector, item}.\n";
        for (const auto& [row, itemClass, selector, item] : items)
            out << "{" << row << ", " << itemClass << ", " << selector << ", " << item << "},\n";
    }

    std::unique_ptr<UsedItemsVormel> device;
};

TEST_F(AllPagesCockpit, ThePanelsBringEveryPageAndCarryTheItemsItsPagesShowAndDrive) {
    std::set<int> shown;
    for (const demo::DemoPanelRow& own : demo::demoPanelRows()) {
        for (const CAXODialog* page : pagesOf(own.productId, 0, 0, {}, {})) shown.insert(page->getDialogId());
    }
    std::set<BoundKey> expected;
    const auto rows = demo::allPagesPanelRows();
    std::vector<std::vector<int>> pagesByRow(rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const std::vector<const CAXODialog*> pages = pagesOfRow(rows[index], {}, index);
        EXPECT_FALSE(pages.empty()) << "row " << index << " gets no page";
        for (const CAXODialog* page : pages) {
            shown.insert(page->getDialogId());
            pagesByRow[index].push_back(page->getDialogId());
        }
        expected.merge(boundItemsOf(static_cast<int>(index), pages));
        expected.merge(usedItemsOf(static_cast<int>(index), pages));
    }
    expected.merge(knownExtraItems(rows));
    std::set<BoundKey> carried;
    for (const demo::BoundPanelItem& item : demo::allPagesBoundItems())
        carried.insert({item.row, item.itemClass, item.selector, item.item});
    if (const char* path = std::getenv("AXO_WRITE_ALL_PAGES_ITEMS")) write(path, expected);
    EXPECT_EQ(carried, expected) << "the demo cockpit's list is out of date: write it anew (see the top of this file)";

    // The items they carry leave every panel with the pages of its branch.
    for (std::size_t index = 0; index < rows.size(); ++index) {
        std::vector<int> withItems;
        for (const CAXODialog* page : pagesOfRow(rows[index], carried, index)) withItems.push_back(page->getDialogId());
        EXPECT_EQ(withItems, pagesByRow[index]) << "row " << index;
    }

    // Every dialog the table can give and a page class makes.
    std::set<int> makeable;
    for (const DevicePageRow& row : devicePageRows()) {
        if (row.action != PageAction::AvionicsGroup && makeDevicePage(row.dialogId, dialog->pageServices()))
            makeable.insert(row.dialogId);
    }
    for (const DevicePageRow& row : avionicsGroupRows()) makeable.insert(row.dialogId);
    for (int dialogId : makeable) EXPECT_TRUE(shown.contains(dialogId)) << "no panel brings page " << dialogId;
}

}  // namespace
}  // namespace axo::testgui
