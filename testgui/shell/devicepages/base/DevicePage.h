#pragma once
// The base of the device pages that react through a command table: the
// table is bound into the page's message map when its window is made, and
// a page adds handlers of its own after it (addHandlers).

#include <span>
#include <utility>
#include <vector>

#include "platform/gui/MessageMap.h"
#include "testgui/shell/devicepages/base/PageCommands.h"
#include "testgui/shell/devicepages/base/PageOutputs.h"
#include "testgui/shell/devicepages/base/PageServices.h"
#include "testgui/shell/pages/CAXODialog.h"
#include "testgui/shell/pages/TimedTest.h"

namespace axo::testgui {

class DevicePage : public CAXODialog {
public:
    DevicePage(const gui::DialogSpec& resource, PageServices& services, std::span<const PageCommand> commands);

    bool OnInitDialog() override;
    // The main dialog's services, with the library and routines through
    // which the page's outputs reach its own panels only.
    PageServices& services() const { return services_; }
    std::span<const PageCommand> commands() const { return commands_; }
    // The page's long test (one at a time), on the GUI thread's timer.
    TimedTest& timedTest() { return timedTest_; }
    void stopTimedTest() override { timedTest_.stop(); }
    bool resendOutputs(int deviceIndex) override {
        own_.resendTo(deviceIndex);
        return true;
    }
    std::optional<int> ownLampState(const GuiIndicatorItem& item) const override { return own_.sentState(item); }
    std::optional<int> ownOutputEntry(const GuiControlView& view) const override;

protected:
    virtual void addHandlers(gui::MessageMap& /*messages*/) {}
    // A box whose breaker or output none of the page's own panels carries
    // is disabled, its tooltip saying so; looked at again as panels come and go.
    void devicesChanged() override;

private:
    static std::vector<std::pair<ShownItem, std::vector<int>>> rowOutputs(const CommandAction& action);
    bool outputRowIdle(const CommandAction& action) const;
    void showCommandedItems();

    PagePanelsServices own_;
    PageServices& services_;
    std::span<const PageCommand> commands_;
    gui::MessageMap messages_;
    TimedTest timedTest_;
};

}  // namespace axo::testgui
