#pragma once
// When a call that a process does not serve itself goes to the owner of the
// devices: each forwardable export follows one rule, which looks at the
// owner's library level and the mailbox's ready byte.

namespace axo {

enum class ForwardRule {
    AnyLevel,         // any owner level
    ItemLevel,        // levels 2 and 3; otherwise the call runs locally
    ItemLevelStrict,  // levels 2 and 3; otherwise -400
    Ready,            // levels 1 to 3 with the ready byte set; -1300 while it is clear
    RawOnly,          // level 1; otherwise -400
    TextOnly,         // level 2; otherwise -400
    RawOrText,        // levels 1 and 2; otherwise -400
    Joystick,         // levels 1 to 3; otherwise -400
    PollingStart,     // levels 2 and 3 with the ready byte clear; -400 or -500
    Never,            // always runs locally
};

// What a call does once it knows it is not served where it was made.
struct Route {
    bool forward = false;  // post it to the owner; else run it locally
    int refusal = 0;       // a result code to return at once; 0 when none
};

// The route for a rule, the owner's level (getMailboxMode: negative when no
// block is mapped) and the ready byte (isServerReady: 1 set, 0 clear).
Route routeFor(ForwardRule rule, int ownerLevel, int ready);

}  // namespace axo
