#pragma once
// The Kodiak oxygen panel (dialog 204): the Hobbs meter, the ELT lamp and
// the Precise Flight oxygen lamp, each on a program-wide byte of this
// panel's own. Making the page switches all three off.

#include "testgui/shell/devicepages/base/ConstructedPage.h"

namespace axo::testgui {

extern const gui::DialogSpec kKodiakOxygenPanelDialog;

class CKodiakOxygenPanelDialog : public ConstructedPage {
public:
    explicit CKodiakOxygenPanelDialog(PageServices& services);

    void toggleHobbs();
    void toggleElt();
    void toggleOxygen();
};

}  // namespace axo::testgui
