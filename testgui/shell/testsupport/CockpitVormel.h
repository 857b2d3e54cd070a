/*
 * Builds panel records from the demo cockpit's tables and lets a scripted library answer the
 * program's queries from them. ownPanels() and allPagesPanels() fill the records through carry();
 * plugPanel() gets a slot for each and files the record under it, where the overrides look it up
 * by the index they are given. DemoCockpitTest plugs the panels first and only then starts the
 * main dialog on them.
 */
#pragma once
// For the tests on the demo cockpit: a scripted device per panel of the
// cockpit (its own panels and one group of the all-pages panels of
// AXO_DEMO), each carrying its panel's items.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "democockpit/AllPagesPanels.h"
#include "democockpit/DemoCockpit.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/testsupport/DevicePageFixture.h"
#include "testgui/shell/testsupport/ShellFixture.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {

// Answers about a slot's layout, selectors and slaves come from the Panel filed under that slot. A
// slot without one gives -300, -1 or a count of 0, depending on the query.
class CockpitVormel : public PageVormel {
public:
    struct Panel {
        int productId = 0;
        int deviceSelector = 0;
        std::optional<int> layout;  // the layout its report carries
        std::vector<int> slaveKinds;
        std::map<std::pair<int, int>, int> selectors;  // class, item -> the lowest selector
        std::set<ShownItem> items;                     // inputs and announced outputs
        std::vector<demo::PanelItem> placedBreakers;   // those the panel reports at a row and column
    };
    // Returns the slot that the base class gave the product; panelOf() finds the panel under that
    // number from then on.
    int plugPanel(Panel panel) {
        const int slot = plug(panel.productId);
        for (const demo::PanelItem& breaker : panel.placedBreakers)
            setBreaker(breaker.selector, breaker.item, static_cast<std::uint8_t>(breaker.value), breaker.row,
                       breaker.column);
        // Moved last, since the loop above still reads the panel's breakers.
        panels_[slot] = std::move(panel);
        return slot;
    }
    // A panel that comes while the program runs: plugged in when the
    // program opens it after its arrival.
    void queuePanelArrival(Panel panel) {
        const int productId = panel.productId;
        // Stored before the arrival is queued, so that the panel is there when the program opens
        // the product.
        arriving_.push_back(std::move(panel));
        queueArrival(productId);
    }
    // Plugs in the first waiting panel of that product, so two panels of one product come in the
    // order they were queued. Here only the product id is compared; a product with no waiting
    // panel goes to the base class with all its arguments.
    int AddVidDeviceInstance(int vendor, int productId, int instance) override {
        const auto found = std::find_if(arriving_.begin(), arriving_.end(),
                                        [&](const Panel& panel) { return panel.productId == productId; });
        if (found == arriving_.end()) return PageVormel::AddVidDeviceInstance(vendor, productId, instance);
        // Moved out before the erase, which destroys the element that found points to.
        Panel panel = std::move(*found);
        arriving_.erase(found);
        return plugPanel(std::move(panel));
    }
    // Null for a slot without a panel. Plugging panels into other slots leaves the pointer valid,
    // since map entries do not move.
    const Panel* panelOf(int slot) const {
        auto found = panels_.find(slot);
        return found == panels_.end() ? nullptr : &found->second;
    }

    int GetFullReportFromDevice(int) override { return 0; }
    // A panel without a layout answers just like an empty slot.
    int GetLayoutOfDevice(int index) override {
        const Panel* panel = panelOf(index);
        return panel && panel->layout ? *panel->layout : -300;
    }
    int GetDeviceSelector(int index) override { return panelOf(index) ? panelOf(index)->deviceSelector : -1; }
    // Inputs and outputs are asked for separately: an output class gets -1 here even when the
    // panel carries the item, and GetSelectorForOutput() does the reverse.
    int GetSelectorForItem(int index, std::uint8_t itemClass, std::uint16_t item) override {
        return isInputClass(itemClass) ? selectorOf(index, itemClass, item) : -1;
    }
    int GetSelectorForOutput(int index, std::uint8_t itemClass, std::uint16_t item) override {
        return isInputClass(itemClass) ? -1 : selectorOf(index, itemClass, item);
    }
    // Gives the lowest selector that carry() noted for the item, or -1 when the slot has no panel
    // or the panel lacks the item.
    int selectorOf(int index, std::uint8_t itemClass, std::uint16_t item) const {
        const Panel* panel = panelOf(index);
        if (!panel) return -1;
        auto found = panel->selectors.find({itemClass, item});
        return found == panel->selectors.end() ? -1 : found->second;
    }
    int GetSlaveCount(int index) override {
        return panelOf(index) ? static_cast<int>(panelOf(index)->slaveKinds.size()) : 0;
    }
    // Slaves count from 1, so slave 1 is entry 0 of slaveKinds, and numbers outside 1 to the count
    // give -1 with the record untouched. Only bytes 2 and 3 are written, the kind with its low
    // byte first: 0x0102 is stored as 02, 01. The record must therefore hold at least four bytes.
    int GetSlaveFwVersion(std::uint8_t* record, int index, int slave) override {
        const Panel* panel = panelOf(index);
        if (!panel || slave < 1 || slave > static_cast<int>(panel->slaveKinds.size())) return -1;
        const int kind = panel->slaveKinds[static_cast<std::size_t>(slave - 1)];
        record[2] = static_cast<std::uint8_t>(kind & 0xFF);
        record[3] = static_cast<std::uint8_t>(kind >> 8);
        return 0;
    }

private:
    std::map<int, Panel> panels_;
    std::vector<Panel> arriving_;
};

