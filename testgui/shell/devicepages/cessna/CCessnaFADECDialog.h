#pragma once
// The Cessna FADEC annunciator panel (dialog 236): six annunciator keys that
// cycle their items, and all on / all off with the display test or blank.
// Making the page runs all off.

#include <span>

#include "testgui/model/items/GuiItem.h"
#include "testgui/shell/devicepages/base/ConstructedPage.h"

namespace axo::testgui {

extern const gui::DialogSpec kCessnaFadecDialog;

struct FadecKey {
    int controlId;
    const char* caption;
    GuiAnnunciatorItem* item;
    int lampBox;
};
std::span<const FadecKey> fadecKeys();

class CCessnaFADECDialog : public ConstructedPage {
public:
    explicit CCessnaFADECDialog(PageServices& services);

    void allOn();
    void allOff();
};

}  // namespace axo::testgui
