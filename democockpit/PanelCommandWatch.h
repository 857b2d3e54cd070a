#pragma once
// The answering threads of emulated panels watch the panel's command log.

#include <functional>
#include <stop_token>

#include "democockpit/EmulatedPanel.h"

namespace axo::demo {

// Hands each command the panel receives from now on to handle, once and in
// order, until stop is requested.
void watchCommands(const EmulatedPanel& panel, std::stop_token stop,
                   const std::function<void(const HidCommand&)>& handle);

}  // namespace axo::demo
