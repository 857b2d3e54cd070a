// A tiny plug-in for the simhost session test: one menu with two items, a
// flight-loop callback that counts its calls, a read-only dataref that
// publishes the count, and a static object that still calls the simulator
// while the module unloads.

#include "xplm/DataRefs.h"
#include "xplm/FlightLoop.h"
#include "xplm/Menus.h"
#include "xplm/Plugins.h"
#include "xplm/Utilities.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

int flightLoopCalls = 0;
XPLMMenuId menu = nullptr;
int itemIndex[3] = {-1, -1, -1};  // by item reference 1 and 2
int chosen = 1;

float countCalls(float, float, int, void*) {
    ++flightLoopCalls;
    if (flightLoopCalls == 1) XPLMSpeakString("first flight loop");
    return 0.1f;
}

int readCalls(void*) { return flightLoopCalls; }

void chooseItem(void* menuRef, void* itemRef) {
    const int item = static_cast<int>(reinterpret_cast<intptr_t>(itemRef));
    if (item < 1 || item > 2) return;
    XPLMCheckMenuItem(menu, itemIndex[chosen], XPLM_MENU_UNCHECKED);
    XPLMCheckMenuItem(menu, itemIndex[item], XPLM_MENU_CHECKED);
    chosen = item;
    char text[64];
    std::snprintf(text, sizeof text, "menu %d item %d", static_cast<int>(reinterpret_cast<intptr_t>(menuRef)),
                  item);
    XPLMSpeakString(text);
}

// Publishes the call count for the module's lifetime, as the plug-ins keep
// their bindings in static objects.
struct CallCountDataRef {
    XPLMDataRef handle = nullptr;
    void publish() {
        handle = XPLMRegisterDataAccessor("simhost/test/flight_loop_calls", XPLM_TYPE_INT, 0, readCalls, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    ~CallCountDataRef() {
        if (!handle) return;
        XPLMUnregisterDataAccessor(handle);
        XPLMSpeakString("unloaded");
    }
} callCount;

}  // namespace

int XPluginStart(char* name, char* signature, char* description) {
    std::strcpy(name, "Simhost Test");
    std::strcpy(signature, "AXO.SimhostTest");
    int version = 0;
    XPLMGetVersions(&version, nullptr, nullptr);
    std::snprintf(description, XPLM_PLUGIN_TEXT_SIZE, "test plug-in on simulator %d", version);
    callCount.publish();
    XPLMRegisterFlightLoopCallback(countCalls, 0, nullptr);
    menu = XPLMCreateMenu("Test Menu", nullptr, 0, chooseItem, reinterpret_cast<void*>(intptr_t{7}));
    itemIndex[1] = XPLMAppendMenuItem(menu, "placeholder", reinterpret_cast<void*>(intptr_t{1}), 0);
    XPLMAppendMenuSeparator(menu);
    itemIndex[2] = XPLMAppendMenuItem(menu, "Beta", reinterpret_cast<void*>(intptr_t{2}), 0);
    XPLMSetMenuItemName(menu, itemIndex[1], "Alpha", 0);
    XPLMCheckMenuItem(menu, itemIndex[1], XPLM_MENU_CHECKED);
    XPLMCheckMenuItem(menu, itemIndex[2], XPLM_MENU_UNCHECKED);
    return 1;
}

void XPluginStop() {
    XPLMUnregisterFlightLoopCallback(countCalls, nullptr);
    XPLMSpeakString("stopped");
}

int XPluginEnable() {
    XPLMSpeakString("enabled");
    return 1;
}

void XPluginDisable() { XPLMSpeakString("disabled"); }

// Any load message puts the flight loop on the next frame.
void XPluginReceiveMessage(XPLMPluginId, int message, void*) {
    if (message >= XPLM_MSG_PLANE_LOADED && message <= XPLM_MSG_SCENERY_LOADED) {
        XPLMSetFlightLoopCallbackInterval(countCalls, -1.0f, 1, nullptr);
    }
}
