#pragma once
// The King Air overhead gauge panel in its three layouts, one message map
// for all six gauges (a resource holds gauges 1 to 3 on the B200, dialog
// 250; 1 to 5 on the C90, 252; all six on the C90B, 258): load/volt meters
// 1 and 2, whose item the "Load Meter"/"Volt Meter" radios choose, the
// battery ammeter, the volt meter, the propeller ammeter and the AC
// frequency/voltage meter, whose item "AC Freq"/"AC Volt" choose.

#include "testgui/shell/devicepages/kingair/GaugePage.h"

namespace axo::testgui {

extern const gui::DialogSpec kOverheadGaugesB200Dialog;
extern const gui::DialogSpec kOverheadGaugesC90Dialog;
extern const gui::DialogSpec kOverheadGaugesC90BDialog;

class CKingAirOverheadGauges : public GaugePage {
public:
    // The gauges by number, 1 to 6, as indices.
    enum Gauge : int { LoadMeter1, LoadMeter2, BatteryAmps, VoltMeter, PropAmps, AcFreqVolts };

    std::uint8_t loadMeter1() const { return mode(kLoadMeter1); }
    std::uint8_t loadMeter2() const { return mode(kLoadMeter2); }
    std::uint8_t acFreqMode() const { return mode(kAcFreqMode); }

    // A mode radio's click: the radio marked, its mode byte set, its gauge's limits read.
    void modeRadioClicked(int controlId);

protected:
    static constexpr int kLoadMeter1 = 0;
    static constexpr int kLoadMeter2 = 1;
    static constexpr int kAcFreqMode = 2;

    CKingAirOverheadGauges(const gui::DialogSpec& resource, PageServices& services,
                           std::span<const PageCommand> commands);
    // The steps the C90 and C90B pages begin with.
    void readC90Gauges();
};

class CKingAirOverheadGaugesB200 : public CKingAirOverheadGauges {
public:
    explicit CKingAirOverheadGaugesB200(PageServices& services);
};

class CKingAirOverheadGaugesC90 : public CKingAirOverheadGauges {
public:
    explicit CKingAirOverheadGaugesC90(PageServices& services);
};

class CKingAirOverheadGaugesC90B : public CKingAirOverheadGauges {
public:
    explicit CKingAirOverheadGaugesC90B(PageServices& services);
};

}  // namespace axo::testgui
