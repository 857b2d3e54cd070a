#pragma once
// The plug-in's binding objects: one per catalogue row, held by class in
// catalogue order, plus the failure datarefs that the flight loop attaches
// to circuit breakers. All start unbound (binding flags 1, no handle).

#include "simplugin/binding/SimCommand.h"
#include "simplugin/binding/SimData.h"
#include "simplugin/catalogue/BindingCatalogue.h"
#include "simplugin/catalogue/CatalogueObjectSet.h"

#include <array>
#include <cstddef>
#include <span>

namespace axo {

class PluginBindings : public CatalogueObjectSet<kBindingCatalogue> {
public:
    static constexpr size_t kFailureDatarefCount = 200;
    static constexpr size_t kAudioPanelCommandCount = 16;

    std::array<SimDataInt, kFailureDatarefCount> failureDatarefs;

    // The audio-panel command table: entry i serves button item 176 + i.
    std::span<SimCommand, kAudioPanelCommandCount> audioPanelCommands() {
        return std::span<SimCommand, kAudioPanelCommandCount>(commands.data(), kAudioPanelCommandCount);
    }
};

}  // namespace axo
