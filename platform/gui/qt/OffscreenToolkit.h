#pragma once
// For the Qt tests and the benchmark: one toolkit for the whole program, on
// the offscreen platform so that no display is needed. The offscreen
// platform's notes about what it cannot do are kept out of the output, and
// Qt's runtime folder is one of the program's own, removed at its end.
// Beside the platform's own first screen (800 x 600) stand a laptop's
// (1366 x 768) and a desktop's (1920 x 1080), to the right of it, so that a
// test can open a window on either (offscreenScreen).
//
// With AXO_TEST_FRAMED_SCREEN=WIDTHxHEIGHT (scripts/grab-pictures sets it)
// the toolkit runs on Qt's X11 platform instead, on a virtual X server of
// that one screen with openbox (FramedDisplay.h), so that windows open
// framed as under a desktop's window manager; offscreen where there is none.

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/gui/qt/FramedDisplay.h"
#include "platform/gui/qt/QtToolkit.h"
#include "testing/Eventually.h"

namespace axo::gui {

inline QtMessageHandler& standardMessageHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void quietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints")) ||
        message.contains(QLatin1String("XDG_RUNTIME_DIR"))) {
        return;
    }
    if (QtMessageHandler standard = standardMessageHandler()) standard(type, context, message);
}

// Without XDG_RUNTIME_DIR Qt makes a runtime folder in the temporary folder
// and leaves it there after every run.
inline const std::string& ownRuntimeFolder() {
    static const struct Folder {
        std::string path;
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "axo-qt-runtime-XXXXXX").string();
            if (mkdtemp(pattern.data())) path = pattern;  // mode 0700, as Qt wants it
        }
        ~Folder() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
    } folder;
    return folder.path;
}

// The offscreen platform's screens, as its configuration file gives them;
// empty when the file cannot be written (then the platform has its one).
inline std::string offscreenScreensConfiguration(const std::string& folder) {
    if (folder.empty()) return {};
    const std::string file = folder + "/offscreen-screens.json";
    std::ofstream out(file);
    out << R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true, "screens": [)"
        << R"({"name": "offscreen", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBpi": 96, "dpr": 1},)"
        << R"({"name": "laptop", "x": 800, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBpi": 96, "dpr": 1},)"
        << R"({"name": "desktop", "x": 2166, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})";
    return out.good() ? file : std::string();
}

// The framed display AXO_TEST_FRAMED_SCREEN asks for; null when it asks for
// none or there is none.
inline const FramedDisplay* framedTestDisplay() {
    static const std::unique_ptr<FramedDisplay> display = []() -> std::unique_ptr<FramedDisplay> {
        const char* screen = std::getenv("AXO_TEST_FRAMED_SCREEN");
        int width = 0, height = 0;
        if (!screen || std::sscanf(screen, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) return nullptr;
        auto framed = std::make_unique<FramedDisplay>(width, height);
        if (framed->name().empty()) {
            std::fprintf(stderr, "AXO_TEST_FRAMED_SCREEN: no Xvfb with openbox here; offscreen instead\n");
            return nullptr;
        }
        return framed;
    }();
    return display.get();
}

inline QtToolkit& offscreenToolkit() {
    static QtToolkit* toolkit = [] {
        if (const FramedDisplay* framed = framedTestDisplay()) {
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            setenv("DISPLAY", framed->name().c_str(), 1);
            if (!ownRuntimeFolder().empty()) setenv("XDG_RUNTIME_DIR", ownRuntimeFolder().c_str(), 1);
            return new QtToolkit();
        }
        const std::string screens = offscreenScreensConfiguration(ownRuntimeFolder());
        const std::string platform = screens.empty() ? "offscreen" : "offscreen:configfile=" + screens;
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
        if (!ownRuntimeFolder().empty()) setenv("XDG_RUNTIME_DIR", ownRuntimeFolder().c_str(), 1);
        standardMessageHandler() = qInstallMessageHandler(quietOffscreenNotes);
        return new QtToolkit();
    }();
    return *toolkit;
}

// The offscreen screen of that size, null when there is none.
inline QScreen* offscreenScreen(QSize size) {
    offscreenToolkit();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().size() == size) return screen;
    }
    return nullptr;
}

// Once a shown window has opened as it stays: framed (offscreen at once;
// under a window manager once it has framed the window) and its frame fitted
// into the screen. False on a hang.
inline bool openedFramed(QWidget& window) {
    return axo::testing::eventually([&] {
        QCoreApplication::processEvents();
        const QWindow* platformWindow = window.windowHandle();
        return platformWindow && !platformWindow->frameMargins().isNull() && window.screen() &&
               window.screen()->availableGeometry().contains(window.frameGeometry());
    });
}

}  // namespace axo::gui
