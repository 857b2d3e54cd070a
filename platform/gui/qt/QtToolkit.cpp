#include "platform/gui/qt/QtToolkit.h"

#include <QClipboard>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include "platform/gui/PostAndWait.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/process/StopSignals.h"

// Under LeakSanitizer: fontconfig, which Qt uses to find the desktop's
// fonts, loses a small block of its own when it first loads its
// configuration, and on Qt's X11 platform libdbus keeps the read buffer of
// the bus connection Qt shares, never closed (once per process each,
// nothing of ours). Every program that uses the Qt backend links this file,
// so these suppressions serve them all. The sanitizer runtime calls this;
// in other builds it is unused.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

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

// The widget of a platform window; null for one no widget has.
QWidget* widgetOf(const QWindow& window) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == &window) return top;
    }
    return nullptr;
}

// The window an input event goes to: a widget's, a platform window's (keys
// reach it before its focus widget), or that of the widget a shortcut
// belongs to (a shortcut's event goes to the shortcut); null for none.
QWidget* windowOf(QObject* target) {
    for (QObject* object = target; object; object = object->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(object)) return widget->window();
        if (auto* window = qobject_cast<QWindow*>(object)) return widgetOf(*window);
    }
    return nullptr;
}

// While a box is up the windows behind it take no input, as under a modal
// box, and a click on one raises the box again; a window's close is no
// input and still arrives. Qt drops the window manager's close for a window
// a modal window blocks, so the boxes are shown without modality and this
// stands in for it.
class InputToBoxes : public QObject {
public:
    InputToBoxes(std::function<bool(const QWidget*)> takesInput, std::function<void()> raiseBox)
        : takesInput_(std::move(takesInput)), raiseBox_(std::move(raiseBox)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputToBoxes() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputToBoxes(const InputToBoxes&) = delete;
    InputToBoxes& operator=(const InputToBoxes&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isUserInput(event->type()) || takesInput_(windowOf(watched))) return false;
        if (event->type() == QEvent::MouseButtonPress) raiseBox_();
        return true;
    }

private:
    std::function<bool(const QWidget*)> takesInput_;
    std::function<void()> raiseBox_;
};

// The boxes stand over the main window: when it moves while they are up
// (a window manager places it after a box came up at the start), they move
// with it.
class BoxesFollow : public QObject {
public:
    BoxesFollow(QWidget& owner, std::function<void(QPoint)> shift)
        : owner_(&owner), place_(owner.pos()), shift_(std::move(shift)) {
        owner.installEventFilter(this);
    }
    ~BoxesFollow() override {
        if (owner_) owner_->removeEventFilter(this);
    }
    BoxesFollow(const BoxesFollow&) = delete;
    BoxesFollow& operator=(const BoxesFollow&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == owner_ && event->type() == QEvent::Move && owner_->pos() != place_) {
            const QPoint moved = owner_->pos() - place_;
            place_ = owner_->pos();
            shift_(moved);
        }
        return false;
    }

private:
    QPointer<QWidget> owner_;
    QPoint place_;
    std::function<void(QPoint)> shift_;
};

}  // namespace

QtToolkit::QtToolkit() {
    if (!QApplication::instance()) ownApplication_ = std::make_unique<QApplication>(argc_, argv_);
}

QtToolkit::~QtToolkit() {
    boxesFollow_.reset();
    inputToBoxes_.reset();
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
    // A window run from the main window's run is a box of the main window.
    QWidget* const box = depth > 0 && qtWindow->widget()->isWindow() ? qtWindow->widget() : nullptr;
    if (box) {
        qtWindow->showOver(*runs_.front().window->widget());
        openBox(*box, false);
        raiseNewestBox();
    } else {
        qtWindow->show();
    }
    loop.exec();
    if (box) closeBox(box);
    qtWindow->onClosed = previous;
    runs_.pop_back();
    return 0;
}

QWidget* QtToolkit::mainWindow() const {
    return runs_.empty() ? QApplication::activeWindow() : runs_.front().window->widget();
}

void QtToolkit::openBox(QWidget& box, bool message) {
    boxes_.push_back({&box, message});
    if (inputToBoxes_) return;
    inputToBoxes_ = std::make_unique<InputToBoxes>([this](const QWidget* window) { return takesInput(window); },
                                                   [this] { raiseNewestBox(); });
    if (QWidget* owner = mainWindow()) {
        boxesFollow_ = std::make_unique<BoxesFollow>(*owner, [this](QPoint moved) {
            for (const Box& open : boxes_) {
                if (open.window) open.window->move(open.window->pos() + moved);
            }
        });
    }
}

// When a box ends, the newest left takes the focus, so that keys answer it.
void QtToolkit::closeBox(const QWidget* box) {
    std::erase_if(boxes_, [box](const Box& open) { return open.window == box || !open.window; });
    if (!boxes_.empty()) {
        raiseNewestBox();
        return;
    }
    boxesFollow_.reset();
    inputToBoxes_.reset();
}

// Every message box up takes input, and a box run from the main window
// while no box stands above it; the windows behind them none.
bool QtToolkit::takesInput(const QWidget* window) const {
    if (boxes_.empty()) return true;
    for (std::size_t at = 0; at < boxes_.size(); ++at) {
        if (boxes_[at].window == window) return boxes_[at].message || at + 1 == boxes_.size();
    }
    return false;
}

void QtToolkit::raiseNewestBox() {
    if (boxes_.empty() || !boxes_.back().window) return;
    QWidget& box = *boxes_.back().window;
    box.raise();
    box.activateWindow();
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
// dismisses it (closeRunsAbove); the box goes with the main window if that
// goes first. A box shown while another is up runs inside the other's loop:
// both take their answers, and the older one's call returns after the newer one's.
void QtToolkit::messageBox(std::string_view text, std::string_view caption, MessageKind kind) {
    QPointer<QMessageBox> box = new QMessageBox(
        kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information,
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok, mainWindow());
    box->setWindowModality(Qt::NonModal);
    QEventLoop loop;
    const auto end = [this, &loop, shown = box.data()] {
        closeBox(shown);
        loop.quit();
    };
    QObject::connect(box, &QDialog::finished, &loop, end);
    QObject::connect(box, &QObject::destroyed, &loop, end);
    openBox(*box, true);
    box->show();
    raiseNewestBox();  // takes the keys also where no window manager gives it the focus
    loop.exec();
    delete box.data();
}

void QtToolkit::setClipboardText(std::string_view text) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace axo::gui
