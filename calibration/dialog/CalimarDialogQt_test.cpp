// The dialog on real Qt widgets (offscreen): a user's clicks walk an item
// through its points. With AXO_SCREENSHOT set, the window in the middle of
// the calibration is saved there as a PNG (the README's picture).

#include <gtest/gtest.h>


#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QAbstractButton>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "calibration/CalimarLog.h"
#include "calibration/dialog/CalimarDialog.h"
#include "calibration/dialog/CalimarDialogSpec.h"
#include "hidcore/base/TextFormat.h"
#include "hidcore/names/ItemIds.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/gui/qt/WindowSystemClose.h"
#include "platform/version/OwnFile.h"
#include "testing/Eventually.h"
#include "democockpit/PanelCalibrationAnswers.h"
#include "testing/EmulatedPanel.h"
#include "testing/TempAxoDir.h"

namespace axo::calimar {
namespace {

using demo::analogDescriptor;
using demo::selectionDescriptor;

bool pumpUntil(const std::function<bool()>& condition) {
    return testing::eventually([&] {
        QCoreApplication::processEvents();
        return condition();
    });
}

void clickEntry(gui::QtWindow& window, int listId, int row) {
    auto* list = dynamic_cast<QListWidget*>(window.controlWidget(listId));
    ASSERT_NE(list, nullptr);
    ASSERT_LT(row, list->count());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

void click(gui::QtWindow& window, int id) {
    QWidget* button = window.controlWidget(id);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// The dialog on real widgets over the test's panels, shown.
struct ShownDialog {
    ShownDialog() {
        dialog.initDialog();
        window().show();
    }
    gui::QtWindow& window() { return dynamic_cast<gui::QtWindow&>(dialog.window()); }

    HidIOMgr io;
    CalimarDialog dialog{gui::offscreenToolkit(), io, "", version::ownExecutable()};
};

TEST(CalimarDialogQt, QtRunsInARuntimeFolderOfTheTestsOwn) {
    gui::offscreenToolkit();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(std::string(runtime), gui::ownRuntimeFolder());
    EXPECT_TRUE(std::filesystem::is_directory(runtime));
    EXPECT_EQ(std::filesystem::path(runtime).parent_path(), std::filesystem::temp_directory_path());
}

// A box open (a start problem, "Calibration manager creation failed") does
// not hold the window: its close from the title bar ends the program as
// QUIT does, and the box goes with it.
TEST(CalimarDialogQt, TheWindowsCloseEndsItWhileABoxIsOpen) {
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    HidIOMgr io;
    CalimarDialog dialog(toolkit, io, "", version::ownExecutable());
    dialog.initDialog();
    dialog.showStartProblem("Calibration manager creation failed with error -1");
    gui::closeOnceABoxIsUp(*dynamic_cast<gui::QtWindow&>(dialog.window()).widget());
    bool held = false;
    const int guard =
        toolkit.startTimer(std::chrono::duration_cast<std::chrono::milliseconds>(testing::kHangBound), [&] {
            held = true;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(top)) box->reject();
            }
            dialog.onCancel();
        });
    dialog.run();
    toolkit.stopTimer(guard);
    EXPECT_FALSE(held) << "the close was lost while the box was open";
    EXPECT_FALSE(dialog.window().isShown());
}

TEST(CalimarDialogQt, AUserCalibratesAThrottleOnRealWidgets) {
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    testing::EmulatedPanel& console = panels.add(0xD02A);
    demo::PanelCalibrationAnswers answers(
        console, {analogDescriptor(CALIBRATE_FLAPS, 1, CALIBRATE_TYPE_MULTIPLE, 4),
                  analogDescriptor(CALIBRATE_THROTTLE, 1, CALIBRATE_TYPE_MULTIPLE, 3),
                  selectionDescriptor(CALIBRATE_FLAPS_INVERTED, 0, 0)});
    {
        HidIOMgr io;
        CalimarDialog dialog(toolkit, io, "", version::ownExecutable());
        dialog.initDialog();
        auto& window = dynamic_cast<gui::QtWindow&>(dialog.window());
        window.show();
        window.widget()->adjustSize();
        EXPECT_EQ(window.title(), dialog.titleText());
        EXPECT_NE(window.title().find("Version 1.2.3.4"), std::string::npos);

        clickEntry(window, IDC_DEVICE_LIST, 0);
        ASSERT_TRUE(pumpUntil([&] { return window.listCount(IDC_ITEM_LIST) == 3; }));
        EXPECT_EQ(window.listItemText(IDC_ITEM_LIST, 1), "LEFT throttle");
        clickEntry(window, IDC_ITEM_LIST, 1);

        const std::string e = ", and click the Calibrate button, or just click the Cancel button.";
        const std::string prompts[] = {"Please set the LEFT throttle to the minimum position" + e,
                                       "Please set the LEFT throttle to the maximum position" + e,
                                       "Please set the LEFT throttle to the stop if this is a Turboprop, or the "
                                       "minimum point if not" + e};
        const std::uint16_t positions[] = {40, 990, 180};
        for (int point = 0; point < 3; ++point) {
            ASSERT_TRUE(pumpUntil([&] {
                return window.text(IDC_PROMPT) == prompts[point] && window.isEnabled(IDC_CALIBRATE);
            })) << point;
            console.operate({CLASS_ANALOG_CONTROL, 0, CONTROLS_THROTTLES, positions[point]});
            const std::string shown = std::to_string(positions[point]);
            ASSERT_TRUE(pumpUntil([&] { return window.text(IDC_CURRENT_VALUE) == shown; }));
            if (point == 1) {
                if (const char* file = std::getenv("AXO_SCREENSHOT")) {
                    EXPECT_TRUE(window.widget()->grab().save(file, "PNG"));
                }
            }
            click(window, IDC_CALIBRATE);
        }
        ASSERT_TRUE(pumpUntil([&] {
            return window.text(IDC_PROMPT).starts_with("Calibration complete for this item.");
        }));
        EXPECT_EQ(answers.itemRequests().back(), (demo::CalibrationRequest{0, CALIBRATE_THROTTLE, 0xFF}));

        click(window, IDC_QUIT);
        EXPECT_EQ(dialog.manager(), nullptr);
        EXPECT_TRUE(testing::eventually([&] { return !answers.inCalibrationMode(); }));
    }
    CalimarLog::instance().close();
}

// At start no device is chosen: the list that gets the keyboard focus when
// the window opens selects nothing, the value bar is empty, and a key or a drag of the brightness
// slider sends the brightness as a release of the handle does.
TEST(CalimarDialogQt, OpeningChoosesNoDeviceAndEverySliderChangeIsSent) {
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    testing::EmulatedPanel& console = panels.add(0xD02A);
    demo::PanelCalibrationAnswers answers(
        console, {analogDescriptor(CALIBRATE_BACKLIGHT_SCALING, 1, CALIBRATE_TYPE_LIMITS, 1, 0, 0, 200)});
    {
        HidIOMgr io;
        CalimarDialog dialog(toolkit, io, "", version::ownExecutable());
        dialog.initDialog();
        auto& window = dynamic_cast<gui::QtWindow&>(dialog.window());
        window.show();
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(window.controlWidget(IDC_DEVICE_LIST), &focusIn);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.manager(), nullptr);
        EXPECT_EQ(dialog.selectedDevice(), -1);
        EXPECT_FALSE(answers.inCalibrationMode());
        EXPECT_EQ(window.text(IDC_PROMPT), kFirstPrompt);
        EXPECT_EQ(window.progressPosition(IDC_VALUE_BAR), 0);  // empty until a value comes

        clickEntry(window, IDC_DEVICE_LIST, 0);
        ASSERT_TRUE(pumpUntil([&] { return dialog.manager() != nullptr; }));
        clickEntry(window, IDC_ITEM_LIST, 0);  // the brightness item gives the slider free
        ASSERT_TRUE(pumpUntil([&] { return window.isEnabled(IDC_SLIDER) && window.sliderPosition(IDC_SLIDER) == 200; }));
        console.clearCommands();
        QWidget* slider = window.controlWidget(IDC_SLIDER);
        QTest::keyClick(slider, Qt::Key_Right);
        const int position = window.sliderPosition(IDC_SLIDER);
        EXPECT_NE(position, 200);
        EXPECT_EQ(window.text(IDC_VALUE_EDIT), std::to_string(position));
        EXPECT_TRUE(console.waitForCommands(
            [&](const HidCommand& command) {
                return command.itemClass() == CLASS_ILLUMINATOR && command.bytes[4] == position;
            }));
        click(window, IDC_QUIT);
    }
    CalimarLog::instance().close();
}

// Identical panels are told apart by their slot and product id, and the
// longest name is shown whole on its line, wherever it stands in the list.
TEST(CalimarDialogQt, EachDeviceLineNamesItsSlotAndProductIdInFull) {
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    for (int i = 0; i < 3; ++i) panels.add(0xC200);
    panels.add(0xD020);  // King Air B200 Copilot Circuit Breaker and Lights Panel
    panels.add(0xC200);
    {
        HidIOMgr io;
        CalimarDialog dialog(toolkit, io, "", version::ownExecutable());
        dialog.initDialog();
        auto& window = dynamic_cast<gui::QtWindow&>(dialog.window());
        window.show();
        QCoreApplication::processEvents();
        auto* list = dynamic_cast<QListWidget*>(window.controlWidget(IDC_DEVICE_LIST));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 5);
        std::set<std::string> lines;
        for (int row = 0; row < list->count(); ++row) {
            const std::string line = window.listItemText(IDC_DEVICE_LIST, row);
            const auto slot = static_cast<int>(window.listItemData(IDC_DEVICE_LIST, row));
            const char* name = io.getPid(slot) == 0xD020
                                   ? "King Air B200 Copilot Circuit Breaker and Lights Panel (0xD020)"
                                   : "Main Avionics Board (0xC200)";
            EXPECT_EQ(line, formatText("Index %2d: %s", slot, name));
            lines.insert(line);
        }
        EXPECT_EQ(lines.size(), 5u);
        const QFontMetrics metrics(list->font());
        for (int row = 0; row < list->count(); ++row) {
            const QString text = list->item(row)->text();
            EXPECT_GE(list->visualItemRect(list->item(row)).width(), metrics.horizontalAdvance(text))
                << text.toStdString();
        }
        // Shown whole, without scrolling: the list is as wide as its longest line.
        const QString longest = list->item(3)->text();
        EXPECT_TRUE(pumpUntil([&] { return list->horizontalScrollBar()->maximum() == 0; }))
            << "the list is " << list->viewport()->width() << " pixels wide";
        EXPECT_GE(list->viewport()->width(), metrics.horizontalAdvance(longest)) << longest.toStdString();
        click(window, IDC_QUIT);
    }
    CalimarLog::instance().close();
}

