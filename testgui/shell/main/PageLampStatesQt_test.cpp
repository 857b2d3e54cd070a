// A lamp two pages bind by one program-wide item, on real widgets
// (offscreen) on the library's demo cockpit: each page shows what it sent to
// its own panels, so a click on one page lights that page's lamp and panel
// and leaves the other page's lamp and panel as they were; the other page's
// first click lights its own.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "platform/gui/qt/LampWidget.h"
#include "platform/gui/qt/QtWindow.h"
#include "testgui/shell/devicepages/audio/CAXO1000AudioDialog.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testgui/shell/testsupport/DemoCockpitDialogQt.h"

namespace axo::testgui {
namespace {

constexpr int kStackPage = 134;
constexpr int kAudioPage = 161;
constexpr std::uint16_t kStackPanel = 0xD02F;
constexpr std::uint16_t kAudioPanel = 0xD00F;

class PageLampStatesQt : public DemoCockpitDialogQt {
protected:
    CAXODialog* pageOf(int dialogId) const {
        for (const auto& page : dialog->dialogMgr().pages())
            if (page->getDialogId() == dialogId) return page.get();
        return nullptr;
    }
    gui::LampWidget* lamp(int dialogId, int controlId) const {
        auto* window = dynamic_cast<gui::QtWindow*>(pageOf(dialogId)->window());
        return window ? dynamic_cast<gui::LampWidget*>(window->controlWidget(controlId)) : nullptr;
    }
    void click(int dialogId, int controlId) {
        QTest::mouseClick(lamp(dialogId, controlId), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Whether the panel holds the indicator lit.
    bool panelHolds(std::uint16_t productId, std::uint16_t indicator) {
        const std::string text = " " + held(productId);
        const std::string output = ":" + std::to_string(indicator) + "=";
        for (std::size_t at = text.find(" " + std::to_string(CLASS_INDICATOR) + ":"); at != std::string::npos;
             at = text.find(" " + std::to_string(CLASS_INDICATOR) + ":", at + 1)) {
            const std::size_t end = text.find(' ', at + 1);
            if (text.substr(at, end == std::string::npos ? std::string::npos : end - at).find(output) != std::string::npos)
                return true;
        }
        return false;
    }
};

// Two pages that cycle one item at one control, and the panels they send to.
struct PagePair {
    const char* name;
    int first;
    std::uint16_t firstPanel;
    int second;
    std::uint16_t secondPanel;
    std::vector<std::pair<int, std::uint16_t>> lamps;  // control, indicator
};

std::vector<PagePair> pagePairs() {
    PagePair audio{"audio and stack", kAudioPage, kAudioPanel, kStackPage, kStackPanel, {}};
    for (const AudioLamp& lamp : audioLamps()) audio.lamps.emplace_back(lamp.controlId, lamp.item->itemId());
    return {audio};
}

// Every lamp two pages both cycle, clicked on one page and then on the
// other, each way round.
TEST_F(PageLampStatesQt, AClickLightsTheLampOfItsOwnPageAndPanelOnly) {
    startDialog();
    if (HasFatalFailure()) return;
    dynamic_cast<gui::QtWindow&>(*dialog->window()).show();
    for (const PagePair& pair : pagePairs()) {
        SCOPED_TRACE(pair.name);
        ASSERT_TRUE(pageOf(pair.first) && pageOf(pair.second));
        int shared = 0;
        for (const auto& [id, item] : pair.lamps) {
            gui::LampWidget* onFirst = lamp(pair.first, id);
            gui::LampWidget* onSecond = lamp(pair.second, id);
            if (!onFirst || !onSecond || !onFirst->isEnabled() || !onSecond->isEnabled()) continue;
            ++shared;
            SCOPED_TRACE(id);
            for (const auto& [first, second, firstPanel, secondPanel] :
                 {std::tuple{pair.first, pair.second, pair.firstPanel, pair.secondPanel},
                  std::tuple{pair.second, pair.first, pair.secondPanel, pair.firstPanel}}) {
                // (A panel holds what an earlier program sent it until told otherwise.)
                const gui::ColourRef dark = lamp(second, id)->colour();
                const bool secondHeld = panelHolds(secondPanel, item);
                click(first, id);
                EXPECT_NE(lamp(first, id)->colour(), dark);
                EXPECT_TRUE(panelHolds(firstPanel, item));
                EXPECT_EQ(lamp(second, id)->colour(), dark);
                EXPECT_EQ(panelHolds(secondPanel, item), secondHeld);
                click(second, id);  // its first click lights it
                EXPECT_NE(lamp(second, id)->colour(), dark);
                EXPECT_TRUE(panelHolds(secondPanel, item));
                click(first, id);  // and each page's next puts its own out
                click(second, id);
                EXPECT_EQ(lamp(first, id)->colour(), dark);
                EXPECT_EQ(lamp(second, id)->colour(), dark);
                EXPECT_FALSE(panelHolds(firstPanel, item));
                EXPECT_FALSE(panelHolds(secondPanel, item));
            }
        }
        std::printf("%s: %d lamps both pages cycle\n", pair.name, shared);
        EXPECT_GT(shared, 0);
    }
}

}  // namespace
}  // namespace axo::testgui
