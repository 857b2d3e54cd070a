#pragma once
// The King Air copilot's left sub-panel (dialog 238): the propeller ammeter
// and the prop-sync and standby-battery lamps. Making the page toggles both
// lamps once, so a first page switches them on where a device carries them.

#include "testgui/shell/devicepages/kingair/GaugePage.h"

namespace axo::testgui {

extern const gui::DialogSpec kKingAirCopilotLeftDialog;

class CKingAirCopilotLeft : public GaugePage {
public:
    explicit CKingAirCopilotLeft(PageServices& services);

protected:
    // The prop ammeter's limits are read until a read gives them, once for
    // each panel that joins the page: a panel plugged in again (its page
    // back from aside) reads them again.
    void readOnDraw(int gauge) override;
    void devicesChanged() override;

private:
    bool propAmpsLimitsPending_ = true;
};

}  // namespace axo::testgui
