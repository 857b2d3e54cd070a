// What a window manager decides, tried under a real one: Qt's X11 platform
// on a virtual X server with openbox (FramedDisplay.h), in a process of its
// own, since the other tests' application runs on the offscreen platform;
// and what no window manager does, on a bare X server. Skipped where Xvfb,
// openbox or Qt's X11 platform is missing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>
#include <xcb/xcb.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gui/qt/CaptionedLamps.h"
#include "platform/gui/qt/FramedDisplay.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "testing/Eventually.h"

namespace axo::gui {
namespace {

// Set by the test for the process the death test runs, which runs the test again.
constexpr const char* kDisplayVariable = "AXO_TEST_FRAMED_DISPLAY";

bool x11PlatformInstalled() {
    return std::filesystem::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() +
                                   "/platforms/libqxcb.so");
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The frame round the window as the X server has it now: the window's
// place on the root window grown by the frame the window manager gives
// (_NET_FRAME_EXTENTS); nothing while the window manager has not framed it.
std::optional<QRect> frameOnTheServer(QWidget& widget) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const auto window = static_cast<xcb_window_t>(widget.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr);
    xcb_get_property_reply_t* extents = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, atomNamed(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    std::optional<QRect> frame;
    if (size && place && extents && xcb_get_property_value_length(extents) == 16) {
        const auto* edge = static_cast<const uint32_t*>(xcb_get_property_value(extents));  // left, right, top, bottom
        frame = QRect(place->dst_x - int(edge[0]), place->dst_y - int(edge[2]), size->width + int(edge[0] + edge[1]),
                      size->height + int(edge[2] + edge[3]));
    }
    std::free(size);
    std::free(place);
    std::free(extents);
    return frame;
}

// A window whose largest page wants more than the screen, as Tolvane's
// does on a laptop, placed by the window manager or at the screen's corner
// by the program (then the window manager frames it where it is, and the
// window neither moves nor changes its size): once the window manager has
// framed it, the frame lies within the screen's available area and takes
// its whole height. Exit code 0 when it does.
enum class Placed { kByTheWindowManager, kAtTheCorner };

// A top-level window with a tab bar whose one page holds captioned lamps.
struct WindowWithAPage {
    WindowWithAPage(QtToolkit& toolkit, int lamps, int columns)
        : pageControls(captionedLamps(lamps, columns)), pageSpec{187, "Lamps", pageControls} {
        window = toolkit.createWindow(spec, nullptr, 0);
        page = toolkit.createWindow(pageSpec, window.get(), 1116);
        page->show();
    }
    QWidget& widget() const { return *dynamic_cast<QtWindow&>(*window).widget(); }

