#include "simplugin/loop/avionics/PanelBlanking.h"

#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"

#include <algorithm>
#include <array>
#include <span>

namespace axo {

namespace {

constexpr std::uint16_t kDmeLamps[] = {INDICATOR_DME_NM, INDICATOR_DME_KT, INDICATOR_DME_MHZ, INDICATOR_DME_MIN};
constexpr std::uint16_t kAdfLamps[] = {INDICATOR_ADF_ADF, INDICATOR_ADF_ANT, INDICATOR_ADF_BFO};
constexpr std::uint16_t kAutopilotLamps[] = {
    INDICATOR_AUTOPILOT_AP,  INDICATOR_AUTOPILOT_FD,  INDICATOR_AUTOPILOT_ALT, INDICATOR_AUTOPILOT_HDG,
    INDICATOR_AUTOPILOT_BC,  INDICATOR_AUTOPILOT_GS,  INDICATOR_AUTOPILOT_NAV, INDICATOR_AUTOPILOT_APR,
    INDICATOR_AUTOPILOT_TRIM, INDICATOR_AUTOPILOT_YD,
};
constexpr std::uint16_t kTransponderLamps[] = {INDICATOR_TRANSPONDER_IDENT};
constexpr std::uint16_t kAltitudeSelectorLamps[] = {INDICATOR_ALT_VS,         INDICATOR_ALT_ALERT,
                                                    INDICATOR_ALT_ARM,        INDICATOR_ALT_CAPT,
                                                    INDICATOR_ALT_FT_PER_MIN, INDICATOR_ALT_UP_ARROW,
                                                    INDICATOR_ALT_DN_ARROW};
// What the lamp test of group 8 lights besides the feet-per-minute value.
constexpr std::uint16_t kAltitudeSelectorTestLamps[] = {INDICATOR_ALT_VS, INDICATOR_ALT_ALERT, INDICATOR_ALT_ARM,
                                                        INDICATOR_ALT_CAPT, INDICATOR_ALT_UP_ARROW,
                                                        INDICATOR_ALT_DN_ARROW};

// The lamps a group switches itself without the device's help, by group id.
constexpr std::array<std::span<const std::uint16_t>, 9> kGroupLamps = {{
    {}, {}, {}, {}, kDmeLamps, kAdfLamps, kAutopilotLamps, kTransponderLamps, kAltitudeSelectorLamps,
}};

// The digital displays each group shows its numbers on, by group id.
constexpr std::uint16_t kCom1Displays[] = {DIGITAL_DISPLAY_COM1_LEFT, DIGITAL_DISPLAY_COM1_RIGHT};
constexpr std::uint16_t kCom2Displays[] = {DIGITAL_DISPLAY_COM2_LEFT, DIGITAL_DISPLAY_COM2_RIGHT};
constexpr std::uint16_t kNav1Displays[] = {DIGITAL_DISPLAY_NAV1_LEFT, DIGITAL_DISPLAY_NAV1_RIGHT};
constexpr std::uint16_t kNav2Displays[] = {DIGITAL_DISPLAY_NAV2_LEFT, DIGITAL_DISPLAY_NAV2_RIGHT};
constexpr std::uint16_t kDmeDisplays[] = {DIGITAL_DISPLAY_DME_LEFT, DIGITAL_DISPLAY_DME_RIGHT};
constexpr std::uint16_t kAdfDisplays[] = {DIGITAL_DISPLAY_ADF_LEFT, DIGITAL_DISPLAY_ADF_RIGHT, DIGITAL_DISPLAY_ADF_LEFT_5};
constexpr std::uint16_t kTransponderDisplays[] = {DIGITAL_DISPLAY_TRANSPONDER};
constexpr std::uint16_t kAltitudeSelectorDisplays[] = {DIGITAL_DISPLAY_ALT_VS_COMBO, DIGITAL_DISPLAY_ALT,
                                                       DIGITAL_DISPLAY_VS};
constexpr std::array<std::span<const std::uint16_t>, 9> kGroupDisplays = {{
    kCom1Displays, kCom2Displays, kNav1Displays, kNav2Displays, kDmeDisplays, kAdfDisplays, {}, kTransponderDisplays,
    kAltitudeSelectorDisplays,
}};

// The audio panel's lamps that its blanking turns off, in order.
constexpr std::uint16_t kAudioPanelLamps[] = {
    INDICATOR_AUD_PILOT,   INDICATOR_AUD_COPILOT,  INDICATOR_AUD_SPKR,    INDICATOR_AUD_COM1_COM2_SPLIT,
    INDICATOR_AUD_COM2_MIC, INDICATOR_AUD_COM1_MIC, INDICATOR_AUD_ADF,     INDICATOR_AUD_DME,
    INDICATOR_AUD_NAV2,    INDICATOR_AUD_NAV1,     INDICATOR_AUD_COM2,    INDICATOR_AUD_COM1,
    INDICATOR_AUD_MKR_MUTE, INDICATOR_AUD_COM3,    INDICATOR_AUD_COM3_MIC, INDICATOR_AUD_VOLSQ_VOL,
    INDICATOR_AUD_VOLSQ_SQ, INDICATOR_AUD_TEL,     INDICATOR_AUD_PA,      INDICATOR_AUD_AUX,
    INDICATOR_AUD_MAN_SQ,  INDICATOR_AUD_PLAY,     INDICATOR_AUD_HI,      INDICATOR_AUD_LO,
};

// The audio panel's lamp test without the device's help: 38-45 and 47-55.
constexpr auto kAudioPanelTestLamps = [] {
    std::array<std::uint16_t, 17> lamps{};
    std::size_t n = 0;
    for (std::uint16_t id = INDICATOR_AUD_MKR_MUTE; id <= INDICATOR_AUD_LO; ++id)
        if (id != INDICATOR_AUD_SENS) lamps[n++] = id;
    return lamps;
}();

struct AudioLampBit {
    std::uint32_t bit;
    std::uint16_t lamp;
};
constexpr AudioLampBit kAudioLampBits[] = {
    {0x1, INDICATOR_AUD_MKR_MUTE},          {0x2, INDICATOR_AUD_COM1},       {0x4, INDICATOR_AUD_COM2},
    {0x8, INDICATOR_AUD_NAV1},              {0x10, INDICATOR_AUD_NAV2},      {0x20, INDICATOR_AUD_DME},
    {0x40, INDICATOR_AUD_ADF},              {0x100, INDICATOR_AUD_HI},       {0x200, INDICATOR_AUD_LO},
    {0x400, INDICATOR_AUD_COM1_MIC},        {0x800, INDICATOR_AUD_COM2_MIC}, {0x1000, INDICATOR_AUD_COM1_COM2_SPLIT},
    {0x2000, INDICATOR_AUD_SPKR},           {0x4000, INDICATOR_AUD_PILOT},   {0x8000, INDICATOR_AUD_COPILOT},
    {0x10000, INDICATOR_AUD_COM3},          {0x20000, INDICATOR_AUD_COM3_MIC}, {0x40000, INDICATOR_AUD_TEL},
    {0x80000, INDICATOR_AUD_PA},            {0x100000, INDICATOR_AUD_AUX},   {0x200000, INDICATOR_AUD_MAN_SQ},
    {0x400000, INDICATOR_AUD_PLAY},
};
constexpr std::uint32_t kVolumeBit = 0x800000;

void switchLamps(VormelDevices& devices, std::span<const std::uint16_t> lamps, bool on, std::uint8_t selectors = 1) {
    for (std::uint8_t selector = 0; selector < selectors; ++selector)
        for (std::uint16_t lamp : lamps) {
            if (on) {
                devices.turnOnIndicator(0, selector, lamp);
            } else {
                devices.turnOffIndicator(0, selector, lamp);
            }
        }
}

// The lamps off on every device that carries them but announced no blank
// of the group: a device that did blanks them itself, the others would keep
// them lit beside it.
void lampsOffUnlessBlanked(VormelDevices& devices, std::uint8_t group, std::span<const std::uint16_t> lamps,
                           std::uint8_t selectors = 1) {
    const ItemDeviceList blanking = devices.blankingDeviceList(group);
    if (blanking.empty()) {
        switchLamps(devices, lamps, false, selectors);
        return;
    }
    const auto blanksItself = [&](int slot) { return std::ranges::find(blanking, slot) != blanking.end(); };
    ItemDeviceList slots;  // one room for every lamp's list
    for (std::uint8_t selector = 0; selector < selectors; ++selector)
        for (std::uint16_t lamp : lamps) {
            devices.itemDeviceListInto(CLASS_INDICATOR, selector, lamp, slots);
            std::erase_if(slots, blanksItself);
            if (!slots.empty()) devices.sendCommandToList(slots, indicatorCommand(selector, lamp, 0));
        }
}

// What a blanked group must send again on the next pass.
void forgetShown(FlightPass& pass, std::uint8_t group) {
    OutputsState& outputs = pass.state.outputs;
    if (group == kGroupAutopilot) {
        pass.state.frame.refreshCounter = 1;
        outputs.autopilotTest = AutopilotTest{};
        clearAutopilotLampFlags(outputs.autopilot);
        outputs.autopilot.autopilotMode = -1;
    } else if (group == kGroupAltitudeSelector) {
        outputs.altitudeSelector = AltitudeSelectorOutputs{};
        pass.state.frame.refreshCounter = 1;
    }
}

void audioPanelLampsOff(VormelDevices& devices) {
    devices.blankDevice(0, kGroupAudioPanel);
    lampsOffUnlessBlanked(devices, kGroupAudioPanel, kAudioPanelLamps, 2);
}

// A device that announced no blanking of the group keeps its digits
// through the group blank: empty digits reach every display of the group.
void blankGroupDigits(VormelDevices& devices, std::uint8_t group) {
    for (std::uint16_t display : groupDisplays(group)) devices.encodeDigitalDisplayString(0, 0, display, "", -1, 0);
}

}  // namespace

std::span<const std::uint16_t> groupDisplays(std::uint8_t group) {
    return group < kGroupDisplays.size() ? kGroupDisplays[group] : std::span<const std::uint16_t>{};
}

void blankPanelGroup(VormelDevices& devices, std::uint8_t group) {
    if (group == kGroupAudioPanel) {
        darkenAudioPanelLamps(devices);
        return;
    }
    if (group >= kGroupLamps.size()) return;
    devices.blankDevice(0, group);  // reaches only the devices that announced the group
    lampsOffUnlessBlanked(devices, group, kGroupLamps[group]);
    blankGroupDigits(devices, group);
}


void blankGroup(FlightPass& pass, std::uint8_t group) {
    blankPanelGroup(pass.devices(), group);
    if (group != kGroupAudioPanel && group < kGroupLamps.size()) forgetShown(pass, group);
}

bool altitudeSelectorPowered(VormelDevices& devices, AltitudeSelectorOutputs& shown, std::uint8_t& dark, bool powered) {
    if (powered) {
        dark = 0;
        return true;
    }
    if (!dark) {
        blankPanelGroup(devices, kGroupAltitudeSelector);
        shown = AltitudeSelectorOutputs{};
    }
    dark = 1;
    return false;
}

void testGroup(VormelDevices& devices, std::uint8_t group) {
    const bool supported = devices.isTestingSupported(group);
    if (supported) devices.testDevice(0, group);
    if (group == kGroupAudioPanel) {
        if (!supported) switchLamps(devices, kAudioPanelTestLamps, true, 2);
        devices.setMarkerBeaconIndicators(0, 4);
        return;
    }
    if (supported || group >= kGroupLamps.size()) return;
    if (group == kGroupAltitudeSelector) {
        switchLamps(devices, kAltitudeSelectorTestLamps, true);
        devices.setIndicator(0, 0, INDICATOR_ALT_FT_PER_MIN, 1);
        return;
    }
    switchLamps(devices, kGroupLamps[group], true);
    if (group == kGroupTransponder) devices.encodeDigitalDisplay(0, 0, DIGITAL_DISPLAY_TRANSPONDER, 8888, 4, -1, 0);
}

void showAudioPanelLamps(VormelDevices& devices, std::uint32_t bits) {
    audioPanelLampsOff(devices);
    for (std::uint8_t selector = 0; selector <= 1; ++selector) {
        for (const AudioLampBit& lamp : kAudioLampBits)
            if (bits & lamp.bit) devices.turnOnIndicator(0, selector, lamp.lamp);
        devices.turnOnIndicator(0, selector, (bits & kVolumeBit) ? INDICATOR_AUD_VOLSQ_VOL : INDICATOR_AUD_VOLSQ_SQ);
    }
    devices.setMarkerBeaconIndicators(0, 0);
}

void darkenAudioPanelLamps(VormelDevices& devices) {
    audioPanelLampsOff(devices);
    devices.setMarkerBeaconIndicators(0, 0);
}

}  // namespace axo
