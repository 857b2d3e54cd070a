#pragma once
// A device page whose timed steps (a momentary key, a lamp test) run as a
// timed sequence on the GUI thread's timer instead of blocking it. A click
// that comes while the sequence runs waits until it has ended, as it would
// behind a GUI thread held by the test, while the tick and the painting go on.

#include <span>

#include "platform/gui/MessageMap.h"
#include "testgui/shell/devicepages/base/DevicePage.h"
#include "testgui/shell/pages/TimedSequence.h"

namespace axo::testgui {

class TimedDevicePage : public DevicePage {
public:
    TimedDevicePage(const gui::DialogSpec& resource, PageServices& services, std::span<const PageCommand> commands);
    ~TimedDevicePage() override;

    bool OnInitDialog() override;
    // The page's timed steps run here (tests replace its clock).
    TimedSequence& sequence() { return sequence_; }
    // From an action: the steps run before any click that waits.
    void runTimed(TimedSequence::Steps steps) { sequence_.runNext(std::move(steps)); }

private:
    void onNotification(const gui::Notification& event);

    std::span<const PageCommand> commands_;
    gui::MessageMap messages_;
    TimedSequence sequence_;
};

// The table of a page that reacts to nothing (the input poll paints it).
std::span<const PageCommand> noCommands();

// A page with its default resource, the resource of each dialog id it is
// made for, and its command table.
template <int DefaultResource, gui::DialogSpec (*Resource)(int), std::span<const PageCommand> (*Commands)()>
class TimedPageOf : public TimedDevicePage {
public:
    static constexpr int kDefaultResource = DefaultResource;
    explicit TimedPageOf(PageServices& services, int dialogId = kDefaultResource)
        : TimedDevicePage(Resource(dialogId), services, Commands()) {}
};

namespace shapes {
void timedMomentaryKey(const CommandAction&, const ActionScope&);
}  // namespace shapes

// G on the page's sequence: metadata code on, 100 ms, off.
constexpr CommandAction timedMomentaryKey(int code) { return {.run = shapes::timedMomentaryKey, .value = code}; }

}  // namespace axo::testgui
