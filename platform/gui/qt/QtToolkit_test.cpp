#include "platform/gui/qt/QtToolkit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <signal.h>

#include <algorithm>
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

// The message boxes shown now, the oldest first.
std::vector<QMessageBox*> shownBoxes() {
    std::vector<QMessageBox*> boxes;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) boxes.push_back(box);
    }
    std::sort(boxes.begin(), boxes.end(), [](QMessageBox* a, QMessageBox* b) { return a->text() < b->text(); });
    return boxes;
}

// Lets the window system's queued events (activations) arrive.
void letTheWindowSystemAct() {
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
}

// A program's main window (a tab bar with two tabs, a button) run by the
// toolkit, and what reached it.
struct MainWindow {
    static constexpr std::array<ControlSpec, 2> controls{{{7, ControlKind::Button, "PRESS", 0, 0, 0},
                                                          {1116, ControlKind::TabBar, "", 0, 1, 0}}};
    static constexpr DialogSpec dialog{103, "Dialog", controls};

    MainWindow() {
        window->setNotificationHandler([this](const Notification& n) {
            clicks += n.controlId == 7;
            if (n.controlId == 2) window->close();
        });
        window->addTab(1116, "one");
        window->addTab(1116, "two");
    }
    QWidget& widget() const { return *dynamic_cast<QtWindow&>(*window).widget(); }
    QWidget& button() const { return *dynamic_cast<QtWindow&>(*window).controlWidget(7); }
    // Runs the window until `inside` (posted once the loop runs) has ended,
    // or a hang: then every box is dismissed. False on a hang.
    bool runWhile(const std::function<void()>& inside) {
        bool ended = false, held = false;
        toolkit.post([&] {
            inside();
            ended = true;
            window->close();
        });
        const int guard = toolkit.startTimer(std::chrono::duration_cast<std::chrono::milliseconds>(axo::testing::kHangBound / 3), [&] {
            held = true;
            for (QMessageBox* box : shownBoxes()) box->reject();
        });
        toolkit.run(*window);
        toolkit.stopTimer(guard);
        letTheWindowSystemAct();
        return ended && !held;
    }

    QtToolkit& toolkit = offscreenToolkit();
    std::unique_ptr<Window> window = toolkit.createWindow(dialog, nullptr, 0);
    int clicks = 0;
};

// A box stands over the program's main window, transient for it, as a
// modal one does, also when the window is placed after the box came up (as
// a window manager places it at the start): a click on the window behind
// it reaches no control and raises the box again; the box's own OK ends it.
TEST(QtToolkit, AMessageBoxKeepsInputFromTheWindowsBehindIt) {
    MainWindow main;
    bool transient = false, raised = false;
    QPoint offCentre, offCentreAfterAMove;
    EXPECT_TRUE(main.runWhile([&] {
        main.toolkit.post([&] {
            const std::vector<QMessageBox*> boxes = shownBoxes();
            if (boxes.size() != 1) return;
            QMessageBox& box = *boxes.front();
            transient = box.windowHandle() && box.windowHandle()->transientParent() == main.widget().windowHandle();
            const auto boxOffCentre = [&] { return box.geometry().center() - main.widget().geometry().center(); };
            offCentre = boxOffCentre();
            main.widget().move(main.widget().pos() + QPoint(40, 30));
            letTheWindowSystemAct();
            offCentreAfterAMove = boxOffCentre();
            main.widget().activateWindow();  // as a window manager does on a click
            letTheWindowSystemAct();
            QTest::mouseClick(&main.button(), Qt::LeftButton);
            letTheWindowSystemAct();
            raised = QApplication::activeWindow() == &box;
            QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
        });
        main.toolkit.messageBox("in front", "Box", MessageKind::Information);
    }));
    EXPECT_TRUE(transient) << "the box is not transient for the main window";
    EXPECT_EQ(offCentreAfterAMove, offCentre) << "the box did not follow the window";
    EXPECT_TRUE(raised) << "a click behind the box left it behind";
    EXPECT_EQ(main.clicks, 0);
    main.window->show();
    QTest::mouseClick(&main.button(), Qt::LeftButton);
    EXPECT_EQ(main.clicks, 1);
}

// Two boxes up at once (a damaged configuration and a wrong setting told
// at the start): each takes its own answer, the older one first, and both
// go; each carries the icon of its kind. The answers a user gives a box.
enum class Answer { kClickOk, kReturn, kSpace, kEscape };

