#pragma once
// Plovane's entry points behind the five exported functions: the universal
// plug-in's lifecycle with this build's log, description, signatures and
// sibling list. A failed start leaves the plug-in loaded with its menus,
// without hardware and without a flight loop.

#include "aircraftprofile/start/PlovaneState.h"
#include "hidcore/config/ConfigurationFile.h"
#include "simplugin/levers/LeverAssignment.h"
#include "simplugin/menus/PluginMenus.h"
#include "xplm/Plugins.h"

#include <memory>
#include <string>

namespace axo::plovane {

inline constexpr const char* kPlovaneLogFile = "C:\\AXO\\BaronDebug.txt";
inline constexpr const char* kSignature = "AXO.Baron";
inline constexpr const char* kSignatureMultiple = "AXO.Baron (MULTIPLE)";
// Read for the description, under the simulator's folder (its working folder).
inline constexpr const char* kDescriptionVersionFile = ".\\resources\\plugins\\Skelvin.xpl";
inline constexpr const char* kSiblings[] = {"AXO.b200", "AXO.Skelvin", "AXO.SkelvinBaron"};

class PlovanePlugin {
public:
    PlovanePlugin();
    ~PlovanePlugin();

    // The entry points; each text buffer holds XPLM_PLUGIN_TEXT_SIZE bytes.
    int start(char* name, char* signature, char* description);
    void stop();
    void receiveMessage(XPLMPluginId from, int message, void* param);

    // The message handling of a started plug-in (102 with the aircraft path).
    void SkelvinReceiveMessage(int message, const char* aircraftPath);
    float flightLoop(float sinceLastCall);
    // The flight-loop callback; its reference is the plug-in object.
    static float loopCallback(float sinceLastCall, float sinceLastFlightLoop, int counter, void* plugin);

    bool started() const { return started_; }
    bool loopRegistered() const { return loopRegistered_; }
    bool siblingFound() const { return siblingFound_; }
    PlovaneObjects& objects() { return *objects_; }
    PlovaneState& state() { return state_; }
    PluginMenus* menus() { return menus_.get(); }

private:
    void registerLoop();
    void buildMenus();
    void planeLoaded(const char* aircraftPath);
    void moveSoundFolder(const std::string& folder);

    std::unique_ptr<PlovaneObjects> objects_;
    PlovaneState state_;
    std::unique_ptr<ConfigurationFile> config_;
    LeverAssignment levers_;
    std::unique_ptr<PluginMenus> menus_;
    bool started_ = false;
    bool siblingFound_ = false;
    bool loopRegistered_ = false;
    int siblingWarningCount_ = 0;
    double runningTime_ = 0;
    int anyOtherMessage_ = 0;
};

// The one plug-in object of the module.
PlovanePlugin& plovanePlugin();

// The description for a version text (null: none).
std::string plovaneDescription(const char* version, const char* buildDate, const char* buildTime);

}  // namespace axo::plovane