// A prompt that wraps to more lines than the first one moves neither list,
// so a click aimed at a line lands on it.
TEST(CalimarDialogQt, TheListsStayWhereTheyAreWhenThePromptWraps) {
    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    panels.add(0xD02A);
    {
        ShownDialog shown;
        gui::QtWindow& window = shown.window();
        QCoreApplication::processEvents();
        const auto places = [&] {
            QCoreApplication::processEvents();
            std::vector<QRect> rects;
            for (int id : {IDC_DEVICE_LIST, IDC_ITEM_LIST}) {
                QWidget* list = window.controlWidget(id);
                rects.emplace_back(list->mapTo(window.widget(), QPoint(0, 0)), list->size());
            }
            return rects;
        };
        const std::vector<QRect> first = places();
        const std::string prompts[] = {
            "Please set the LEFT throttle to the minimum position, and click the Calibrate button, or just click "
            "the Cancel button.",
            "Please set the LEFT throttle to the stop if this is a Turboprop, or the minimum point if not, and "
            "click the Calibrate button, or just click the Cancel button.",
        };
        for (const std::string& prompt : prompts) {
            window.setText(IDC_PROMPT, prompt);
            EXPECT_EQ(places(), first) << prompt;
        }
        click(window, IDC_QUIT);
    }
    CalimarLog::instance().close();
}

