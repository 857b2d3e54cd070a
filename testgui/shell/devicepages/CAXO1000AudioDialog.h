#pragma once
// The page of the stand-alone audio panel (dialog 161): 23 key lamps that
// each cycle their indicator item (the same global items the avionics stack
// page shows where the ids agree), a timed lamp test and a reset.

#include <chrono>
#include <span>

#include "platform/gui/MessageMap.h"
#include "testgui/model/items/GuiItem.h"
#include "testgui/model/outputs/OutputState.h"
#include "testgui/shell/pages/CAXODialog.h"

namespace axo::testgui {

class AXODialogMgr;
class ModelRoutines;
class VormelApi;

enum AudioControlId : int {
    IDC_AUDIO_AUTO = 1730,
    IDC_AUDIO_RESET = 1925,
};

// One key lamp, in the order of the lamp test, with the pause that follows
// it in each sweep of the test.
struct AudioLamp {
    int controlId;
    const char* caption;
    GuiIndicatorItem* item;
    int pauseMs;
};

std::span<const AudioLamp> audioLamps();
extern const gui::DialogSpec kAudioPanelDialog;

class CAXO1000AudioDialog : public CAXODialog {
public:
    // The test's pauses run on the GUI thread (about 6.6 s in all).
    CAXO1000AudioDialog(AXODialogMgr& manager, ModelRoutines& routines, Pause pause = sleepPause);

    bool OnInitDialog() override;
    void cycleLamp(GuiIndicatorItem& item);
    void runLampTest();
    void reset();

private:
    void disableButtons();
    void enableButtons();
    void setAll(void (GuiIndicatorItem::*state)(VormelApi&));
    void sweep(void (GuiIndicatorItem::*state)(VormelApi&));

    AXODialogMgr& manager_;
    VormelApi& library_;
    ModelRoutines& routines_;
    Pause pause_;
    gui::MessageMap messages_;
};

}  // namespace axo::testgui
