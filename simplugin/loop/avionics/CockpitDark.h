#pragma once
// What the stop of either plug-in puts out last: the pass lights lamps from
// many blocks (annunciators, the audio panel, autopilot and radio lamps,
// the power lamps) and powers the clock and the trim motor, and none of it
// may stay on once the simulator has gone.

#include "hidcore/model/VormelDevices.h"

namespace axo {

// Every display group blanked and its displays' digits emptied, on every
// device; every annunciator and indicator a device carries, on every selector, off;
// the power, avionics-master, simulator-power, ALT/VS, trim-motor,
// G1000-power and hot-bus illuminators 0; the clock and the pitch-trim motor 0. A command
// a full output queue refused is sent again after a short pause, a bounded
// number of times, so that the writers drain between them.
void darkenCockpit(VormelDevices& devices);

}  // namespace axo
