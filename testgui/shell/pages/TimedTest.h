#pragma once
// A page's long test (a lamp test of several seconds) run as timed steps on
// the GUI thread's timer, started and ended by its one button: while it runs
// the button reads "Stop" and a click on it ends the test where it stands;
// the page going, or the program closing, ends it too. Nothing waits, so the
// window takes clicks, keys, ticks and the close meanwhile.

#include <functional>
#include <string>
#include <string_view>

#include "testgui/shell/pages/TimedSequence.h"

namespace axo::testgui {

class CAXODialog;

class TimedTest {
public:
    static constexpr std::string_view kStopCaption = "Stop";

    explicit TimedTest(gui::Toolkit& toolkit) : sequence_(toolkit) {}
    ~TimedTest() { sequence_.clear(); }
    TimedTest(const TimedTest&) = delete;
    TimedTest& operator=(const TimedTest&) = delete;

    // Starts the test that `makeSteps` gives on the page's button, or, while
    // a test runs, ends it. `onEnd` runs when the test ends either way; the
    // button gets back its caption of the page's resource.
    void startOrStop(CAXODialog& page, int buttonId, const std::function<TimedSequence::Steps()>& makeSteps,
                     std::function<void()> onEnd = {});
    // Ends a running test where it stands; nothing when none runs.
    void stop();
    bool running() const { return page_ != nullptr; }
    // The test's steps run here (tests replace its clock).
    TimedSequence& sequence() { return sequence_; }

private:
    void finish();

    TimedSequence sequence_;
    CAXODialog* page_ = nullptr;
    int buttonId_ = 0;
    std::string caption_;
    std::function<void()> onEnd_;
};

}  // namespace axo::testgui