void give(Answer answer, QMessageBox& box) {
    switch (answer) {
    case Answer::kClickOk: QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton); break;
    case Answer::kReturn: QTest::keyClick(&box, Qt::Key_Return); break;
    case Answer::kSpace: QTest::keyClick(box.button(QMessageBox::Ok), Qt::Key_Space); break;
    case Answer::kEscape: QTest::keyClick(&box, Qt::Key_Escape); break;
    }
}

TEST(QtToolkit, TwoBoxesUpAtOnceAreEachAnswered) {
    for (const Answer answer : {Answer::kClickOk, Answer::kReturn, Answer::kSpace, Answer::kEscape}) {
        SCOPED_TRACE(static_cast<int>(answer));
        MainWindow main;
        int ended = 0;
        std::vector<QMessageBox::Icon> icons;
        std::size_t shown = 0, left = 0;
        EXPECT_TRUE(main.runWhile([&] {
            main.toolkit.post([&] {
                main.toolkit.post([&] {
                    const std::vector<QMessageBox*> boxes = shownBoxes();
                    shown = boxes.size();
                    for (QMessageBox* box : boxes) icons.push_back(box->icon());
                    for (QMessageBox* box : boxes) give(answer, *box);
                    left = shownBoxes().size();
                });
                main.toolkit.messageBox("2 no such setting", "Box", MessageKind::Information);
                ++ended;
            });
            main.toolkit.messageBox("1 a damaged configuration", "Box", MessageKind::Warning);
            ++ended;
        }));
        EXPECT_EQ(shown, 2u);
        EXPECT_EQ(icons, (std::vector<QMessageBox::Icon>{QMessageBox::Warning, QMessageBox::Information}));
        EXPECT_EQ(left, 0u) << "a box took no answer";
        EXPECT_EQ(ended, 2);
    }
}

// While a box is up, the keys Qt's shortcuts take (Ctrl+Tab switches the
// tabs) change nothing in the window behind it, also when that window is
// the active one (a click raised it); once the box is gone they do.
TEST(QtToolkit, AShortcutToTheWindowBehindABoxChangesNothing) {
    MainWindow main;
    int tabWhileBoxed = -1;
    EXPECT_TRUE(main.runWhile([&] {
        main.toolkit.post([&] {
            main.widget().activateWindow();
            letTheWindowSystemAct();
            QTest::keyClick(main.widget().windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyClick(&main.button(), Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyClick(&main.widget(), Qt::Key_PageDown, Qt::ControlModifier);
            tabWhileBoxed = main.window->currentTab(1116);
            for (QMessageBox* box : shownBoxes()) give(Answer::kClickOk, *box);
        });
        main.toolkit.messageBox("in front", "Box", MessageKind::Information);
    }));
    EXPECT_EQ(tabWhileBoxed, 0);
    main.window->show();
    main.widget().activateWindow();
    letTheWindowSystemAct();
    QTest::keyClick(main.widget().windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(main.window->currentTab(1116), 1);
}

// A box the program runs (its About box) is a dialog of the main window:
// transient for it, over its middle, and the main window takes no input
// while it is up.
TEST(QtToolkit, ABoxRunFromTheMainWindowStandsOverIt) {
    static constexpr std::array<ControlSpec, 1> aboutControls{{{1, ControlKind::Button, "OK"}}};
    static constexpr DialogSpec aboutDialog{100, "About", aboutControls};
    MainWindow main;
    main.widget().resize(500, 400);
    auto about = main.toolkit.createWindow(aboutDialog, nullptr, 0);
    about->setNotificationHandler([&](const Notification& n) {
        if (n.controlId == 1) about->close();
    });
    QWidget& aboutWidget = *dynamic_cast<QtWindow&>(*about).widget();
    bool transient = false;
    QPoint offCentre;
    EXPECT_TRUE(main.runWhile([&] {
        main.toolkit.post([&] {
            transient = aboutWidget.windowHandle() &&
                        aboutWidget.windowHandle()->transientParent() == main.widget().windowHandle();
            offCentre = aboutWidget.frameGeometry().center() - main.widget().frameGeometry().center();
            QTest::mouseClick(&main.button(), Qt::LeftButton);
            QTest::mouseClick(dynamic_cast<QtWindow&>(*about).controlWidget(1), Qt::LeftButton);
        });
        main.toolkit.run(*about);
    }));
    EXPECT_TRUE(transient) << "the box is not transient for the main window";
    EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << ", " << offCentre.y();
    EXPECT_EQ(main.clicks, 0);
    EXPECT_FALSE(about->isShown());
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
        toolkit.messageBox("open when the signal comes", "Box", MessageKind::Information);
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
        else toolkit.messageBox("open when the quit comes", "Box", MessageKind::Information);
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