// A selection item's choice (here "Selection 2" of the flaps style), once
// taken, is no longer shown as one: the radios go back to their disabled,
// unchecked state.
TEST(CalimarDialogQt, ATakenChoiceLeavesNoRadioChecked) {
    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    testing::EmulatedPanel& console = panels.add(0xD02A);
    demo::PanelCalibrationAnswers answers(console, {selectionDescriptor(CALIBRATE_FLAPS_INVERTED, 0, 0)});
    {
        ShownDialog shown;
        gui::QtWindow& window = shown.window();
        clickEntry(window, IDC_DEVICE_LIST, 0);
        ASSERT_TRUE(pumpUntil([&] { return window.listCount(IDC_ITEM_LIST) == 1; }));
        clickEntry(window, IDC_ITEM_LIST, 0);
        const int second = IDC_SELECTION_FIRST + 1;
        ASSERT_TRUE(pumpUntil([&] { return window.isEnabled(second); }));
        // The choice is taken as it is clicked (a click on the radio's mark: the
        // middle of its cell may lie beyond its caption).
        auto* radio = dynamic_cast<QAbstractButton*>(window.controlWidget(second));
        ASSERT_NE(radio, nullptr);
        radio->click();
        // Taken, the device is chosen again and its items listed anew.
        const std::vector<demo::CalibrationRequest> taken = {{0, CALIBRATE_FLAPS_INVERTED, 1},
                                                             {0, CALIBRATE_FLAPS_INVERTED, 0xFF}};
        ASSERT_TRUE(pumpUntil([&] {
            return answers.itemRequests() == taken &&
                   window.text(IDC_PROMPT) == "Please highlight one of the Available Items to Calibrate.";
        })) << window.text(IDC_PROMPT);
        for (int radio = IDC_SELECTION_FIRST; radio <= IDC_SELECTION_LAST; ++radio) {
            EXPECT_FALSE(window.isEnabled(radio)) << radio;
            EXPECT_FALSE(window.isChecked(radio)) << radio;
        }
        click(window, IDC_QUIT);
    }
    CalimarLog::instance().close();
}

}  // namespace
}  // namespace axo::calimar
