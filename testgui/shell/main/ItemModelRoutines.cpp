/*
 * Passes the dialog's calls on to the item model's free output routines and to the input poll.
 * attach builds the output context and the poll, detach drops them, and whether they exist decides
 * if most calls do anything. The output state is held by reference and outlives both, so settings
 * written straight to it work without attach and survive detach. Calls that need another pass
 * report it through the passWanted_ callback.
 */
#include "testgui/shell/main/ItemModelRoutines.h"

#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/outputs/AnnunciatorPanels.h"
#include "testgui/model/outputs/GearLights.h"
#include "testgui/model/outputs/LeverNames.h"
#include "testgui/model/outputs/PowerLamps.h"
#include "testgui/model/outputs/ViewRefresh.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {

ItemModelRoutines::ItemModelRoutines(OutputState& state) : state_(state) {}

// Must come before bindItemsToControls. Attaching again replaces the poll, so values set in the
// old PollState, such as the jet master panel count, are not carried over.
void ItemModelRoutines::attach(AXODialogMgr& manager, VormelApi& library) {
    manager_ = &manager;
    context_.emplace(OutputContext{library, manager, state_});
    poll_ = std::make_unique<InputPoll>(library, manager, items_, encoderPause_);
}

// The global views outlive the dialog: they drop its manager with it, so
// that nothing paints through a manager that is gone (a later dialog in the
// same process attaches its own before it binds).
void ItemModelRoutines::detach() {
    // A second detach, or one without attach, ends here.
    if (!manager_) return;
    for (GuiControlView& view : boundViews()) {
        // Views that already belong to another dialog's manager are left alone. The control id is
        // kept, because a later bind needs it to attach the view again.
        if (view.manager() == manager_) view.set(view.controlId(), nullptr);
    }
    poll_.reset();
    context_.reset();
    manager_ = nullptr;
}

// The table links global items to global views, so binding twice would link
// every view twice: a later main dialog in the same process (as in the
// tests) only moves the views over to its own manager.
void ItemModelRoutines::bindItemsToControls() {
    if (!manager_) return;
    // Static, so shared by all objects of this class: only the first bind in the process builds
    // the table.
    static bool bound = false;
    if (!bound) {
        testgui::bindItemsToControls(*manager_);
        bound = true;
        return;
    }
    for (GuiControlView& view : boundViews()) view.set(view.controlId(), manager_);
}

void ItemModelRoutines::pollInputs() {
    if (poll_) poll_->pollInputs();
}

void ItemModelRoutines::forceRefresh() {
    // Set to 1 rather than counted up, so several requests before the next poll do not add up.
    if (poll_) poll_->state().forcedRefreshCount = 1;
    // Asked for even without a poll. The check is needed because calling an empty std::function
    // throws.
    if (passWanted_) passWanted_();
}

// Without a poll the count is dropped, not kept for a later attach.
void ItemModelRoutines::setJetMasterPanelCount(int count) {
    if (poll_) poll_->state().jetMasterPanelCount = count;
}

void ItemModelRoutines::setAnnunciatorLayoutId(int layoutId) { state_.annunciatorLayoutId = layoutId; }

// The pointer is good only until detach or the next attach, which destroy the poll it points into.
PollState* ItemModelRoutines::pollState() { return poll_ ? &poll_->state() : nullptr; }

OutputContext* ItemModelRoutines::outputContext() { return context_ ? &*context_ : nullptr; }

void ItemModelRoutines::runOutput(void (*routine)(OutputContext&)) {
    if (context_) routine(*context_);
}

// Callers cannot tell a 0 returned by the routine from the 0 given without a context.
int ItemModelRoutines::runOutput(int (*routine)(OutputContext&)) { return context_ ? routine(*context_) : 0; }

void ItemModelRoutines::refreshAllControlViews() {
    // The routine takes no context; context_ serves here only as the sign that a manager is
    // attached.
    if (context_) testgui::refreshAllControlViews();
}

void ItemModelRoutines::refreshPowerCaptions() { runOutput(&testgui::refreshPowerCaptions); }
void ItemModelRoutines::showClockCaption() { runOutput(&testgui::showClockCaption); }
void ItemModelRoutines::show737Annunciators() { runOutput(&testgui::show737Annunciators); }
void ItemModelRoutines::showB200Annunciators() { runOutput(&testgui::showB200Annunciators); }
void ItemModelRoutines::showGearLights() { runOutput(&testgui::showGearLights); }
void ItemModelRoutines::showFlapIndicators() { runOutput(&testgui::showFlapIndicators); }

void ItemModelRoutines::blankAllDisplays(int deviceIndex) {
    if (poll_) poll_->blankAllDisplays(deviceIndex);
    if (passWanted_) passWanted_();
}
void ItemModelRoutines::showAltVsMode(int mode) {
    if (poll_) poll_->showAltVsMode(mode);
}
// Uses the library passed in for this call instead of the attached one, but still needs the poll
// that attach made.
void ItemModelRoutines::blankAllDisplaysThrough(VormelApi& library, int deviceIndex) {
    if (poll_) poll_->blankAllDisplays(deviceIndex, library);
    if (passWanted_) passWanted_();
}
void ItemModelRoutines::showAltVsModeThrough(VormelApi& library, int mode) {
    if (poll_) poll_->showAltVsMode(mode, library);
}
int ItemModelRoutines::getAltVsMode() { return poll_ ? poll_->getAltVsMode() : 0; }
void ItemModelRoutines::resetAvionicsStackItems(std::uint8_t noRepaint) {
    // The check comes first because the library is taken out of the context.
    if (context_) resetAvionicsStackItemsThrough(context_->library, noRepaint);
}
void ItemModelRoutines::resetAvionicsStackItemsThrough(VormelApi& library, std::uint8_t noRepaint) {
    if (context_) testgui::resetAvionicsStackItems(library, noRepaint);
}

void ItemModelRoutines::sendPowerLights() { runOutput(&testgui::sendPowerLights); }
void ItemModelRoutines::sendAvionicsLights() { runOutput(&testgui::sendAvionicsLights); }
void ItemModelRoutines::sendSimPowerLights() { runOutput(&testgui::sendSimPowerLights); }
int ItemModelRoutines::togglePower() { return runOutput(&testgui::togglePower); }
int ItemModelRoutines::toggleAvionics() { return runOutput(&testgui::toggleAvionics); }
int ItemModelRoutines::toggleSimPower() { return runOutput(&testgui::toggleSimPower); }
int ItemModelRoutines::toggleHotBus() { return runOutput(&testgui::toggleHotBus); }

void ItemModelRoutines::setBacklightGroup(int group) { state_.backlightGroup = group; }
int ItemModelRoutines::getBacklightGroup() { return testgui::getBacklightGroup(state_); }

// The main dialog hands over 0..255 (its slider's range, the typed level clamped).
void ItemModelRoutines::setBacklightLevel(int level) {
    // The cast keeps only the low eight bits: 255 stays 255, but 256 would become 0, so callers
    // must keep to the range.
    testgui::setBacklightLevel(state_, static_cast<std::uint8_t>(level));
}

// Needs neither context nor poll, so it answers before attach too.
std::string ItemModelRoutines::leverAssignmentName(int code) { return testgui::leverAssignmentName(code); }

}  // namespace axo::testgui
