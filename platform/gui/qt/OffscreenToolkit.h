#pragma once
// For the Qt tests and the benchmark: one toolkit for the whole program, on
// the offscreen platform so that no display is needed. The offscreen
// platform's notes about what it cannot do are kept out of the output, and
// Qt's runtime folder is one of the program's own, removed at its end.

#include <QtGlobal>

#include <cstdlib>
#include <filesystem>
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

inline QtToolkit& offscreenToolkit() {
    static QtToolkit* toolkit = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (!ownRuntimeFolder().empty()) setenv("XDG_RUNTIME_DIR", ownRuntimeFolder().c_str(), 1);
        standardMessageHandler() = qInstallMessageHandler(quietOffscreenNotes);
        return new QtToolkit();
    }();
    return *toolkit;
}

}  // namespace axo::gui
