#pragma once
// For the device pages' tests: the shell fixture with a scripted library
// that outlives the dialog, the page windows and the calls the pages made.

#include <string>
#include <string_view>
#include <vector>

#include "testgui/shell/main/ShellFixture.h"

namespace axo::testgui {

template <class Library>
class DevicePageTest : public ShellTest {
protected:
    // The dialog goes before the library it calls.
    ~DevicePageTest() override {
        if (dialog) dialog->OnCancel();
        dialog.reset();
    }

    gui::RecordingWindow& windowOf(CAXODialog* page) { return dynamic_cast<gui::RecordingWindow&>(*page->window()); }
    std::vector<std::string> callsStartingWith(std::string_view prefix) const {
        std::vector<std::string> matching;
        for (const std::string& call : vormel.calls()) {
            if (call.starts_with(prefix)) matching.push_back(call);
        }
        return matching;
    }
    void tick() { dialog->OnTimer(0); }

    Library vormel;
};

}  // namespace axo::testgui
