#include "platform/gui/qt/QtToolkit.h"

#include <QClipboard>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include "platform/gui/PostAndWait.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/process/StopSignals.h"

// Under LeakSanitizer: fontconfig, which Qt uses to find the desktop's
// fonts, loses a small block of its own when it first loads its
// configuration (once per process, nothing of ours). Every program that uses
// the Qt backend links this file, so this one suppression serves them all.
// The sanitizer runtime calls this; in other builds it is unused.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace axo::gui {

namespace {

// Ends every message box's own loop.
void dismissMessageBoxes() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) box->reject();
    }
}

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
        return true;
    default:
        return false;
    }
}

// While a box is up the other windows take no input, as under a modal box;
// a window's close is no input and still arrives. Qt drops the window
// manager's close for a window a modal window blocks, so the box is shown
// without modality and this stands in for it.
class InputOnlyTo : public QObject {
public:
    explicit InputOnlyTo(QWidget& box) : box_(box) { QCoreApplication::instance()->installEventFilter(this); }
    ~InputOnlyTo() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputOnlyTo(const InputOnlyTo&) = delete;
    InputOnlyTo& operator=(const InputOnlyTo&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isUserInput(event->type())) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget && widget->window() != &box_;
    }

private:
    QWidget& box_;
};

}  // namespace

QtToolkit::QtToolkit() {
    if (!QApplication::instance()) ownApplication_ = std::make_unique<QApplication>(argc_, argv_);
}

QtToolkit::~QtToolkit() {
    {
        std::lock_guard lock(liveness_->mutex);
        liveness_->alive = false;
    }
    for (auto& [id, timer] : timers_) delete timer;
}

std::unique_ptr<Window> QtToolkit::createWindow(const DialogSpec& spec, Window* parent, int tabBarId) {
    auto* parentWindow = dynamic_cast<QtWindow*>(parent);
    QWidget* parentWidget = parentWindow ? parentWindow->widget() : nullptr;
    auto window = std::make_unique<QtWindow>(spec, parentWidget);
    if (parentWindow) parentWindow->adoptPage(tabBarId, window->widget());
    return window;
}

// A run inside another (a box run from a dialog's handler) holds the outer
// loop until it ends: so a window's close also closes the windows run on top
// of it and the message boxes, and the program's quit is not held by a box
// left open.
int QtToolkit::run(Window& window) {
    auto* qtWindow = dynamic_cast<QtWindow*>(&window);
    if (!qtWindow || !qtWindow->widget()) return 0;
    QEventLoop loop;
    const std::size_t depth = runs_.size();
    runs_.push_back({qtWindow, false});
    auto previous = qtWindow->onClosed;
    qtWindow->onClosed = [this, &loop, previous, depth] {
        if (previous) previous();
        runs_[depth].closed = true;
        closeRunsAbove(depth);
        loop.quit();
    };
    const auto stopWatch = depth == 0 ? closeOnStopSignal() : nullptr;
    qtWindow->show();
    loop.exec();
    qtWindow->onClosed = previous;
    runs_.pop_back();
    return 0;
}

void QtToolkit::closeRunsAbove(std::size_t depth) {
    dismissMessageBoxes();
    for (std::size_t run = runs_.size(); run-- > depth + 1;) {
        if (!runs_[run].closed) runs_[run].window->close();
    }
}

// A stop signal (SIGTERM, SIGINT) gives the outermost window the user's
// close, so the dialog's own quit runs, whatever box is open; one watch for
// all runs (the descriptor stays readable, and a second watch on it would
// take the signal from the first). Null while the program does not catch
// stop signals.
std::unique_ptr<QSocketNotifier> QtToolkit::closeOnStopSignal() {
    const int stop = process::stopDescriptor();
    if (stop < 0) return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(stop, QSocketNotifier::Read);
    QSocketNotifier* watching = notifier.get();
    QObject::connect(watching, &QSocketNotifier::activated, [this, watching] {
        watching->setEnabled(false);
        dismissMessageBoxes();  // their loops would hold the outermost one
        if (!runs_.empty()) runs_.front().window->userClose();
    });
    return notifier;
}

void QtToolkit::post(std::function<void()> task) {
    auto liveness = liveness_;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [liveness, task = std::move(task)] {
            {
                std::lock_guard lock(liveness->mutex);
                if (!liveness->alive) return;
            }
            task();
        },
        Qt::QueuedConnection);
}

bool QtToolkit::send(std::function<void()> task, std::chrono::milliseconds timeout) {
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        task();  // already on the GUI thread: waiting would never end
        return true;
    }
    return postAndWait([this](std::function<void()> posted) { post(std::move(posted)); },
                       std::move(task), timeout);
}

int QtToolkit::startTimer(std::chrono::milliseconds interval, std::function<void()> tick) {
    auto* timer = new QTimer();
    timer->setInterval(interval);
    QObject::connect(timer, &QTimer::timeout, timer, std::move(tick));
    timer->start();
    int id = nextTimer_++;
    timers_[id] = timer;
    return id;
}

void QtToolkit::stopTimer(int timerId) {
    auto found = timers_.find(timerId);
    if (found == timers_.end()) return;
    found->second->stop();
    found->second->deleteLater();  // the tick may be stopping its own timer
    timers_.erase(found);
}

// The box's own loop ends at its OK, its close, or when a window's close
// dismisses it (closeRunsAbove); the box goes with its parent if that goes first.
void QtToolkit::messageBox(std::string_view text, std::string_view caption) {
    QPointer<QMessageBox> box = new QMessageBox(
        QMessageBox::Information, QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok,
        QApplication::activeWindow());
    box->setWindowModality(Qt::NonModal);
    QEventLoop loop;
    QObject::connect(box, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    {
        const InputOnlyTo onlyTheBox(*box);
        box->show();
        loop.exec();
    }
    delete box.data();
}

void QtToolkit::setClipboardText(std::string_view text) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace axo::gui
