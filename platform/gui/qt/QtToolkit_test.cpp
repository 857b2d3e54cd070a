#include "platform/gui/qt/QtToolkit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <signal.h>

#include <array>
#include <atomic>
#include <thread>

#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/gui/qt/WindowSystemClose.h"
#include "platform/process/StopSignals.h"
#include "testing/Eventually.h"

namespace axo::gui {
namespace {

using namespace std::chrono_literals;

// Runs the GUI thread's events until the condition holds (bounded).
bool processUntil(const std::function<bool()>& condition) {
    return axo::testing::eventually([&] {
        QCoreApplication::processEvents();
        return condition();
    });
}

TEST(QtToolkit, TasksFromOtherThreadsRunOnTheGuiThread) {
    QtToolkit& toolkit = offscreenToolkit();
    std::thread::id guiThread = std::this_thread::get_id();
    std::atomic<bool> postedRan = false, sent = false;
    std::thread::id postedOn, sentOn;
    std::thread worker([&] {
        toolkit.post([&] {
            postedOn = std::this_thread::get_id();
            postedRan = true;
        });
        sent = toolkit.send([&] { sentOn = std::this_thread::get_id(); }, 60s);
    });
    EXPECT_TRUE(processUntil([&] { return postedRan && sent; }));
    worker.join();
    EXPECT_EQ(postedOn, guiThread);
    EXPECT_EQ(sentOn, guiThread);
    bool inline_ = false;
    EXPECT_TRUE(toolkit.send([&] { inline_ = true; }, 1ms));  // on the GUI thread: at once
    EXPECT_TRUE(inline_);
}

TEST(QtToolkit, ATimerTicksUntilStoppedAndRunEndsWhenTheWindowCloses) {
    QtToolkit& toolkit = offscreenToolkit();
    static constexpr std::array<ControlSpec, 1> controls{{{2, ControlKind::Button, "QUIT"}}};
    static constexpr DialogSpec dialog{102, "Calibration", controls};
    auto window = toolkit.createWindow(dialog, nullptr, 0);
    int ticks = 0;
    int timer = 0;
    timer = toolkit.startTimer(1ms, [&] {
        if (++ticks == 3) {
            toolkit.stopTimer(timer);
            window->close();
        }
    });
    EXPECT_EQ(toolkit.run(*window), 0);  // returns once the third tick closed it
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(window->isShown());
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 3);
}

// A box stands over the other windows as a modal one does: a click on the
// window behind it reaches no control; the box's own OK ends it.
TEST(QtToolkit, AMessageBoxKeepsInputFromTheWindowsBehindIt) {
    QtToolkit& toolkit = offscreenToolkit();
    static constexpr std::array<ControlSpec, 1> controls{{{7, ControlKind::Button, "PRESS"}}};
    static constexpr DialogSpec dialog{103, "Dialog", controls};
    auto window = toolkit.createWindow(dialog, nullptr, 0);
    int clicks = 0;
    window->setNotificationHandler([&](const Notification& n) { clicks += n.controlId == 7; });
    window->show();
    auto* button = dynamic_cast<QPushButton*>(dynamic_cast<QtWindow&>(*window).controlWidget(7));
    ASSERT_NE(button, nullptr);
    bool boxEnded = false;
    toolkit.post([&] {
        toolkit.post([&] {
            QTest::mouseClick(button, Qt::LeftButton);
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                }
            }
        });
        toolkit.messageBox("in front", "Box");
        boxEnded = true;
    });
    EXPECT_TRUE(processUntil([&] { return boxEnded; }));
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// A stop signal that comes while a message box is open: the box goes, and
// the window gets the user's close (its cancel), so the dialog's quit runs.
// In a process of its own, since the signal stays seen for the process's life.
void closeOnAStopSignal() {
    QtToolkit& toolkit = offscreenToolkit();
    static constexpr std::array<ControlSpec, 1> controls{{{2, ControlKind::Button, "QUIT"}}};
    static constexpr DialogSpec dialog{102, "Calibration", controls};
    auto window = toolkit.createWindow(dialog, nullptr, 0);
    int cancels = 0;
    window->setNotificationHandler([&](const Notification& n) {
        if (n.controlId == 2 && n.event == ControlEvent::Clicked && ++cancels == 1) window->close();
    });
    if (!process::catchStopSignals()) std::exit(3);
    bool boxEnded = false;
    toolkit.post([&] {
        ::raise(SIGTERM);
        toolkit.messageBox("open when the signal comes", "Box");
        boxEnded = true;
    });
    // A quit that never comes fails instead of hanging.
    toolkit.startTimer(std::chrono::duration_cast<std::chrono::milliseconds>(axo::testing::kHangBound / 2),
                       [] { std::exit(5); });
    toolkit.run(*window);
    std::exit(boxEnded && cancels == 1 && !window->isShown() ? 0 : 4);
}

TEST(QtToolkitDeathTest, AStopSignalClosesTheWindowAsTheUsersCloseDoes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(closeOnAStopSignal(), ::testing::ExitedWithCode(0), "");
}

// The quit of a program whose dialog has a box of its own open (an About
// box run from a handler, which ignores its cancel, or a message box): the
// stop signal, the dialog's close or the user's close of its window (from
// the title bar) ends both runs.
enum class Quit { kStopSignal, kDialogClose, kWindowManagerClose };
enum class Box { kRunWindow, kMessageBox };

void quitWithABoxOpen(Quit quit, Box box) {
    QtToolkit& toolkit = offscreenToolkit();
    static constexpr std::array<ControlSpec, 1> controls{{{2, ControlKind::Button, "QUIT"}}};
    static constexpr DialogSpec dialog{102, "Dialog", controls};
    static constexpr DialogSpec about{100, "About", controls};
    auto window = toolkit.createWindow(dialog, nullptr, 0);
    auto aboutBox = toolkit.createWindow(about, nullptr, 0);
    window->setNotificationHandler([&](const Notification& n) {
        if (n.controlId == 2 && n.event == ControlEvent::Clicked) window->close();
    });
    aboutBox->setNotificationHandler([](const Notification&) {});
    QWidget* mainWidget = dynamic_cast<QtWindow&>(*window).widget();
    if (quit == Quit::kStopSignal && !process::catchStopSignals()) std::exit(3);
    bool boxEnded = false;
    toolkit.post([&] {
        toolkit.post([&] {
            if (quit == Quit::kStopSignal) ::raise(SIGTERM);
            else if (quit == Quit::kWindowManagerClose) closeAsTheWindowManagerDoes(*mainWidget);
            else window->close();
        });
        if (box == Box::kRunWindow) toolkit.run(*aboutBox);
        else toolkit.messageBox("open when the quit comes", "Box");
        boxEnded = true;
    });
    toolkit.startTimer(std::chrono::duration_cast<std::chrono::milliseconds>(axo::testing::kHangBound / 2),
                       [] { std::exit(5); });
    toolkit.run(*window);
    std::exit(boxEnded && !window->isShown() && !aboutBox->isShown() ? 0 : 4);
}

TEST(QtToolkitDeathTest, TheQuitIsNotHeldByABoxLeftOpen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Quit quit : {Quit::kStopSignal, Quit::kDialogClose, Quit::kWindowManagerClose}) {
        for (const Box box : {Box::kRunWindow, Box::kMessageBox}) {
            SCOPED_TRACE(::testing::Message() << "quit " << static_cast<int>(quit) << ", box " << static_cast<int>(box));
            EXPECT_EXIT(quitWithABoxOpen(quit, box), ::testing::ExitedWithCode(0), "");
        }
    }
}

}  // namespace
}  // namespace axo::gui
