/*
 * Reads menu choices and settings through the pass's pointers, falling back to 0 or a shared
 * static when they are null.
 */
#include "simplugin/loop/pass/PassSettings.h"

namespace axo {

int menuChoice(const FlightPass& pass, SingleMenu menu) {
    return pass.context.menus ? pass.context.menus->value(menu) : 0;
}

const HardwareSettings& hardwareSettings(const FlightPass& pass) {
    static const HardwareSettings kStartValues;
    return pass.context.settings ? *pass.context.settings : kStartValues;
}

}  // namespace axo
