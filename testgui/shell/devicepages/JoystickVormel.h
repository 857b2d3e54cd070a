#pragma once
// For the joystick pages' tests: the slot library with a joystick layout per
// device and the records it hands out, one per GetJoystick, in order. A
// device without a layout answers the layout queries as the library does
// for a device without joystick data.

#include <deque>
#include <map>

#include "hidcore/device/HidRecords.h"
#include "hidlib/Vormel.h"
#include "testgui/shell/main/SlotVormel.h"

namespace axo::testgui {

class JoystickVormel : public SlotVormel {
public:
    struct Layout {
        int axisCount = 0;
        int axisSize = 0;
        int buttonCount = 0;
    };

    void setLayout(int index, Layout layout) { layouts_[index] = layout; }
    void queueRecord(int index, const JoystickRecord& record) { records_[index].push_back(record); }
    // A record of the layout with those axis values and pressed buttons.
    JoystickRecord record(int index, std::initializer_list<std::int32_t> axes,
                          std::initializer_list<int> pressed = {}) const {
        const Layout layout = layoutOf(index);
        JoystickRecord made;
        int axis = 0;
        for (std::int32_t value : axes) setJoystickAxis(made, axis++, layout.axisSize, value);
        for (int button : pressed) setJoystickButton(made, layout.axisCount, layout.axisSize, button, true);
        return made;
    }

    int GetJoystickAxisCount(int index) override { return known(index) ? layoutOf(index).axisCount : kNoInfo; }
    int GetJoystickAxisSize(int index) override { return known(index) ? layoutOf(index).axisSize : kNoInfo; }
    int GetJoystickButtonCount(int index) override { return known(index) ? layoutOf(index).buttonCount : kNoInfo; }
    int GetJoystick(int index, std::uint8_t* out) override {
        auto waiting = records_.find(index);
        if (waiting == records_.end() || waiting->second.empty()) return VORMEL_FAILED;
        std::copy(waiting->second.front().bytes.begin(), waiting->second.front().bytes.end(), out);
        waiting->second.pop_front();
        return 0;
    }

private:
    static constexpr int kNoInfo = VORMEL_NO_JOYSTICK_INFO;
    bool known(int index) const { return layouts_.contains(index); }
    Layout layoutOf(int index) const {
        auto found = layouts_.find(index);
        return found == layouts_.end() ? Layout{} : found->second;
    }

    std::map<int, Layout> layouts_;
    std::map<int, std::deque<JoystickRecord>> records_;
};

}  // namespace axo::testgui
