#pragma once
// What the shell calls of the item model's routines: the binding of items to
// controls at start-up, the input poll of every tick, and the output
// routines that the main dialog's handlers, refresh and device settings
// use. Every routine does nothing here; the program hands the shell the
// model's own implementation.

#include <cstdint>
#include <functional>
#include <string>

namespace axo::testgui {

class AXODialogMgr;
class VormelApi;
struct OutputContext;
struct PollState;

class ModelRoutines {
public:
    virtual ~ModelRoutines() = default;

    // Once, before bindItemsToControls: the manager the views paint through
    // and the library the routines call.
    virtual void attach(AXODialogMgr& /*manager*/, VormelApi& /*library*/) {}
    // When the manager goes (the main dialog closes): nothing keeps painting
    // through it or calling the library through it.
    virtual void detach() {}

    // Called (on the GUI thread) whenever a routine wants the next input
    // poll soon: a forced refresh, displays blanked until the next pass.
    virtual void setPassWanted(std::function<void()> /*wanted*/) {}

    virtual void bindItemsToControls() {}
    virtual void pollInputs() {}
    // The next input poll repaints every input.
    virtual void forceRefresh() {}
    // Devices with product id 0xD00E, counted by the main dialog.
    virtual void setJetMasterPanelCount(int /*count*/) {}
    virtual void setAnnunciatorLayoutId(int /*layoutId*/) {}

    virtual void refreshAllControlViews() {}
    virtual void refreshPowerCaptions() {}
    virtual void showClockCaption() {}
    virtual void show737Annunciators() {}
    virtual void showB200Annunciators() {}
    virtual void showGearLights() {}
    virtual void showFlapIndicators() {}

    // The avionics stack's: the displays and marker lamps blanked once until
    // the next poll, the ALT/VS mode, and its lamps back to their first states.
    virtual void blankAllDisplays(int /*deviceIndex*/) {}
    virtual void showAltVsMode(int /*mode*/) {}
    // The same, sent through that library (a page's own).
    virtual void blankAllDisplaysThrough(VormelApi& /*library*/, int deviceIndex) { blankAllDisplays(deviceIndex); }
    virtual void showAltVsModeThrough(VormelApi& /*library*/, int mode) { showAltVsMode(mode); }
    virtual int getAltVsMode() { return 0; }
    virtual void resetAvionicsStackItems(std::uint8_t /*noRepaint*/) {}
    virtual void resetAvionicsStackItemsThrough(VormelApi& /*library*/, std::uint8_t noRepaint) {
        resetAvionicsStackItems(noRepaint);
    }

    virtual void sendPowerLights() {}
    virtual void sendAvionicsLights() {}
    virtual void sendSimPowerLights() {}
    virtual int togglePower() { return 0; }
    virtual int toggleAvionics() { return 0; }
    virtual int toggleSimPower() { return 0; }
    virtual int toggleHotBus() { return 0; }

    // The backlight group chosen in the main dialog, and its stored level.
    virtual void setBacklightGroup(int /*group*/) {}
    virtual int getBacklightGroup() { return 0; }
    virtual void setBacklightLevel(int /*level*/) {}

    virtual std::string leverAssignmentName(int /*code*/) { return "U"; }

    // For the device pages' handlers: the output routines' context and the
    // input poll's state; null where the model has none (nothing is sent then).
    virtual OutputContext* outputContext() { return nullptr; }
    virtual PollState* pollState() { return nullptr; }
};

}  // namespace axo::testgui
