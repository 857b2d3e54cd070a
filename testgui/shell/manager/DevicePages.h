#pragma once
// Which pages a device gets, by product id: one row per page a product may
// get, in the order they are added, each with the condition that must hold
// (on the layout id, the device selector or the selector of an item the
// device carries), the selector the page is made for and its tab caption.

#include <cstdint>
#include <span>

namespace axo::testgui {

// Where a selector comes from: none (-1), a constant, the device's own
// selector (GetDeviceSelector), or the selector of an item (GetSelectorForItem).
enum class SelectorSource : std::uint8_t { None, Constant, Device, Item };

struct SelectorRef {
    constexpr SelectorRef() = default;
    constexpr SelectorRef(SelectorSource source, std::uint8_t itemClass = 0, std::uint16_t item = 0, int value = -1)
        : source(source), itemClass(itemClass), item(item), value(value) {}

    SelectorSource source = SelectorSource::None;
    std::uint8_t itemClass = 0;
    std::uint16_t item = 0;
    int value = -1;  // the constant
};

enum class PageTest : std::uint8_t {
    Always,
    LayoutIs,       // layout id == value
    LayoutIsNot,    // layout id != value
    SelectorIs,     // tested selector == value
    SelectorIsNot,  // tested selector != value
    SelectorOther,  // tested selector is neither 0 nor 1
};

enum class PageAction : std::uint8_t {
    AddPage,
    AvionicsGroup,    // the avionics-stack group of pages
    SecondJoystick,   // 180: the page becomes the second joystick page
    AnnunciatorPanel, // stores the layout id for the annunciator routines, then adds the page
};

struct DevicePageRow {
    std::uint16_t productId = 0;
    PageAction action = PageAction::AddPage;
    int dialogId = 0;
    const char* caption = nullptr;  // null: the device-model name
    PageTest test = PageTest::Always;
    SelectorRef tested{};
    int value = 0;
    SelectorRef selector{};
    bool autoTest = false;  // the page is the one whose automatic test the main dialog reports
    int slaveKind = 0;      // avionics group only: the row needs a slave unit of this kind
};

// Every product's page rows, in order.
std::span<const DevicePageRow> devicePageRows();
// The avionics-stack group.
std::span<const DevicePageRow> avionicsGroupRows();
// Whether a row makes the dialog for the selector of that item (the GPS
// monitor pages for their unit's push squelch): the page of the unit that
// carries it.
bool dialogMadeForItem(int dialogId, std::uint8_t itemClass, std::uint16_t item);

}  // namespace axo::testgui
