#pragma once
// The hand a host program can take on the demo cockpit of a module it
// loads (the module compiles its own device core and cockpit in, so the
// host cannot reach the panels otherwise). The cockpit calls the weak hook
// `AXODemoCockpitAttached` once it is plugged in, and with null before it
// is unplugged; a host that does not define the hook changes nothing.
// Plain C, so that both sides agree whatever they were built with.

#include <stdint.h>

extern "C" {

struct AXODemoCockpitControl {
    void* cockpit;
    // Sends the item's record from the panel of the product id, as an
    // operated control: 1 sent, 0 no such panel or not taken.
    int (*operate)(void* cockpit, uint16_t productId, uint8_t itemClass, uint8_t selector, uint16_t item,
                   uint16_t value);
    // Waits at most `timeoutMs` (held to 0..60000) until the panel has
    // received a command for the item whose value byte is `value`: 1 seen,
    // 0 not (or no such panel).
    int (*awaitCommand)(void* cockpit, uint16_t productId, uint8_t itemClass, uint16_t item, uint8_t value,
                        int32_t timeoutMs);
    // Unplugs the all-pages panels and plugs in those of group `group` (0:
    // none), as AXO_DEMO=all:group does at start: the number plugged in.
    // Call it on the thread that calls the other hooks.
    int (*plugAllPagesGroup)(void* cockpit, int group);
    // Makes the panel of the product id answer late, as a slow device does:
    // its full report and its trim acknowledgements after these delays
    // (held to 0..600000 ms; 0 at once; a delay under way takes the new
    // value). 1 done, 0 no such panel.
    int (*delayAnswers)(void* cockpit, uint16_t productId, int32_t fullReportMs, int32_t acknowledgementMs);
    // The panels below are named by product id and copy: 0 the cockpit's
    // own panel, 1 and on the copies plugCopies plugged in.
    // Plugs in `count` more panels identical to the product's, as a hub of
    // them: the number plugged in (0: no such panel).
    int (*plugCopies)(void* cockpit, uint16_t productId, int32_t count);
    // Unplugs (0) or plugs in (1) the panel; a panel plugged in starts a new
    // log of the commands it received, as a device starts dark. 1 done, 0 no
    // such panel.
    int (*setPlugged)(void* cockpit, uint16_t productId, int32_t copy, int plugged);
    // The full reports the panel answered so far; -1 no such panel.
    int (*fullReportsAnswered)(void* cockpit, uint16_t productId, int32_t copy);
    // Once the panel has taken no command for a moment (at most 5 s), the
    // outputs it holds (democockpit/PanelOutputsHeld.h) into `text`, cut to
    // `size` with its terminating 0: the text's whole length, -1 no such panel.
    int32_t (*heldOutputs)(void* cockpit, uint16_t productId, int32_t copy, char* text, int32_t size);
    // The commands the cockpit's panel number `panel` (0-based, in the
    // order plugged in) has received, from the one numbered `first` (0-based)
    // on: at most `capacity` of them, 10 bytes each, into `commands`. The
    // number the panel has received in all (capacity 0 only counts), or -1
    // beyond the last panel.
    int32_t (*commandsFrom)(void* cockpit, int32_t panel, int32_t first, uint8_t* commands, int32_t capacity);
};

// Defined by the host program, if at all.
__attribute__((weak)) void AXODemoCockpitAttached(const AXODemoCockpitControl* control);
}

namespace axo::demo {

class DemoCockpit;

// Hands the cockpit to the host (null: it is going away).
void announceDemoCockpit(DemoCockpit* cockpit);

}  // namespace axo::demo
