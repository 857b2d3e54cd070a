#pragma once
// The windowing services the programs use: windows from tables, the GUI
// thread's event loop, tasks handed to it from other threads, timers,
// message boxes and the clipboard. All but post, send and the worker side of
// a timer run on the GUI thread.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gui/DialogSpec.h"
#include "platform/gui/Window.h"

namespace axo::gui {

// What a message box tells: news, or a problem (with the warning icon).
enum class MessageKind { Information, Warning };

class Toolkit {
public:
    virtual ~Toolkit() = default;

    // A top-level dialog (parent null) or a page: a child window shown in
    // the page area of the parent's tab bar tabBarId, hidden until shown.
    virtual std::unique_ptr<Window> createWindow(const DialogSpec& spec, Window* parent = nullptr,
                                                 int tabBarId = 0) = 0;

    // Runs the event loop until window closes; returns 0. A window's close
    // also closes the windows run inside its run and any message box open,
    // so a box left open never holds the program's quit.
    virtual int run(Window& window) = 0;

    // From any thread: runs task on the GUI thread later.
    virtual void post(std::function<void()> task) = 0;
    // From a thread other than the GUI thread: runs task on the GUI thread
    // and waits until it ran, at most timeout; false when it did not run
    // (time-out, or the loop has ended).
    virtual bool send(std::function<void()> task, std::chrono::milliseconds timeout) = 0;

    // Repeating timer on the GUI thread; returns an id for stopTimer (0 failed).
    virtual int startTimer(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
    virtual void stopTimer(int timerId) = 0;

    // Modal message box with an OK button, over the program's main window
    // (the outermost one run) and transient for it; returns at its OK.
    virtual void messageBox(std::string_view text, std::string_view caption, MessageKind kind) = 0;
    virtual void setClipboardText(std::string_view text) = 0;
};

}  // namespace axo::gui
