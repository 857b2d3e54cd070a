#include "testgui/shell/devicepages/base/DevicePage.h"

namespace axo::testgui {

DevicePage::DevicePage(const gui::DialogSpec& resource, PageServices& services,
                       std::span<const PageCommand> commands)
    : CAXODialog(resource), services_(services), commands_(commands) {}

bool DevicePage::OnInitDialog() {
    bindPageCommands(messages_, commands_, services_, *this);
    addHandlers(messages_);
    window()->setNotificationHandler(messages_.handler());
    return true;
}

}  // namespace axo::testgui
