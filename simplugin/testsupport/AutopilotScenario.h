#pragma once
// The fixture of the autopilot and preselector tests: one avionics board
// with the autopilot panel, the yoke's buttons, the trim rocker and the
// preselector, a silent sound player for the disconnect tone, and the
// yoke-button menu set to the disconnect button.

#include "platform/sound/SilentOutput.h"
#include "simplugin/levers/LeverAssignment.h"
#include "simplugin/testsupport/FlightPassScenario.h"
#include "simplugin/menus/PluginMenus.h"
#include "simplugin/sound/SoundPlayer.h"

#include <filesystem>
#include <memory>

namespace axo::testing {

class AutopilotScenario : public FlightPassScenario {
protected:
    static constexpr std::uint16_t kAvionics = 0xC200;
    static constexpr int kTonePlayer = 2;

    void SetUp() override {
        FlightPassScenario::SetUp();
        std::filesystem::create_directories(axo.file("sounds/alert"));
        axo.write("sounds/alert/AXO_autopilot_disco.wav", "wav");
        tonePlayer.addSearchPath((axo.path().string() + "\\").c_str());
        menus.chooseSingleValue(SingleMenu::YokeButton, 1);
        sim.datarefs.setInt("sim/aircraft/systems/fdir_needed_to_engage_servos", 1);
    }
    void TearDown() override {
        tonePlayer.stop();
        FlightPassScenario::TearDown();
    }

    static PanelItem encoderTurn(std::uint16_t item, std::int8_t detents) {
        return PanelItem{CLASS_ENCODER, 0, item, static_cast<std::uint16_t>(static_cast<std::uint8_t>(detents))};
    }

    // The board, opened after a tested start (the start routine leaves the
    // self-test ready), and `passes` run so that the display's steering
    // window after start is over.
    EmulatedPanel& startAutopilot(bool flightDirector = true, int passes = 25) {
        std::vector<PanelItem> items = {
             switchItem(BUTTON_AP_FD, 0), switchItem(BUTTON_AP_ENGAGE, 0), switchItem(BUTTON_AP_ALTITUDE, 0),
             switchItem(BUTTON_AP_HDG, 0), switchItem(BUTTON_AP_NAV, 0), switchItem(BUTTON_AP_APR, 0),
             switchItem(BUTTON_AP_BC, 0), switchItem(BUTTON_AP_YAW_DAMPER, 0), switchItem(BUTTON_AP_TEST, 0),
             switchItem(BUTTON_AP_DISCONNECT, 0), switchItem(BUTTON_AP_DISCONNECT, 0, 1), switchItem(BUTTON_CWS, 0),
             switchItem(SWITCH_AP_TRIM, 0), switchItem(BUTTON_ALT_PRESELECT_ARM, 0),
             switchItem(BUTTON_ALT_PRESELECT_ENG, 0), switchItem(SWITCH_ALT_PRESELECT_ALT_VS, 0),
             encoderTurn(ENCODER_ALT_PRESELECT_SET_ALT, 0), encoderTurn(ENCODER_ALT_PRESELECT_SET_ALT_COARSE, 0),
             encoderTurn(ENCODER_ALT_PRESELECT_SET_VS, 0), encoderTurn(ENCODER_ALT_PRESELECT_SET_VS_COARSE, 0),
             breakerItem(CB_AUTO_PILOT, 0)};
        std::erase_if(items, [&](const PanelItem& item) {
            return item.itemClass == CLASS_DIGITAL_CONTROL && std::ranges::count(leaveOut, item.item) > 0;
        });
        EmulatedPanel& board = addPanel(kAvionics, items,
            {{CLASS_INDICATOR, INDICATOR_AUTOPILOT_AP}, {CLASS_INDICATOR, INDICATOR_AUTOPILOT_NAV},
             {CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_ALT}, {CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_ALT_VS_COMBO}});
        start();
        pass->context.menus = &menus;
        pass->context.soundPlayers[kTonePlayer - 1] = &tonePlayer;
        pass->state.handover.autopilotTestState = 1;
        setFlightDirector(flightDirector);
        runPasses(passes);
        return board;
    }

    // The aircraft's flight director, as the refresh passes' probe reads it.
    void setFlightDirector(bool present) {
        sim.datarefs.setInt("sim/aircraft/view/acf_has_SC_fd", present ? 1 : 0);
        pass->state.outputs.autopilot.flightDirectorPresent = present ? 1 : 0;
    }
    void press(EmulatedPanel& board, std::uint16_t button, std::uint8_t selector = 0) {
        inject(board, switchItem(button, 1, selector));
        inject(board, switchItem(button, 0, selector));
    }
    void setMode(int mode) { sim.datarefs.setInt("sim/cockpit/autopilot/autopilot_mode", mode); }
    int mode() const { return sim.datarefs.getInt("sim/cockpit/autopilot/autopilot_mode"); }
    void setState(int state) { sim.datarefs.setInt("sim/cockpit/autopilot/autopilot_state", state); }
    int ran(const std::string& command) const { return processed(command, XPLM_COMMAND_BEGIN); }
    std::size_t tones() const { return toneOutput->requests().size(); }

    // Switches and buttons the next board does not carry.
    std::vector<std::uint16_t> leaveOut;
    LeverAssignment levers;
    PluginMenus menus{levers, [] {}};
    std::shared_ptr<sound::SilentOutput> toneOutput = std::make_shared<sound::SilentOutput>();
    SoundPlayer tonePlayer{toneOutput};
};

}  // namespace axo::testing
