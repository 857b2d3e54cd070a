#pragma once
// Whether a GUI program can have a window platform, checked before the
// toolkit is made: without one Qt aborts with advice to reinstall.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace axo::gui {

using EnvironmentLookup = std::function<const char*(const char* name)>;

// False when the environment gives the toolkit no platform to show windows
// on: no QT_QPA_PLATFORM naming one that needs no display, and no DISPLAY
// (X11) or WAYLAND_DISPLAY for the platform that needs it.
bool displayCanBeHad(const EnvironmentLookup& environment);
bool displayCanBeHad();

// The line a GUI program prints before it leaves with exit code 1.
inline constexpr const char* kNoDisplayLine = "no display: set DISPLAY, or run Consolo";

// Whether an X server listens at the display DISPLAY names, read as libxcb
// reads it (":n", "unix:n", "unix/:n", "host:n", ":+n", each with an
// optional ".screen"): its local socket
// /tmp/.X11-unix/Xn (or the abstract one of that name), or TCP port 6000+n
// of the host. False for a text that names no display.
bool x11DisplayListens(std::string_view display);

// Why the X11 platform could not open the display (empty: it can): nothing
// listens there, the server closed the connection, or it refused the
// connection's setup, with the reason it gave (an authorization it wants, a
// display number it does not serve; libxcb's own line of it is not printed),
// or it has no
// such screen (":0.7", and ":0.4294967295", which libxcb reads as -1), or it
// accepted the connection and does not answer its setup within answerBound
// ("the X server at :5 does not answer"). A reason is given as its first
// line, with no control characters, bounded in length. The connection is
// opened as Qt opens it (libxcb), so
// both meet the same server answer; one that found its screen stays open
// (an X server whose last client leaves resets, and would drop Qt's).
using DisplayProbe = std::function<std::string(std::string_view display)>;
inline constexpr std::chrono::milliseconds kX11AnswerBound{5000};
std::string x11DisplayProblem(std::string_view display, std::chrono::milliseconds answerBound);
std::string x11DisplayProblem(std::string_view display);

// Empty when the GUI can have its window platform; else the line to print
// before leaving with exit code 1: kNoDisplayLine, or, when the X11 platform
// will be used and cannot open DISPLAY (where Qt would abort), "cannot open
// display :99 (nothing listens there): set DISPLAY to a running display, or
// run Consolo".
std::string displayProblem(const EnvironmentLookup& environment, const DisplayProbe& probe);
std::string displayProblem();

}  // namespace axo::gui
