/*
 * Brings the cockpit hardware from closed to running, and takes it down again when a required step
 * fails. SkelvinStart leads through the helpers above it, which share their state through
 * SkelvinGlobals. Devices come first, because the output steps dereference g.devices(). The
 * station is tried before the catalogue is bound, since its outcome decides the flags the binding
 * is given. Saved settings are read after that, and the audio panel and the lighting follow from
 * them and from the electrical model. A missing setting or a failed station link does not stop the
 * start; having no devices or lacking a mandatory binding does.
 */
#include "simplugin/plugin/SkelvinStart.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/config/ConfigurationFile.h"
#include "hidcore/config/ConfigurationFileTables.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/catalogue/CatalogueBinder.h"
#include "simplugin/loop/pass/DeviceRoleTable.h"
#include "simplugin/plugin/AircraftPaths.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/plugin/BreakerFailureLinks.h"
#include "simplugin/plugin/PluginLog.h"
#include "simplugin/plugin/SkelvinGlobals.h"
#include "simplugin/remote/RemoteSim.h"
#include "simplugin/sound/SoundFiles.h"

#include <new>
#include <string>
#include <vector>

namespace axo {

namespace {

constexpr int kEnumerateHotPlug = 1;
constexpr uint8_t kBacklightFull = 255;
constexpr uint32_t kNoAudioPanel = 0xFFFFFF;
constexpr uint32_t kDefaultAudioStatus = 0x402;  // COM1 and COM1 MIC
constexpr uint8_t kPanelSelectors = 9;

// Hardware settings that land in one int (step order kept by the caller).
struct IntSetting {
    int id;
    const char* line;
    // Names the member that receives the value, so that one loop in readHardwareSettings serves
    // every row of the table below.
    int32_t HardwareSettings::*field;
};
constexpr IntSetting kCrsAndTypeSettings[] = {
    {12000, "PILOT_CRS_SELECTOR value: %ld\n", &HardwareSettings::pilotCrsSelector},
    {12001, "COPILOT_CRS_SELECTOR value: %ld\n", &HardwareSettings::copilotCrsSelector},
    {10002, "G1000_TYPE value: %ld\n", &HardwareSettings::g1000Type},
};

// Ties a configuration id to its bit in the word given to setCheckedControls. If only settings
// 4500 and 4503 are nonzero, the word is 0x02 | 0x40 = 0x42.
struct ControlCheck {
    int id;
    const char* line;
    uint32_t bit;
};
constexpr ControlCheck kControlChecks[] = {
    {4500, "AILERON_CHECK value: %ld\n", 0x02},  {4501, "ELEVATOR_CHECK value: %ld\n", 0x01},
    {4502, "RUDDER_CHECK value: %ld\n", 0x04},   {4503, "BRAKE_CHECK value: %ld\n", 0x40},
    {4504, "THROTTLE_CHECK value: %ld\n", 0x08}, {4505, "PROP_CHECK value: %ld\n", 0x10},
    {4506, "MIXTURE_CHECK value: %ld\n", 0x20},
};

// Returns false without logging anything itself when the read fails. The cast to long matches the
// %ld in the text, so a line passed in needs exactly one such conversion.
bool readSetting(const ConfigurationFile& configuration, int id, int occurrence, const char* line, int& value) {
    if (!configuration.getIntById(id, occurrence, value)) return false;
    debugMessage(line, static_cast<long>(value));
    return true;
}

// Steps 3 to 7: the item model with its devices and their roles; false
// (the model gone) when none opened or the model could not be created.
bool openDevices(SkelvinGlobals& g) {
    // Held locally until the last step has succeeded: an early return destroys the model, and g
    // never receives one that is half set up.
    std::unique_ptr<VormelDevices> devices(new (std::nothrow) VormelDevices(kPluginConfiguration));
    if (!devices) return false;
    devices->open(kMaxPluginDevices);
    const int count = devices->addAllVormelDevices(kEnumerateHotPlug);
    // Devices that arrive from now on are opened off the simulator's thread.
    devices->openArrivingDevices();
    // A device that arrives after the enumeration is not in count, so it cannot rescue a start
    // that found none.
    if (count <= 0) {
        debugMessage("FAILED to find ANY AXO devices.\n");
        return false;
    }
    debugMessage("Device count: %ld", static_cast<long>(count));
    debugMessage("Call Create()");
    if (devices->Create(0) != 0) {
        debugMessage("theAXODevices FAILED Create()\n");
        return false;
    }
    // Asked of every panel at once, so that the start waits for the slowest
    // answer rather than for each in turn.
    const std::vector<int> reports = devices->getFullReports(count);
    for (int index = 0; index < count; ++index) {
        debugMessage("Get full report for index %d", index);
        const int pid = devices->getPid(index);
        // A failed report is only logged. The device stays in use and still gets its role below.
        if (reports[static_cast<std::size_t>(index)] != 0) {
            debugMessage("FAILED to get full report for the device with PID %04lX.\n", static_cast<long>(pid));
        }
        // Tested before the cast, because a negative PID such as -1 would turn into the
        // valid-looking 65535.
        if (pid > 0) assignDeviceRole(g.roles, index, static_cast<uint16_t>(pid));
    }
    debugMessage("SkelvinStart: Successful creation of theAXODevices, and call to getFullReport().\n");
    g.setDevices(std::move(devices));
    return true;
}

// Runs with a null configuration too, which is passed on as it is. A failed creation is logged and
// the start goes on.
void createElectricalModel(SkelvinGlobals& g, ConfigurationFile* configuration) {
    const int result = g.electrical.Create(&g.elecItems, configuration, kElectricalNodeCount);
    if (result != 0) debugMessage("Electrical system creation failed with error %d\n", result);
    for (const BreakerFailureLink& link : kBreakerFailureLinks) {
        // The address of the binding's slot is handed over, not its value, because bindCatalogue
        // runs only later in the start.
        g.electrical.addInfo(link.node, &g.bindings.ints[catalogueSlot(catalogueRow(link.failure))]);
    }
}

// Needs the devices already in g. Where the loop is told of an output, as for the displays and the
// ignition lamps, the call belongs with the hardware commands: change them together.
void setStartOutputs(SkelvinGlobals& g) {
    VormelDevices& d = *g.devices();
    debugMessage("STARTUP: Turn ON PFD +++\n");
    d.setActuator(0, 0, ACTUATOR_PFD, 1);
    debugMessage("STARTUP: Turn ON MFD +++\n");
    d.setActuator(0, 0, ACTUATOR_MFD, 1);
    g.loop().displaysSwitchedOn();
    d.setLandingGearIndicators(0, 0, 0, 0);
    d.setMarkerBeaconIndicators(0, 0);
    for (uint16_t lamp : {ANN_BOTTLE_ARMED_LEFT, ANN_BOTTLE_ARMED_RIGHT, ANN_ENGINE_FIRE_LEFT, ANN_ENGINE_FIRE_RIGHT,
                          ANN_MAST_CAUT, ANN_MAST_WARN}) {
        d.turnOffAnnunciator(0, 0, lamp);
    }
    d.setIndicator(0, 0, INDICATOR_FLAPS_STATUS, 0);
    d.setAnalogDisplay(0, ANALOG_DISPLAY_FLAPS_GAUGE, 0);
    for (uint16_t lamp : {INDICATOR_ENGINE_STARTING, INDICATOR_IGNITION_CONTINUOUS}) {
        d.turnOffIndicator(0, 0, lamp);
        d.turnOffIndicator(0, 1, lamp);
    }
    g.loop().ignitionLampsOff();
}

// Step 12: the station when all three settings are there and the address
// fits the link's 27 characters.
void connectStation(SkelvinGlobals& g, const ConfigurationFile* configuration) {
    // With no configuration, or with one of the three settings missing, the function leaves before
    // it touches g.remote, so the binding flags keep the value they had.
    if (!configuration) return;
    std::string address;
    int portToStation = 0, portFromStation = 0;
    if (!configuration->getStringById(9001, 1, address)) return;
    debugMessage("IOS_IP_ADDRESS value: %s\n", address.c_str());
    if (!configuration->getIntById(9002, 1, portToStation)) return;
    debugMessage("UDP_PORT_FROM_MASTER_TO_IOS value: %d\n", portToStation);
    if (!configuration->getIntById(9003, 1, portFromStation)) return;
    debugMessage("UDP_PORT_FROM_IOS_TO_MASTER value: %d\n", portFromStation);
    if (!stationAddressFits(address)) {
        debugMessage("IOS_IP_ADDRESS is longer than %zu characters: no remote station.\n", kMaxStationAddress);
        return;
    }
    // A port that does not fit 16 bits would name another port once cut.
    for (const int port : {portToStation, portFromStation}) {
        // Checked while the ports are still int: 70000 cast to uint16_t would come out as 4464.
        if (!stationPortFits(port)) {
            debugMessage("UDP port %d is outside 1-65535: no remote station.\n", port);
            return;
        }
    }
    RemoteSimDataInt station;
    if (station.Connect(address.c_str(), static_cast<uint16_t>(portToStation),
                        static_cast<uint16_t>(portFromStation)) != REMOTE_SIM_DATA_SUCCESS) {
        return;
    }
    debugMessage("RemoteSim::Connect returns REMOTE_SIM_DATA_SUCCESS\n");
    // Set only once Connect has succeeded, because disconnectStation and SkelvinStop take it as
    // the sign that there is a link to close. The flags beside it are read by bindCatalogue, which
    // therefore has to run after this function.
    g.remote.remoteConnected = true;
    g.remote.remoteBindingFlags = 3;
}

// Does nothing without a link, so failStart can call it unconditionally. It disconnects through a
// new object, not the one that connected, and so counts on the link being held outside both.
void disconnectStation(SkelvinGlobals& g) {
    if (!g.remote.remoteConnected) return;
    RemoteSimDataInt station;
    station.Disconnect();
    g.remote.remoteConnected = false;
    g.remote.remoteBindingFlags = 1;
}

// statusSaved tells the caller whether setting 3000 could be read. The status word alone cannot
// show that, and findAudioPanel needs it to choose between the saved word and the default.
void readHardwareSettings(SkelvinGlobals& g, ConfigurationFile& configuration, bool& statusSaved) {
    // Each read starts from the value used without the setting, which a
    // refused text is logged with.
    int value = g.menus.value(SingleMenu::AiReference);
    if (readSetting(configuration, 8000, 1, "AI_REFERENCE value: %ld\n", value)) {
        g.menus.chooseSingleValue(SingleMenu::AiReference, value);
    }
    for (const IntSetting& setting : kCrsAndTypeSettings) {
        value = g.settings.*setting.field;
        // The field is assigned only after a successful read, so a missing setting leaves it as it
        // was.
        if (readSetting(configuration, setting.id, 1, setting.line, value)) g.settings.*setting.field = value;
    }
    value = g.menus.value(SingleMenu::YokeButton);
    if (readSetting(configuration, 7000, 1, "YOKE_BUTTON value: %ld\n", value)) {
        g.menus.chooseSingleValue(SingleMenu::YokeButton, value);
    }
    // Each limit keeps the file's value when it reads; a refused one alone
    // gets its default (and alone is written back at stop).
    int minimum = 15000, maximum = 35000;
    const bool haveMinimum = readSetting(configuration, 5000, 1, "ACF_ALT_MIN_MAX value 1: %ld\n", minimum);
    const bool haveMaximum = readSetting(configuration, 5000, 2, "ACF_ALT_MIN_MAX value 2: %ld\n", maximum);
    // Notes what the file held, or nothing when the read failed, for SkelvinStop to compare
    // against. With 12000 as the first value and no second one, the limits become 12000 and 35000,
    // and only the first has a noted value.
    g.settings.cabinMinimumRead.note(haveMinimum ? std::optional<int>(minimum) : std::nullopt);
    g.settings.cabinMaximumRead.note(haveMaximum ? std::optional<int>(maximum) : std::nullopt);
    g.settings.cabinAltitudeMinimum = minimum;
    g.settings.cabinAltitudeMaximum = maximum;
    // Assigned before the read, so 1000 is the factor that remains when setting 6000 is missing or
    // refused.
    g.settings.backlightScaleFactor = 1000;
    value = g.settings.backlightScaleFactor;
    const bool haveScale = readSetting(configuration, 6000, 1, "BACKLIGHT_SCALE_FACTOR value: %ld\n", value);
    g.settings.backlightScaleRead.note(haveScale ? std::optional<int>(value) : std::nullopt);
    if (haveScale) g.settings.backlightScaleFactor = value;
    value = static_cast<int>(kDefaultAudioStatus);
    statusSaved = readSetting(configuration, 3000, 1, "AUDIO_PANEL_STATUS value: %ld\n", value);
    if (statusSaved) g.audioPanel.audioPanelStatus = static_cast<uint32_t>(value);
    uint32_t checked = 0;
    for (const ControlCheck& check : kControlChecks) {
        value = 0;
        // A check that cannot be read counts as off: its bit stays clear, and the text "false" is
        // set for it in the configuration.
        if (!readSetting(configuration, check.id, 1, check.line, value)) {
            configuration.setStringById(check.id, 1, "false");
        } else if (value != 0) {
            checked |= check.bit;
        }
    }
    g.loop().setCheckedControls(checked);
}

// Settles the status word in one of three ways: a panel with a saved status keeps it, a panel
// without one gets the default, and no panel gives kNoAudioPanel. A button found on either
// selector 0 or selector 1 counts as a panel. The mirror word is set only when there is one.
void findAudioPanel(SkelvinGlobals& g, bool statusSaved) {
    VormelDevices& d = *g.devices();
    AudioPanelState& panel = g.audioPanel;
    panel.audioPanelPresent = !d.itemDeviceList(CLASS_DIGITAL_CONTROL, 0, BUTTON_AUD_NAV1).empty() ||
                              !d.itemDeviceList(CLASS_DIGITAL_CONTROL, 1, BUTTON_AUD_NAV1).empty();
    if (panel.audioPanelPresent) {
        debugMessage("Audio Panel is present.  the status value is: %08x",
                     statusSaved ? panel.audioPanelStatus : 0u);
        if (statusSaved) {
            debugMessage("The audio status was set.  Process it.");
        } else {
            debugMessage("Audio panel present, but there is no saved configuration.  Set to COM1 and COM1 MIC.");
            panel.audioPanelStatus = kDefaultAudioStatus;
        }
        g.loop().setAudioPanelMirror(audioMirrorWord(panel.audioPanelStatus));
    } else {
        debugMessage("NO BUTTON_AUD_NAV1, SO THE PLUGIN THINKS THERE'S NO AUDIO PANEL!!!");
        // Replaces even a saved status, but only in memory. The configuration keeps its own value,
        // because SkelvinStop writes setting 3000 only when a panel is present.
        panel.audioPanelStatus = kNoAudioPanel;
    }
    boundInt<"AXO/avionics/audio_panel/audio_panel_status">(g.bindings).setInt(
        static_cast<int32_t>(panel.audioPanelStatus));
    // Marker audio is on while bit 0 is clear: the default 0x402 gives true, and 0xFFFFFF for no
    // panel gives false.
    g.loop().setMarkerAudio((panel.audioPanelStatus & 0x1) == 0);
}

void powerOnCockpit(SkelvinGlobals& g) {
    VormelDevices& d = *g.devices();
    d.setActuator(0, 0, ACTUATOR_HOBBS, 1);
    g.loop().hourMeterStarted();
    d.setActuator(0, 0, ACTUATOR_CLOCK, 1);
    d.setActuator(0, 1, ACTUATOR_CLOCK, 1);
    g.loop().setBacklightLevel(kBacklightFull);
    uint8_t powered = 0;
    // powered starts at 0, so the backlights are sent 0 unless the electrical model reports power
    // at the panel lights breaker.
    g.electrical.powerChanged(CB_PANEL_LTS, powered);
    for (uint8_t selector = 0; selector < kPanelSelectors; ++selector) {
        d.setIlluminator(0, selector, ILLUMINATOR_BACKLIGHT, powered ? kBacklightFull : 0);
    }
    for (uint16_t lamp : {ILLUMINATOR_SIMULATOR_POWER, ILLUMINATOR_POWER, ILLUMINATOR_AVI_MASTER}) {
        d.setIlluminator(0, 0, lamp, 1);
        d.setIlluminator(0, 1, lamp, 1);
    }
    // Reverses the powerLampsSet(false) made earlier in SkelvinStart, now that the lamps have been
    // commanded on.
    g.loop().powerLampsSet(true);
}

// Everything a refused start leaves behind: the host unloads the module
// next, so no device thread and no receive thread may outlive it.
uint8_t failStart(SkelvinGlobals& g) {
    g.setDevices(nullptr);
    // The roles hold indices into the devices just closed, so they must not outlast them.
    g.roles.clearIndices();
    disconnectStation(g);
    g.configuration = nullptr;  // the entry points free it
    return 0;
}

}  // namespace

// Where both bits of a pair are set, drops the lower one; a bit without its partner passes
// unchanged. The default status 0x402 holds 0x400 and 0x2 and gives 0x400, while 0x2 alone stays
// 0x2. The pairs are independent, and the caller's status is not altered.
uint32_t audioMirrorWord(uint32_t status) {
    uint32_t word = status;
    if ((word & 0x400) && (word & 0x2)) word &= ~0x2u;
    if ((word & 0x800) && (word & 0x4)) word &= ~0x4u;
    if ((word & 0x20000) && (word & 0x10000)) word &= ~0x10000u;
    return word;
}

uint8_t SkelvinStart(SkelvinGlobals& g, ConfigurationFile* configuration) {
    openPluginLog();
    // Comes before the other steps because they record their state in the loop, and a later reset
    // would lose it.
    g.loop().resetToStartValues();
    // A plain return is enough here: g has received no devices, roles or configuration from this
    // start, and no station is connected yet.
    if (!openDevices(g)) {
        logRefusedStart(RefusedStart::NoDevices);
        return 0;
    }
    createElectricalModel(g, configuration);
    debugMessage("CALL Avionics Blank() #1");
    g.loop().avionicsBlank();
    g.loop().readyAfterBlank();
    setStartOutputs(g);

    g.configuration = configuration;
    connectStation(g, configuration);
    const CatalogueOutcome bound =
        bindCatalogue(g.bindings, g.versions.simulator, g.remote.remoteBindingFlags,
                      [](const std::string& line) { debugMessage("%s", line.c_str()); });
    // Losing this group costs only the GPS failures. The start is refused only for a mandatory
    // binding.
    if (bound.gpsGroupFailed) g.loop().disableGpsFailureGroup();
    g.loop().powerLampsSet(false);
    if (bound.mandatoryFailed) {
        failStart(g);  // the device threads' last lines come before the reason
        logRefusedStart(RefusedStart::MissingObjects);
        return 0;
    }

    bool statusSaved = false;
    // Without a configuration the settings and menus stay as they are in g, and statusSaved stays
    // false, so a panel that is present gets the default status.
    if (configuration) readHardwareSettings(g, *configuration, statusSaved);
    findAudioPanel(g, statusSaved);
    powerOnCockpit(g);
    g.electrical.commitStates();
    const std::string resources = sounds::resourcesFolder();
    for (SoundPlayer& player : g.soundPlayers) player.addSearchPath(resources.c_str());
    debugMessage("Successful return from SkelvinStart()");
    return 1;
}

}  // namespace axo