// Notes an item on the panel. An item that comes again keeps its lowest selector: 3, then 1, then
// 2 leaves 1.
inline void carry(CockpitVormel::Panel& panel, int itemClass, int selector, int item) {
    auto [at, added] = panel.selectors.try_emplace({itemClass, item}, selector);
    if (!added) at->second = std::min(at->second, selector);
    panel.items.insert({static_cast<std::uint8_t>(itemClass), static_cast<std::uint16_t>(item)});
}

// One panel for each row of the demo table, in its order; deviceSelector stays 0 and the layout
// empty.
inline std::vector<CockpitVormel::Panel> ownPanels() {
    std::vector<CockpitVormel::Panel> panels;
    for (const demo::DemoPanelRow& row : demo::demoPanelRows()) {
        CockpitVormel::Panel panel;
        panel.productId = row.productId;
        for (const demo::PanelItem& item : row.items) {
            carry(panel, item.itemClass, item.selector, item.item);
            // Breakers without a row above 0 are still carried as items, but not reported at a
            // place.
            if (item.itemClass == CLASS_CIRCUIT_BREAKER && item.row > 0) panel.placedBreakers.push_back(item);
        }
        for (const demo::PanelOutput& output : row.outputs) carry(panel, output.itemClass, 0, output.item);
        panels.push_back(std::move(panel));
    }
    return panels;
}

// What the cockpit's own panels leave of the test GUI's device slots.
inline std::size_t allPagesRoom() { return demo::DemoCockpit::kTestGuiDeviceSlots - demo::demoPanelRows().size(); }

// The group is picked with the room that the own panels leave, since openGroup() plugs both sets
// into one cockpit.
inline std::vector<CockpitVormel::Panel> allPagesPanels(int group) {
    const std::size_t room = allPagesRoom();
    const auto all = demo::allPagesPanelRows();
    std::vector<CockpitVormel::Panel> panels;
    for (const demo::AllPagesPanelRow& row : demo::allPagesRowsOfGroup(group, room)) {
        CockpitVormel::Panel panel;
        panel.productId = row.productId;
        panel.deviceSelector = row.deviceSelector;
        if (row.layout) panel.layout = *row.layout;
        panel.slaveKinds.assign(row.slaveKinds.begin(), row.slaveKinds.end());
        for (const demo::PanelItem& input : demo::allPagesPanelInputs(row))
            carry(panel, input.itemClass, input.selector, input.item);
        // Bound items name their row by its position in the whole table, so the position is taken
        // from the row's address: the fourth row gives 3. This needs the group's rows to be
        // elements of that same table, not copies.
        const auto index = static_cast<std::uint16_t>(&row - all.data());
        for (const demo::BoundPanelItem& bound : demo::allPagesBoundItems()) {
            // The inputs were carried above, so only the outputs are taken from the bound items.
            if (bound.row == index && !isInputClass(bound.itemClass))
                carry(panel, bound.itemClass, bound.selector, bound.item);
        }
        panel.placedBreakers = demo::allPagesGridBreakers(row);
        panels.push_back(std::move(panel));
    }
    return panels;
}

// The program on the demo cockpit: its own panels and one group of the
// all-pages panels (group 0: none).
class DemoCockpitTest : public ShellTest {
protected:
    // Ends the program here because dialog belongs to the base class and would otherwise outlive
    // the cockpit and model it was built on.
    ~DemoCockpitTest() override { stop(); }
    // Does nothing when no dialog is open, so it can be called before the first start and again at
    // the end.
    void stop() {
        if (dialog) dialog->OnCancel();
        dialog.reset();
    }
    // prepare: what the cockpit is set to before the program starts on it.
    void openGroup(int group, const std::function<void(CockpitVormel&)>& prepare = {}) {
        // The old dialog has to go before its cockpit is replaced below.
        stop();
        cockpit = std::make_unique<CockpitVormel>();
        for (auto& panel : ownPanels()) cockpit->plugPanel(std::move(panel));
        for (auto& panel : allPagesPanels(group)) cockpit->plugPanel(std::move(panel));
        if (prepare) prepare(*cockpit);
        dialog = std::make_unique<CMainAXODlg>(toolkit, *cockpit, model, ProgramFiles{version::ownExecutable(), {}});
        // A failed assertion leaves only this function, not the test that called it.
        ASSERT_TRUE(dialog->start());
        ASSERT_TRUE(awaitStartPages(*dialog));
    }

    std::unique_ptr<CockpitVormel> cockpit;
    OutputState outputs;
    ItemModelRoutines model{outputs};
};

}  // namespace axo::testgui
