#pragma once
// The page of the stand-alone audio panel (dialog 161): 23 key lamps that
// each cycle their indicator item (the same global items the avionics stack
// page shows where the ids agree), a timed lamp test and a reset.

#include <span>

#include "testgui/model/items/GuiItem.h"
#include "testgui/shell/devicepages/base/DevicePage.h"

namespace axo::testgui {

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

class CAXO1000AudioDialog : public DevicePage {
public:
    explicit CAXO1000AudioDialog(PageServices& services);

    // Every lamp dark, then each lit in turn, then each dark in turn, then
    // all lit: about 6.6 s of timed steps on the page's test; while it runs,
    // ends it.
    void runLampTest();
    void reset();

private:
    void disableButtons();
    void enableButtons();
    void setAll(void (GuiIndicatorItem::*state)(VormelApi&));
    void sweep(TimedSequence::Steps& steps, void (GuiIndicatorItem::*state)(VormelApi&));
    TimedSequence::Steps lampTestSteps();
};

}  // namespace axo::testgui
