#pragma once
// The program's model routines: the binding table, the input poll and the
// output routines of the item model, painting through the page manager and
// calling the library given to attach. Before attach every routine does
// nothing, as the defaults do.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "testgui/model/outputs/OutputState.h"
#include "testgui/model/poll/BoundPolledItems.h"
#include "testgui/model/poll/InputPoll.h"
#include "testgui/shell/main/ModelRoutines.h"

namespace axo::testgui {

class ItemModelRoutines : public ModelRoutines {
public:
    // The output routines keep their state in `state` (the program's one by default).
    explicit ItemModelRoutines(OutputState& state = outputState);
    // The encoders' flash pause of the input poll made from now on (the tests' own).
    void setEncoderPause(GuiEncoderItem::Pause pause) { encoderPause_ = std::move(pause); }

    void attach(AXODialogMgr& manager, VormelApi& library) override;
    void detach() override;
    void setPassWanted(std::function<void()> wanted) override { passWanted_ = std::move(wanted); }

    void bindItemsToControls() override;
    void pollInputs() override;
    void forceRefresh() override;
    void setJetMasterPanelCount(int count) override;
    void setAnnunciatorLayoutId(int layoutId) override;

    void refreshAllControlViews() override;
    void refreshPowerCaptions() override;
    void showClockCaption() override;
    void show737Annunciators() override;
    void showB200Annunciators() override;
    void showGearLights() override;
    void showFlapIndicators() override;

    void blankAllDisplays(int deviceIndex) override;
    void showAltVsMode(int mode) override;
    void blankAllDisplaysThrough(VormelApi& library, int deviceIndex) override;
    void showAltVsModeThrough(VormelApi& library, int mode) override;
    void resetAvionicsStackItemsThrough(VormelApi& library, std::uint8_t noRepaint) override;
    int getAltVsMode() override;
    void resetAvionicsStackItems(std::uint8_t noRepaint) override;

    void sendPowerLights() override;
    void sendAvionicsLights() override;
    void sendSimPowerLights() override;
    int togglePower() override;
    int toggleAvionics() override;
    int toggleSimPower() override;
    int toggleHotBus() override;

    void setBacklightGroup(int group) override;
    int getBacklightGroup() override;
    void setBacklightLevel(int level) override;

    std::string leverAssignmentName(int code) override;

    // Both null before attach.
    OutputContext* outputContext() override;
    PollState* pollState() override;

private:
    // An output routine on the context; nothing (0) before attach.
    void runOutput(void (*routine)(OutputContext&));
    int runOutput(int (*routine)(OutputContext&));

    OutputState& state_;
    AXODialogMgr* manager_ = nullptr;
    std::optional<OutputContext> context_;
    BoundPolledItems items_;
    std::unique_ptr<InputPoll> poll_;
    std::function<void()> passWanted_;
    GuiEncoderItem::Pause encoderPause_ = GuiEncoderItem::sleepFor;
};

}  // namespace axo::testgui
