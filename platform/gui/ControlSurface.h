#pragma once
// What the system's dialog code does to controls, addressed by program-wide
// control id. An id that the window does not have makes every operation a
// no-op; a getter then returns its "absent" value (-1, empty text, false).
//
// Paints are retained and synchronous: a control keeps its colour, text and
// values until the next call, and a call is visible at once, because timed
// sequences paint between pauses on the GUI thread.
//
// Notifications come from the user only (clicks, selections, slider drags),
// as on the desktop the programs were written for; programmatic changes do
// not notify, except EditChanged, which an edit sends for every change of
// its text.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/gui/Colour.h"

namespace axo::gui {

enum class ControlEvent {
    Clicked,           // button, check box, radio, lamp
    DoubleClicked,     // lamp, list box
    SliderMoved,       // value: the new position (user drag, keys, wheel)
    SliderReleased,    // value: the position when the user let go
    SelectionChanged,  // list box, combo box, tab bar; value: the new index (-1 none)
    EditChanged,       // edit text changed
    SpinDelta,         // value: -1 up arrow, +1 down arrow (the desktop's default up-down range)
};

struct Notification {
    int controlId = 0;
    ControlEvent event = ControlEvent::Clicked;
    int value = 0;
};

using NotificationHandler = std::function<void(const Notification&)>;

// Number of colour bands of a progress bar: a band per percent of its length.
inline constexpr int progressBandCount = 100;

class ControlSurface {
public:
    virtual ~ControlSurface() = default;

    virtual bool hasControl(int id) const = 0;

    // Lamp painting: fill with the colour, draw the text centred ('\n' breaks lines).
    virtual void setControlColorText(int id, ColourRef colour, std::string_view text) = 0;
    // Fill with the colour and no text.
    virtual void setControlColor(int id, ColourRef colour) = 0;

    // Window text: caption of a label, button, group box or lamp, an edit's text.
    virtual void setText(int id, std::string_view text) = 0;
    virtual std::string text(int id) const = 0;

    virtual void setEnabled(int id, bool enabled) = 0;
    virtual bool isEnabled(int id) const = 0;
    virtual void setVisible(int id, bool visible) = 0;
    // The text shown while the pointer rests on the control (empty: none).
    virtual void setToolTip(int id, std::string_view text) = 0;
    virtual std::string toolTip(int id) const = 0;

    // Sliders (horizontal and vertical).
    virtual void setSliderRange(int id, int minimum, int maximum) = 0;
    virtual void setSliderPosition(int id, int position) = 0;
    virtual void setSliderTickFrequency(int id, int frequency) = 0;
    virtual int sliderPosition(int id) const = 0;

    // Progress bars: range (0..100 until set), position, background, and the
    // colour of bands first .. last-1 of the 100 bands (first == last changes
    // nothing but repaints). A bar starts with every band one colour.
    virtual void setProgressRange(int id, int minimum, int maximum) = 0;
    virtual void setProgressPosition(int id, int position) = 0;
    virtual int progressPosition(int id) const = 0;
    virtual void setProgressBackground(int id, ColourRef colour) = 0;
    virtual void setProgressBarColour(int id, ColourRef colour, int first, int last) = 0;

    // List boxes and combo boxes. addListItem returns the new index (-1 absent).
    virtual int addListItem(int id, std::string_view text, std::intptr_t data = 0) = 0;
    virtual void clearList(int id) = 0;
    // Removes count entries from first on, in one step (clipped to the list;
    // out of range: nothing); a selection below them moves up with its entry,
    // a removed one leaves none.
    virtual void removeListItems(int id, int first, int count) = 0;
    virtual int listCount(int id) const = 0;
    virtual int listSelection(int id) const = 0;  // -1 none
    virtual void setListSelection(int id, int index) = 0;  // -1 clears; scrolls to it
    virtual std::string listItemText(int id, int index) const = 0;
    virtual std::intptr_t listItemData(int id, int index) const = 0;  // -1 absent

    // Check boxes and radios.
    virtual void setChecked(int id, bool checked) = 0;
    virtual bool isChecked(int id) const = 0;
    // Checks checkId and clears every other radio firstId..lastId.
    virtual void checkRadioButton(int firstId, int lastId, int checkId) = 0;
    // The checked radio among firstId..lastId, 0 none.
    virtual int checkedRadioButton(int firstId, int lastId) const = 0;

    // Tab bars.
    virtual int addTab(int id, std::string_view caption) = 0;  // index, -1 absent
    virtual void insertTab(int id, int index, std::string_view caption) = 0;
    virtual void removeTab(int id, int index) = 0;
    virtual int tabCount(int id) const = 0;
    virtual int currentTab(int id) const = 0;  // -1 none
    virtual void setCurrentTab(int id, int index) = 0;
    // A number kept with a tab (0 until set), so that a tab is known by what
    // it shows rather than by a position that moves; -1 for no such tab.
    virtual void setTabData(int id, int index, std::intptr_t data) = 0;
    virtual std::intptr_t tabData(int id, int index) const = 0;

    // One handler receives every notification of this window's controls.
    virtual void setNotificationHandler(NotificationHandler handler) = 0;
};

}  // namespace axo::gui
