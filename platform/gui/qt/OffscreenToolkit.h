#pragma once
// For the Qt tests and the benchmark: one toolkit for the whole program, on
// the offscreen platform so that no display is needed. The offscreen
// platform's notes about what it cannot do are kept out of the output.

#include <QtGlobal>

#include <cstdlib>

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

inline QtToolkit& offscreenToolkit() {
    static QtToolkit* toolkit = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        standardMessageHandler() = qInstallMessageHandler(quietOffscreenNotes);
        return new QtToolkit();
    }();
    return *toolkit;
}

}  // namespace axo::gui
