/*
 * The constructor publishes one backend for the process, panels are built on that same backend,
 * and the destructor takes both down.
 */
#include "testing/EmulatedPanel.h"

#include <algorithm>

namespace axo::testing {


EmulatedPanels::EmulatedPanels() : backend_(std::make_shared<hid::EmulatedBackend>()) {
    hid::installBackend(backend_);
}

EmulatedPanels::~EmulatedPanels() {
    // Panels go while their backend is still installed.
    panels_.clear();
    hid::installBackend(nullptr);
}

EmulatedPanel& EmulatedPanels::add(PanelSpec spec) {
    panels_.push_back(std::make_unique<EmulatedPanel>(*backend_, std::move(spec)));
    return *panels_.back();
}

EmulatedPanel& EmulatedPanels::add(std::uint16_t productId) {
    PanelSpec spec;
    spec.productId = productId;
    return add(std::move(spec));
}

void EmulatedPanels::remove(EmulatedPanel& panel) {
    // Matches by address; the other panels' references stay valid, since each panel has its own
    // heap allocation.
    std::erase_if(panels_, [&](const std::unique_ptr<EmulatedPanel>& held) { return held.get() == &panel; });
}

std::vector<EmulatedPanel*> EmulatedPanels::all() const {
    std::vector<EmulatedPanel*> held;
    for (const auto& panel : panels_) held.push_back(panel.get());
    return held;
}

}  // namespace axo::testing
