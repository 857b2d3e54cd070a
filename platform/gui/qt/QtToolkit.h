#pragma once
// The Toolkit on Qt 6 Widgets. It uses the program's QApplication, or makes
// one when none exists yet (and then owns it).

#include <QApplication>
#include <QPointer>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gui/Toolkit.h"

class QSocketNotifier;
class QTimer;

namespace axo::gui {

class QtWindow;

class QtToolkit : public Toolkit {
public:
    QtToolkit();
    ~QtToolkit() override;
    QtToolkit(const QtToolkit&) = delete;
    QtToolkit& operator=(const QtToolkit&) = delete;

    std::unique_ptr<Window> createWindow(const DialogSpec& spec, Window* parent,
                                         int tabBarId) override;
    int run(Window& window) override;
    void post(std::function<void()> task) override;
    bool send(std::function<void()> task, std::chrono::milliseconds timeout) override;
    int startTimer(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void stopTimer(int timerId) override;
    void messageBox(std::string_view text, std::string_view caption, MessageKind kind) override;
    void setClipboardText(std::string_view text) override;

private:
    // Shared with tasks still queued when the toolkit goes, so that they know.
    struct Liveness {
        std::mutex mutex;
        bool alive = true;
    };

    // The windows being run, outermost first; closed: its loop is ending.
    struct Run {
        QtWindow* window;
        bool closed;
    };
    void closeRunsAbove(std::size_t depth);
    std::unique_ptr<QSocketNotifier> closeOnStopSignal();

    // The boxes up, oldest first: message boxes, and windows run from the
    // main window's run (message false).
    struct Box {
        QPointer<QWidget> window;
        bool message;
    };
    QWidget* mainWindow() const;
    void openBox(QWidget& box, bool message);
    void closeBox(const QWidget* box);
    bool takesInput(const QWidget* window) const;
    void raiseNewestBox();

    std::vector<Run> runs_;
    std::vector<Box> boxes_;
    std::unique_ptr<QObject> inputToBoxes_;  // while a box is up
    std::unique_ptr<QObject> boxesFollow_;   // likewise
    int argc_ = 1;
    char name_[8] = "axo-gui";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> ownApplication_;
    std::shared_ptr<Liveness> liveness_ = std::make_shared<Liveness>();
    std::map<int, QTimer*> timers_;
    int nextTimer_ = 1;
};

}  // namespace axo::gui
