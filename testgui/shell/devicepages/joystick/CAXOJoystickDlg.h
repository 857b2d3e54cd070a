#pragma once
// The joystick pages: a bar, a number and a label per axis and a lamp per
// button of one device's joystick report. "Joystick Info" (dialog 160)
// lists every device with joystick data and shows the one picked; the page
// of dialog 180 shows its device from the moment it is added and carries
// the Hobbs and clock switches. The manager polls both on every tick.

#include <array>
#include <cstdint>
#include <string_view>

#include "hidcore/device/HidRecords.h"
#include "testgui/shell/devicepages/base/DevicePage.h"
#include "testgui/shell/devicepages/joystick/JoystickResources.h"

namespace axo::testgui {

class CAXOJoystickDlg : public DevicePage {
public:
    // The range every axis starts with; it only widens.
    static constexpr int kInitialLowest = 50;
    static constexpr int kInitialHighest = 500;

    CAXOJoystickDlg(PageServices& services, const gui::DialogSpec& resource);

    // Switches both actuators off, so each new page starts from "OFF".
    bool OnInitDialog() override;
    int addJoystickDevice(int deviceIndex) override;
    int removeJoystickDevice(int deviceIndex) override;
    void selectDevice(int deviceIndex) override;
    bool poll() override;

    void toggleHobbs();
    void toggleClock();

    int shownDevice() const { return shownDevice_; }
    // Bar position of a value in an axis range: 100 - (value - lowest) x 100
    // / (highest - lowest + 1), in 64 bits so that 4-byte axes cannot overflow.
    static int barPosition(std::int32_t value, std::int32_t lowest, std::int32_t highest);

protected:
    void addHandlers(gui::MessageMap& messages) override;

private:
    void clearShownControls();
    void enableNewControls();
    void showAxis(int axis, std::int32_t value);
    void pollAxes(int axisBytes);
    void pollButtons(int axisBytes);
    void toggleActuator(std::uint16_t actuator, int stateControl, bool& on);
    // Paints through the manager, and this page directly while it is not
    // yet in the manager's list (during its creation).
    void paint(int controlId, gui::ColourRef colour, std::string_view text);
    bool listedByManager() const;
    int findEntry(int deviceIndex, bool& unreadable) const;
    void removeEntry(int entry);

    AXODialogMgr& manager_;
    VormelApi& library_;
    int axisCount_ = 0;
    int buttonCount_ = 0;
    int axisSize_ = 0;
    int shownDevice_ = -1;
    std::array<std::int32_t, kJoystickAxisSlots> lowest_{};
    std::array<std::int32_t, kJoystickAxisSlots> highest_{};
    std::array<std::int32_t, kJoystickAxisSlots> lastValue_{};
    std::array<bool, kJoystickButtonSlots> lastPressed_{};
    JoystickRecord record_;
    bool repaintAll_ = false;
    bool hobbsOn_ = true;
    bool clockOn_ = true;
};

}  // namespace axo::testgui
