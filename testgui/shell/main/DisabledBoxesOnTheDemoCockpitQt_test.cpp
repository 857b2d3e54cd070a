// Boxes shown as not there (no panel of their page carries their item), as
// the program shows them on the library's own demo cockpit in every AXO_DEMO
// setting: each looks disabled whatever draws its caption. No pixel of a
// disabled box's caption, whether the box draws it or a label of the page's
// resource beside a box with no caption of its own (the label at the head of
// its row of such boxes, or the label above it), is darker than the style's
// disabled text, and no disabled lamp shows a lit state.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QImage>
#include <QLabel>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "democockpit/AllPagesPanels.h"
#include "platform/gui/qt/LampWidget.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/testsupport/LibraryDemoCockpit.h"
#include "testgui/shell/testsupport/QtEvents.h"
#include "testgui/shell/testsupport/StartPages.h"
#include "testing/TempAxoDir.h"

namespace axo::testgui {
namespace {

using Cell = std::pair<int, int>;

// The darkest pixel of the widget as drawn, by lightness.
int darkestPixel(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, image.pixelColor(x, y).lightness());
    }
    return darkest;
}

// A lit lamp is filled with a colour; an unlit or disabled one shows grey only.
bool showsColour(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).hsvSaturation() > 60) return true;
        }
    }
    return false;
}

struct Counts {
    int disabled = 0, blackCaptions = 0, litLamps = 0;
    std::string where;
};

QWidget* widgetAt(QGridLayout& grid, int row, int column) {
    QLayoutItem* item = grid.itemAtPosition(row, column);
    return item ? item->widget() : nullptr;
}

// The resource's labels that caption a box with no caption of its own: the
// label at the head of its run of such boxes in its row, and the one
// straight above it.
std::vector<QWidget*> captionsOf(const gui::ControlSpec& box, const std::map<Cell, const gui::ControlSpec*>& cells,
                                 QGridLayout& grid) {
    std::vector<QWidget*> captions;
    if (!box.caption.empty()) return captions;
    const auto cellAt = [&](int row, int column) -> const gui::ControlSpec* {
        const auto found = cells.find({row, column});
        return found == cells.end() ? nullptr : found->second;
    };
    for (int column = box.column - 1; column >= 0; --column) {
        const gui::ControlSpec* cell = cellAt(box.row, column);
        if (!cell || (cell->kind != gui::ControlKind::Label && !cell->caption.empty())) break;
        if (cell->kind == gui::ControlKind::Label) {
            captions.push_back(widgetAt(grid, box.row, column));
            break;
        }
    }
    const gui::ControlSpec* above = cellAt(box.row - 1, box.column);
    if (above && above->kind == gui::ControlKind::Label) captions.push_back(widgetAt(grid, box.row - 1, box.column));
    return captions;
}

void checkPage(CAXODialog& page, int disabledText, Counts& counts) {
    auto* window = dynamic_cast<gui::QtWindow*>(page.window());
    auto* grid = window ? dynamic_cast<QGridLayout*>(window->widget()->layout()) : nullptr;
    if (!grid) return;
    std::map<Cell, const gui::ControlSpec*> cells;
    for (const gui::ControlSpec& control : page.resource().controls) cells[{control.row, control.column}] = &control;
    for (const gui::ControlSpec& box : page.resource().controls) {
        if (box.id <= 0 || box.kind == gui::ControlKind::Label || window->isEnabled(box.id)) continue;
        QWidget* widget = window->controlWidget(box.id);
        if (!widget) continue;
        ++counts.disabled;
        const std::string named = " " + std::to_string(page.getDialogId()) + ":" + std::to_string(box.id);
        bool black = darkestPixel(*widget) < disabledText - 8 && box.kind == gui::ControlKind::Lamp;
        for (QWidget* caption : captionsOf(box, cells, *grid))
            black |= caption && darkestPixel(*caption) < disabledText - 8;
        if (black) {
            ++counts.blackCaptions;
            counts.where += named + " black;";
        }
        if (dynamic_cast<gui::LampWidget*>(widget) && showsColour(*widget)) {
            ++counts.litLamps;
            counts.where += named + " lit;";
        }
    }
}

TEST(DisabledBoxesOnTheDemoCockpit, ShowNoBlackCaptionAndNoLitState) {
    const AXODemoCockpitControl* cockpit = libraryDemoCockpit();
    ASSERT_NE(cockpit, nullptr) << "libVormel.so has no demo cockpit (AXO_HID must be emulated)";
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    int disabled = 0;
    for (int group = 0; group <= demo::allPagesGroupCount(); ++group) {
        SCOPED_TRACE(group);
        cockpit->plugAllPagesGroup(cockpit->cockpit, group);
        LinkedVormel library;
        ItemModelRoutines routines;
        CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
        ASSERT_TRUE(dialog.start());
        ASSERT_TRUE(awaitStartPages(dialog));
        ASSERT_TRUE(pumpUntil([&] { return !dialog.hotPlugUnderWay(); }));
        dialog.window()->show();
        auto& main = dynamic_cast<gui::QtWindow&>(*dialog.window());
        const int disabledText = main.widget()->palette().color(QPalette::Disabled, QPalette::WindowText).lightness();
        Counts counts;
        for (const auto& page : dialog.dialogMgr().pages()) checkPage(*page, disabledText, counts);
        std::printf("setting %d: %d disabled boxes, %d with black captions, %d lit\n", group, counts.disabled,
                    counts.blackCaptions, counts.litLamps);
        EXPECT_EQ(counts.where, "");
        disabled += counts.disabled;
        dialog.OnCancel();
        QCoreApplication::processEvents();
        CTestConsoleDlg::resetFirstPoll();
    }
    cockpit->plugAllPagesGroup(cockpit->cockpit, 0);
    EXPECT_GT(disabled, 0);
    theLogger().close();
}

}  // namespace
}  // namespace axo::testgui
