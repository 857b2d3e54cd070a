#pragma once
// For the tests of pages with timed steps: the page's sequence on a clock
// of the test's, each pause noted among the library calls as "Sleep(ms)".

#include <chrono>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "testgui/shell/devicepages/base/TimedDevicePage.h"
#include "testgui/shell/manager/PageFactory.h"
#include "testgui/shell/testsupport/DevicePageFixture.h"

namespace axo::testgui {

class TimedPageTest : public DevicePageTest {
protected:
    // The page of that dialog id, its sequence put on the test's clock.
    TimedDevicePage& timedPage(int dialogId) {
        for (int at = 0; CAXODialog* page = manager().pageAt(at); ++at) {
            auto* timed = dynamic_cast<TimedDevicePage*>(page);
            if (timed && page->getDialogId() == dialogId) {
                timed->sequence().setClock([this] { return now; });
                return *timed;
            }
        }
        ADD_FAILURE() << "no timed page " << dialogId;
        throw std::logic_error("no timed page");
    }
    // The program's factory makes that class for the dialog id, on the resource of that id.
    void expectPageClass(int dialogId, std::type_index pageClass) {
        SCOPED_TRACE(dialogId);
        std::unique_ptr<CAXODialog> made = makeDevicePage(dialogId, dialog->pageServices());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(std::type_index(typeid(*made)), pageClass);
        EXPECT_EQ(made->resource().dialogId, dialogId);
    }
    // The long test of the page of that dialog id, put on the test's clock.
    TimedTest& timedTestOf(int dialogId) {
        for (int at = 0; CAXODialog* page = manager().pageAt(at); ++at) {
            auto* device = dynamic_cast<DevicePage*>(page);
            if (device && page->getDialogId() == dialogId) {
                device->timedTest().sequence().setClock([this] { return now; });
                return device->timedTest();
            }
        }
        ADD_FAILURE() << "no device page " << dialogId;
        throw std::logic_error("no device page");
    }
    // One pause of the sequence: noted, waited on the test's clock.
    bool nextStep(TimedSequence& sequence) {
        const auto wait = sequence.timeToNextStep();
        if (!wait) return false;
        vormel.note("Sleep(" + std::to_string(wait->count()) + ")");
        now += *wait;
        return toolkit.fireTimer(sequence.timerId());
    }
    bool nextStep(TimedDevicePage& page) { return nextStep(page.sequence()); }
    void runToEnd(TimedSequence& sequence) {
        while (sequence.busy() && nextStep(sequence)) {
        }
    }
    void runToEnd(TimedDevicePage& page) { runToEnd(page.sequence()); }
    void runToEnd(TimedTest& test) { runToEnd(test.sequence()); }

    std::chrono::steady_clock::time_point now{};
};

}  // namespace axo::testgui
