#pragma once
// The tests' emulated HID layer: the panels of democockpit/EmulatedPanel.h
// under their test names, and a fixture that installs an emulated backend
// for its life and holds its panels.

#include "democockpit/EmulatedPanel.h"
#include "platform/hid/EmulatedBackend.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace axo::testing {

using demo::CommandMatch;
using demo::EmulatedPanel;
using demo::isMetadata;
using demo::itemRecord;
using demo::PanelItem;
using demo::PanelSpec;

// Installs an EmulatedBackend as the process's backend for the fixture's
// life and holds its panels.
class EmulatedPanels {
public:
    EmulatedPanels();
    ~EmulatedPanels();  // removes the panels, restores the backend choice
    EmulatedPanels(const EmulatedPanels&) = delete;
    EmulatedPanels& operator=(const EmulatedPanels&) = delete;

    EmulatedPanel& add(PanelSpec spec);
    EmulatedPanel& add(std::uint16_t productId);  // a panel without items
    // Removes the panel for good (its reference dies).
    void remove(EmulatedPanel& panel);
    // Every panel held, in the order added.
    std::vector<EmulatedPanel*> all() const;
    hid::EmulatedBackend& backend() { return *backend_; }
    // For a demo cockpit on the same backend.
    const std::shared_ptr<hid::EmulatedBackend>& sharedBackend() const { return backend_; }

private:
    std::shared_ptr<hid::EmulatedBackend> backend_;
    std::vector<std::unique_ptr<EmulatedPanel>> panels_;
};

}  // namespace axo::testing
