#pragma once
// The avionics stack page (dialog 134): altitude preselect, marker lamps,
// audio panel, COM1/COM2/NAV1/NAV2, DME, ADF, transponder and autopilot.
// Each display is set from its edits, each lamp cycles, each unit runs its
// timed test ("Auto"), and "Start Auto" runs every unit's test round after
// round until it is stopped.
//
// Every test runs on the GUI thread as a timed sequence (TimedSequence), so
// the item states, views and the input poll's state stay GUI-thread-only
// and the GUI goes on between the steps. A unit's test keeps the order and
// the pauses of its commands; what is clicked meanwhile waits until it
// ends, as behind a busy GUI thread. The automatic test instead lets the
// page work while it runs (lamps cycle but are not repainted); "Stop AUTO"
// shows "Stopping" at once and the test ends after the unit that runs.

#include <cstdint>
#include <functional>

#include "platform/gui/MessageMap.h"
#include "testgui/shell/devicepages/avionics/AvionicsStackUnits.h"
#include "testgui/shell/devicepages/base/PageOutputs.h"
#include "testgui/shell/devicepages/base/PageServices.h"
#include "testgui/shell/pages/CAXODialog.h"
#include "testgui/shell/pages/TimedSequence.h"

namespace axo::testgui {

class CAvionicsStackDlg : public CAXODialog {
public:
    static constexpr int kStartAutoId = 4;
    static constexpr int kResetId = 3;
    static constexpr int kEditLineSize = 1000;

    explicit CAvionicsStackDlg(PageServices& services);
    ~CAvionicsStackDlg() override;

    bool OnInitDialog() override;
    bool isAutoTestRunning() const override;
    bool resendOutputs(int deviceIndex) override {
        own_.resendTo(deviceIndex);
        return true;
    }
    std::optional<int> ownLampState(const GuiIndicatorItem& item) const override { return own_.sentState(item); }
    std::optional<int> ownOutputEntry(const GuiControlView& view) const override;

    // The page's tests run here (tests replace its clock).
    TimedSequence& sequence() { return sequence_; }

private:
    enum class AutoTest : std::uint8_t { Idle, Running, Stopping };

    void bindCommands();
    // Runs a command now, or after the unit test that runs (not the automatic test).
    void command(const std::function<void()>& handler);

    void onStartAuto();
    void startAutomaticTest();
    void runRound(std::size_t position);
    void finishStop();
    void reset();
    void onAltVsMode();
    void onUnitTest(StackUnit unit);
    void onMarkerSet();
    void setRadio(int setId);
    void setDme();
    void setAdf();
    void setTransponder();
    void setAltVs();

    void enableUnitButtons(bool enable);
    long long editNumber(int controlId) const;
    StackUnitScope scope() { return {library_, routines_, *this}; }

    PagePanelsServices own_;  // the page's outputs reach its own panels only
    PageServices& services_;
    VormelApi& library_;
    ModelRoutines& routines_;
    AXODialogMgr& manager_;
    gui::MessageMap messages_;
    TimedSequence sequence_;
    AutoTest autoTest_ = AutoTest::Idle;
    int rememberedMarker_ = 0;  // the radio button of the last marker set, 0 none
};

}  // namespace axo::testgui
