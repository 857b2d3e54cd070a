/*
 * Runs a page's test as a step sequence behind one button that serves as the stop button
 * meanwhile. page_ is set while a test runs; the step appended at the end and stop() both go
 * through finish(), which restores the caption and calls onEnd.
 */
#include "testgui/shell/pages/TimedTest.h"

#include <algorithm>
#include <utility>

#include "testgui/shell/pages/CAXODialog.h"

namespace axo::testgui {
namespace {

std::string resourceCaption(const CAXODialog& page, int controlId) {
    const auto& controls = page.resource().controls;
    const auto found = std::ranges::find(controls, controlId, &gui::ControlSpec::id);
    return found == controls.end() ? std::string() : std::string(found->caption);
}

}  // namespace

void TimedTest::startOrStop(CAXODialog& page, int buttonId, const std::function<TimedSequence::Steps()>& makeSteps,
                            std::function<void()> onEnd) {
    if (running()) return stop();
    page_ = &page;
    buttonId_ = buttonId;
    caption_ = resourceCaption(page, buttonId);
    onEnd_ = std::move(onEnd);
    page.setControlText(buttonId, kStopCaption);
    TimedSequence::Steps steps = makeSteps();
    steps.then([this] { finish(); });
    // Steps that are due run within this call, so a test without pauses has already ended when it
    // returns.
    sequence_.then(std::move(steps));
}

void TimedTest::stop() {
    if (!running()) return;
    // Also drops the appended finish step, which could otherwise end a later test.
    sequence_.clear();
    finish();
}

void TimedTest::finish() {
    // Emptied before onEnd runs, so that onEnd sees no running test and may start another.
    CAXODialog* page = std::exchange(page_, nullptr);
    if (!page) return;
    page->setControlText(buttonId_, caption_);
    if (auto onEnd = std::exchange(onEnd_, {})) onEnd();
}

}  // namespace axo::testgui
