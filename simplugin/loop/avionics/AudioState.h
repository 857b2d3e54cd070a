#pragma once
// What the audio-panel, lamp-test and marker-beacon blocks remember between
// passes; the start values are the member initialisers. The status word
// itself lives with the plug-in's global objects.

#include <array>
#include <bitset>
#include <cstdint>

namespace axo {

inline constexpr std::uint16_t kFirstCommandButton = 176;  // BUTTON_AUD_MKR_MUTE
inline constexpr std::size_t kAudioCommandButtons = 16;     // up to BUTTON_AUD_TEST_ALL

enum Marker : std::uint8_t { kOuterMarker, kMiddleMarker, kInnerMarker, kMarkers };

struct MarkerState {
    std::array<std::uint8_t, kMarkers> lampLit{};
    std::array<std::uint8_t, kMarkers> playing{};
    std::uint8_t middleDash = 0;  // the middle marker's next sound: dot, then dash
    std::uint8_t temporaryMute = 0;
};

struct AudioState {
    // Navigation ident selection: 0 NAV1, 1 NAV2, 2 ADF, 9 none.
    std::int32_t navSelection = 9;
    std::int32_t nav1Ident = 9;  // 0 on
    std::int32_t nav2Ident = 9;  // 1 on
    std::int32_t adfIdent = 9;   // 2 on
    std::int32_t nav1FlagPublished = 0, nav2FlagPublished = 0;
    std::uint8_t displayBackup = 0;
    // Per command button: pressed through its command on the last pass.
    std::array<std::uint8_t, kAudioCommandButtons> commandWasDown{};
    // Items outside the command range already logged once.
    std::bitset<512> outOfRangeLogged;
    std::uint8_t testAllHeld = 0;
    std::uint8_t testHeld = 0;
    MarkerState markers;
};

}  // namespace axo
