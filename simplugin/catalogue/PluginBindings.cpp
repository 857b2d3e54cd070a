/*
 * Checks at compile time the catalogue order that PluginBindings::audioPanelCommands relies on
 * when it hands out the first commands as the audio-panel table.
 */
#include "simplugin/catalogue/PluginBindings.h"

namespace axo {

namespace {

// The sixteen audio-panel commands are the first command rows.
constexpr bool audioPanelCommandsLeadCommands() {
    size_t commandRows = 0;
    for (const CatalogueRow& row : kBindingCatalogue) {
        if (row.bindingClass != BindingClass::kCommand) continue;
        const std::string_view name = row.name;
        const bool audio = name.starts_with("AXO/avionics/audio_panel/buttons/");
        // The prefix must be present on command rows 0 to 15 and absent from 16 on, so a
        // seventeenth audio row, or another command among the first sixteen, stops the build.
        if (audio != (commandRows < PluginBindings::kAudioPanelCommandCount)) return false;
        ++commandRows;
    }
    return true;
}
static_assert(audioPanelCommandsLeadCommands());
static_assert(std::string_view(kBindingCatalogue[catalogueRow("AXO/avionics/audio_panel/buttons/mkr_mute")].name) ==
              "AXO/avionics/audio_panel/buttons/mkr_mute");
static_assert(catalogueSlot(catalogueRow("AXO/avionics/audio_panel/buttons/mkr_mute")) == 0);
static_assert(catalogueSlot(catalogueRow("AXO/avionics/audio_panel/buttons/test_all")) == 15);

}  // namespace

}  // namespace axo
