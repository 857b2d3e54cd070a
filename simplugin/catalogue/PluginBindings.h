#pragma once
// The plug-in's binding objects: one per catalogue row, held by class in
// catalogue order, plus the failure datarefs that the flight loop attaches
// to circuit breakers. All start unbound (binding flags 1, no handle).

#include "simplugin/binding/SimCommand.h"
#include "simplugin/binding/SimData.h"
#include "simplugin/catalogue/BindingCatalogue.h"

#include <array>
#include <cstddef>
#include <span>

namespace axo {

class PluginBindings {
public:
    static constexpr size_t kFailureDatarefCount = 200;
    static constexpr size_t kAudioPanelCommandCount = 16;

    std::array<SimDataInt, catalogueClassCount(BindingClass::kInt)> ints;
    std::array<SimDataFloat, catalogueClassCount(BindingClass::kFloat)> floats;
    std::array<SimDataIntArray, catalogueClassCount(BindingClass::kIntArray)> intArrays;
    std::array<SimDataFloatArray, catalogueClassCount(BindingClass::kFloatArray)> floatArrays;
    std::array<SimCommand, catalogueClassCount(BindingClass::kCommand)> commands;
    std::array<SimDataInt, kFailureDatarefCount> failureDatarefs;

    // The object of a dataref row (null for a command row) or of a command
    // row (null for a dataref row); null past the catalogue.
    SimData* data(size_t row);
    SimCommand* command(size_t row);

    // The audio-panel command table: entry i serves button item 176 + i.
    std::span<SimCommand, kAudioPanelCommandCount> audioPanelCommands() {
        return std::span<SimCommand, kAudioPanelCommandCount>(commands.data(), kAudioPanelCommandCount);
    }
};

}  // namespace axo
