#pragma once
// For the Qt tests: a window's close as the window manager asks for it (its
// close button), which Qt routes through its window-system queue, where a
// window that a modal window blocks loses it; QWidget::close() and
// QWindow::close() take a shorter way that no modal window stops. The
// queue's entry is no public API of Qt 6 (its header is a private one), so
// the one function is declared here as Qt's Gui library exports it.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>

class QWindowSystemInterface {
public:
    class SynchronousDelivery;
    template <typename Delivery>
    static bool handleCloseEvent(QWindow* window);
};

namespace axo::gui {

// The user's close of a shown top-level widget, as from its title bar.
inline void closeAsTheWindowManagerDoes(QWidget& widget) {
    if (QWindow* window = widget.windowHandle()) {
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(window);
    }
}

// Once a message box is up: the user's close of the widget, as above. The
// event loop's passes look for the box.
inline void closeOnceABoxIsUp(QWidget& widget) {
    auto* look = new QTimer(&widget);
    QObject::connect(look, &QTimer::timeout, look, [look, &widget] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!qobject_cast<QMessageBox*>(top) || !top->isVisible()) continue;
            look->stop();
            look->deleteLater();
            closeAsTheWindowManagerDoes(widget);
            return;
        }
    });
    look->start(10);
}

}  // namespace axo::gui
