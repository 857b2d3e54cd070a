#pragma once
// The plug-in's seven menus in the simulator's plug-ins menu: five that
// choose one value each for the hardware, the standard throttle-quadrant
// menu that applies a predefined lever layout, and the custom menu that
// assigns the aircraft type and each lever position. The chosen values are
// plug-in state that the flight loop reads; they reach the configuration
// only at stop. Built and handled on the simulator's main thread.

#include "simplugin/levers/LeverAssignment.h"
#include "simplugin/menus/StandardQuadrants.h"
#include "xplm/Menus.h"

#include <array>
#include <functional>
#include <string>

namespace axo {

// The single-value menus, in creation order.
enum class SingleMenu { TrimHandTurns, AlternateAir, AiReference, AirspeedKnob, YokeButton };
inline constexpr int kSingleMenus = 5;

class PluginMenus {
public:
    // `airportLoaded` runs the plug-in's handling of the airport-loaded
    // message, which resets the breakers and refreshes every output.
    // `quadrants`: the standard throttle quadrants of this build.
    PluginMenus(LeverAssignment& levers, std::function<void()> airportLoaded,
                const StandardQuadrants& quadrants = universalStandardQuadrants());
    ~PluginMenus();
    PluginMenus(const PluginMenus&) = delete;
    PluginMenus& operator=(const PluginMenus&) = delete;

    // Builds the menus (the throttle-quadrant assignment reset first) and
    // applies the current standard layout, as the start routine does. One
    // object's menus are live at a time: the simulator's handlers reach the
    // object that built last.
    void build();

    // The handlers, for a user's choice and for a saved setting alike.
    void chooseSingleValue(SingleMenu menu, int value);
    void applyStandardLayout(int value);
    void chooseCustomPosition(int position, int code);

    // While held, the handlers note that the airport-loaded handling is due
    // instead of running it; the release runs it once when it was due (the
    // restore of saved settings applies several choices as one).
    void holdAirportLoaded() { holdAirportLoaded_ = true; }
    void releaseAirportLoaded();

    int value(SingleMenu menu) const { return single_[static_cast<std::size_t>(menu)].value; }
    int standardThrottleQuadrant() const { return standard_.value; }
    int customThrottleQuadrant() const { return quadrants_.customId; }
    const LeverAssignment& levers() const { return levers_; }

    // "%s: %s": the position's name and its function's text.
    static std::string customLabel(int position, int code);

private:
    struct ItemPlace {
        XPLMMenuId menu = nullptr;
        int index = -1;
    };
    // A menu whose items show values 0 to 28.
    struct ValueMenu {
        XPLMMenuId menu = nullptr;
        std::array<int, 29> items{};
        int value = 0;
        void forgetItems() { items.fill(-1); }
        void check(int shown, bool checked) const;
        int append(const char* text, int itemValue);
    };

    void buildSingleMenus();
    void buildStandardMenu();
    void buildCustomMenu();
    void buildPositionMenu(int position, XPLMMenuId menu);
    void appendFunction(int position, XPLMMenuId menu, int code);
    void checkFunction(int position, int code, bool checked);
    void assign(int position, int code);
    void unassignConflicts(int position, int code);
    void showCustom();

    LeverAssignment& levers_;
    std::function<void()> airportLoaded_;
    const StandardQuadrants& quadrants_;
    std::array<ValueMenu, kSingleMenus> single_;
    ValueMenu standard_;
    XPLMMenuId custom_ = nullptr;
    std::array<int, kLeverPositions + 1> customItems_{};
    std::array<std::array<ItemPlace, kLeverFunctionCount>, kLeverPositions + 1> places_{};
    bool applying_ = false;  // a layout is being applied: no CUSTOM, no message
    bool holdAirportLoaded_ = false;
    bool airportLoadedDue_ = false;

    void runAirportLoaded();
};

}  // namespace axo