    static constexpr std::array<ControlSpec, 2> controls{{{1989, ControlKind::Button, "Close", 0, 0, 0},
                                                          {1116, ControlKind::TabBar, "", 0, 1, 0}}};
    static constexpr DialogSpec spec{130, "Framed", controls};
    std::vector<ControlSpec> pageControls;
    DialogSpec pageSpec;
    std::unique_ptr<Window> window;
    std::unique_ptr<Window> page;
};

bool framedWithinTheScreen(Placed placed) {
    QtToolkit toolkit;
    const WindowWithAPage framed(toolkit, 400, 20);
    QWidget& widget = framed.widget();
    if (placed == Placed::kAtTheCorner) widget.move(widget.screen()->availableGeometry().topLeft());
    framed.window->show();
    const QRect room = widget.screen()->availableGeometry();
    std::optional<QRect> frame;
    const bool inside = axo::testing::eventually(
        [&] {
            QCoreApplication::processEvents();
            frame = frameOnTheServer(widget);
            return frame && room.contains(*frame) && frame->height() == room.height();
        },
        axo::testing::kHangBound / 4);
    if (!inside && frame) {
        std::fprintf(stderr, "frame %d x %d at %d, %d on a room of %d x %d\n", frame->width(), frame->height(),
                     frame->x(), frame->y(), room.width(), room.height());
    }
    return inside;
}

// In the death test's process: Qt's X11 platform on the display, the
// check's exit code 0 when it holds. The application ends before the
// process does, so that its threads do.
[[noreturn]] void checkOnTheDisplay(const char* display, const std::function<bool()>& check) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DISPLAY", display, 1);
    if (!ownRuntimeFolder().empty()) setenv("XDG_RUNTIME_DIR", ownRuntimeFolder().c_str(), 1);
    std::exit(check() ? 0 : 1);
}

TEST(QtUnderAWindowManager, AWindowOpensWithItsFrameWithinTheScreen) {
    std::optional<FramedDisplay> display;
    if (!std::getenv(kDisplayVariable)) {
        if (!x11PlatformInstalled()) GTEST_SKIP() << "Qt's X11 platform is not installed";
        display.emplace(1366, 768);
        if (display->name().empty()) GTEST_SKIP() << "no Xvfb with openbox here";
        setenv(kDisplayVariable, display->name().c_str(), 1);
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Placed placed : {Placed::kByTheWindowManager, Placed::kAtTheCorner}) {
        SCOPED_TRACE(static_cast<int>(placed));
        EXPECT_EXIT(checkOnTheDisplay(std::getenv(kDisplayVariable), [placed] { return framedWithinTheScreen(placed); }),
                    ::testing::ExitedWithCode(0), "");
    }
    unsetenv(kDisplayVariable);
}

// The user maximises the window and restores it from the window manager's
// side (as its title bar's button does, a pager's request): the frame from
// before the maximise comes back, its size and its place. Exit code 0 when
// it does.
void askForMaximised(QWidget& widget, bool maximised) {
    xcb_connection_t* connection = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(widget.winId());
    message.type = atomNamed(connection, "_NET_WM_STATE");
    message.data.data32[0] = maximised ? 1 : 0;  // add, remove
    message.data.data32[1] = atomNamed(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    message.data.data32[2] = atomNamed(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    message.data.data32[3] = 2;  // asked for by the user's tools
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

bool restoredToItsFrame() {
    QtToolkit toolkit;
    const WindowWithAPage restored(toolkit, 24, 6);
    QWidget& widget = restored.widget();
    restored.window->show();
    const QRect room = widget.screen()->availableGeometry();
    std::optional<QRect> frame;
    const auto frameBecomes = [&](const std::function<bool(const QRect&)>& wanted) {
        return axo::testing::eventually(
            [&] {
                QCoreApplication::processEvents();
                frame = frameOnTheServer(widget);
                return frame && wanted(*frame);
            },
            axo::testing::kHangBound / 4);
    };
    const auto tell = [&](const char* what) {
        if (!frame) std::fprintf(stderr, "%s: no frame\n", what);
        if (frame) std::fprintf(stderr, "%s: frame %d x %d at %d, %d\n", what, frame->width(), frame->height(), frame->x(), frame->y());
        return false;
    };
    if (!frameBecomes([&](const QRect& framed) { return room.contains(framed) && framed.size() != room.size(); })) return tell("opened");
    const QRect before = *frame;
    askForMaximised(widget, true);
    if (!frameBecomes([&](const QRect& framed) { return framed == room; })) return tell("maximised");
    askForMaximised(widget, false);
    if (!frameBecomes([&](const QRect& framed) { return framed == before; })) return tell("restored");
    return true;
}

TEST(QtUnderAWindowManager, AWindowRestoredFromMaximisedTakesBackItsFrame) {
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        std::optional<FramedDisplay> display;
        if (!std::getenv(kDisplayVariable)) {
            if (!x11PlatformInstalled()) GTEST_SKIP() << "Qt's X11 platform is not installed";
            display.emplace(screen.width(), screen.height());
            if (display->name().empty()) GTEST_SKIP() << "no Xvfb with openbox here";
            setenv(kDisplayVariable, display->name().c_str(), 1);
        }
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(checkOnTheDisplay(std::getenv(kDisplayVariable), restoredToItsFrame), ::testing::ExitedWithCode(0), "");
        if (display) unsetenv(kDisplayVariable);
    }
}

// Without a window manager no one gives a new window the keyboard's focus
// (the keys go where the pointer is): each box takes it as it comes up, and
// as the newer of two ends, the older one takes it back. Exit code 0 when
// they do.
bool theNewestBoxHasTheFocus() {
    QtToolkit toolkit;
    static constexpr std::array<ControlSpec, 1> controls{{{1989, ControlKind::Button, "Close"}}};
    static constexpr DialogSpec spec{130, "Bare", controls};
    auto window = toolkit.createWindow(spec, nullptr, 0);
    window->setNotificationHandler([&](const Notification& n) {
        if (n.controlId == 2) window->close();
    });
    xcb_connection_t* connection = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const auto focusedOn = [&](const char* text) {
        QMessageBox* shown = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible() && box->text() == text) shown = box;
        }
        return shown && axo::testing::eventually([&] {
                   QCoreApplication::processEvents();
                   xcb_get_input_focus_reply_t* focus =
                       xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
                   const bool on = focus && focus->focus == static_cast<xcb_window_t>(shown->winId());
                   std::free(focus);
                   return on;
               }, axo::testing::kHangBound / 4);
    };
    const auto answer = [](const char* text) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible() && box->text() == text) box->accept();
        }
    };
    bool older = false, newer = false, olderAgain = false;
    toolkit.post([&] {
        toolkit.post([&] {
            older = focusedOn("older");
            toolkit.post([&] {
                newer = focusedOn("newer");
                answer("newer");
                olderAgain = focusedOn("older");
                answer("older");
            });
            toolkit.messageBox("newer", "Box", MessageKind::Information);
        });
        toolkit.messageBox("older", "Box", MessageKind::Information);
        window->close();
    });
    toolkit.run(*window);
    if (!(older && newer && olderAgain)) std::fprintf(stderr, "focus: older %d, newer %d, older again %d\n", older, newer, olderAgain);
    return older && newer && olderAgain;
}

TEST(QtOnABareXServer, TheNewestBoxTakesTheKeyboardsFocus) {
    std::optional<FramedDisplay> display;
    if (!std::getenv(kDisplayVariable)) {
        if (!x11PlatformInstalled()) GTEST_SKIP() << "Qt's X11 platform is not installed";
        display.emplace(1366, 768, FramedDisplay::Manager::kNone);
        if (display->name().empty()) GTEST_SKIP() << "no Xvfb here";
        setenv(kDisplayVariable, display->name().c_str(), 1);
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(checkOnTheDisplay(std::getenv(kDisplayVariable), theNewestBoxHasTheFocus), ::testing::ExitedWithCode(0), "");
    unsetenv(kDisplayVariable);
}

}  // namespace
}  // namespace axo::gui
