#pragma once
// SIGTERM and SIGINT (a service stop, a window manager's kill, Ctrl+C) as a
// request to quit: the handler only records the signal and makes a
// descriptor readable; the program's own loop sees it and leaves through its
// normal quit, so devices are closed and shared blocks given back. A second
// such signal, of either kind, ends the program at once (the default
// action), for a quit that hangs.

namespace axo::process {

// Installs the handlers, once per process; false when they could not be.
bool catchStopSignals();

// Readable from the first stop signal on (it stays readable, so every loop
// that watches it sees it); -1 before catchStopSignals. Never one of the
// standard descriptors 0 to 2, even when they were closed.
int stopDescriptor();

// The number of the signal that asked to stop; 0 while none did.
int stopSignal();

}  // namespace axo::process
