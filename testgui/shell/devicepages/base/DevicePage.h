#pragma once
// The base of the device pages that react through a command table: the
// table is bound into the page's message map when its window is made, and
// a page adds handlers of its own after it (addHandlers).

#include <span>

#include "platform/gui/MessageMap.h"
#include "testgui/shell/devicepages/base/PageCommands.h"
#include "testgui/shell/devicepages/base/PageServices.h"
#include "testgui/shell/pages/CAXODialog.h"

namespace axo::testgui {

class DevicePage : public CAXODialog {
public:
    DevicePage(const gui::DialogSpec& resource, PageServices& services, std::span<const PageCommand> commands);

    bool OnInitDialog() override;
    PageServices& services() const { return services_; }
    std::span<const PageCommand> commands() const { return commands_; }

protected:
    virtual void addHandlers(gui::MessageMap& /*messages*/) {}
    // A breaker box none of the page's own panels carries is disabled: its
    // click would go to another page's panel.
    void devicesChanged() override;

private:
    void showCommandedItems();

    PageServices& services_;
    std::span<const PageCommand> commands_;
    gui::MessageMap messages_;
};

}  // namespace axo::testgui
