#pragma once
// For the Qt tests and the benchmark: one toolkit for the whole program, on
// the offscreen platform so that no display is needed. The offscreen
// platform's notes about what it cannot do are kept out of the output, and
// Qt's runtime folder is one of the program's own, removed at its end.
// Beside the platform's own first screen (800 x 600) stand a laptop's
// (1366 x 768) and a desktop's (1920 x 1080), to the right of it, so that a
// test can open a window on either (offscreenScreen).

#include <QGuiApplication>
#include <QScreen>
#include <QtGlobal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/gui/qt/QtToolkit.h"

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

inline QtToolkit& offscreenToolkit() {
    static QtToolkit* toolkit = [] {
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

}  // namespace axo::gui
