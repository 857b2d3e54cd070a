#pragma once
// The console and instrument pages: thin pages over the page base, each
// naming its default resource and, where it has one, its command table
// (gear lights, clock, monitor keys, flaps, jet console); the input poll
// paints everything else on them. The timed steps (the gear-light test,
// the monitor keys) run on the page's timed sequence.

#include <span>

#include "platform/gui/MessageMap.h"
#include "testgui/shell/devicepages/base/TimedDevicePage.h"
#include "testgui/shell/devicepages/consoles/ConsoleResources.h"

namespace axo::testgui {

// The command tables, for the pages and their tests.
std::span<const PageCommand> gearLightCommands();
std::span<const PageCommand> clockCommands();
std::span<const PageCommand> clockClickCommands();
std::span<const PageCommand> monitorKeyCommands();
std::span<const PageCommand> flapCommands();
std::span<const PageCommand> jetConsoleCommands();

// A console page with its default resource and its command table.
template <int DefaultResource, std::span<const PageCommand> (*Commands)()>
using ConsolePageOf = TimedPageOf<DefaultResource, consoleResource, Commands>;

class CAvionicsULVODlg : public ConsolePageOf<129, gearLightCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CUlvo8Dialog : public ConsolePageOf<130, gearLightCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CEngineStartDlg : public ConsolePageOf<131, noCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CMasterTurboDlg : public ConsolePageOf<132, noCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CAXO430Dialog : public ConsolePageOf<167, monitorKeyCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CParkingBrakeDlg : public ConsolePageOf<138, clockCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CLightsDlg : public ConsolePageOf<139, clockClickCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CLdgGearDlg : public ConsolePageOf<141, gearLightCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CIosDlg : public ConsolePageOf<143, clockCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CAXO1000Dlg : public ConsolePageOf<144, noCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CFuelSelectorDlg : public ConsolePageOf<146, noCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CJetMasterPanelDlg : public ConsolePageOf<157, jetConsoleCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CG1000SicDlg : public ConsolePageOf<163, noCommands> {
public:
    using TimedPageOf::TimedPageOf;
};

// Its slider sends the flaps gauge position when the user lets go.
class CFlapsDlg : public ConsolePageOf<140, flapCommands> {
public:
    using TimedPageOf::TimedPageOf;

protected:
    void addHandlers(gui::MessageMap& messages) override;
};

// It keeps the elevator and aileron bars as progress entries.
class CMfdPitchAndRollDlg : public ConsolePageOf<156, noCommands> {
public:
    static constexpr int kProgressEntries[] = {1047, 1049};
    explicit CMfdPitchAndRollDlg(PageServices& services, int dialogId = kDefaultResource);
};

}  // namespace axo::testgui
