#pragma once
// The twin-turboprop panel pages: ignition, lights, environmental, fuel,
// pilot and copilot breakers, annunciators and the main panel, each a thin
// page over the page base with its resource and command table. The lights
// test runs on the page's timed sequence.

#include <span>

#include "testgui/shell/devicepages/base/TimedDevicePage.h"
#include "testgui/shell/devicepages/turboprop/TurbopropResources.h"

namespace axo::testgui {

// The command tables, for the pages and their tests.
std::span<const PageCommand> turbopropLightsCommands();
std::span<const PageCommand> turbopropFuelCommands();
std::span<const PageCommand> pilotBreakerCommands();
std::span<const PageCommand> copilotBreakerCommands();
std::span<const PageCommand> turbopropAnnunciatorCommands();
std::span<const PageCommand> turbopropMainPanelCommands();

template <int DefaultResource, std::span<const PageCommand> (*Commands)()>
using TurbopropPageOf = TimedPageOf<DefaultResource, turbopropResource, Commands>;

class CB200IgnitionDialog : public TurbopropPageOf<147, noCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CB200LightsDialog : public TurbopropPageOf<148, turbopropLightsCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CB200EnvDialog : public TurbopropPageOf<149, noCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CB200FuelDialog : public TurbopropPageOf<150, turbopropFuelCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CB200PilotCBDialog : public TurbopropPageOf<151, pilotBreakerCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CB200CopilotCBDialog : public TurbopropPageOf<152, copilotBreakerCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CB200AnnunDialog : public TurbopropPageOf<153, turbopropAnnunciatorCommands> {
public:
    using TimedPageOf::TimedPageOf;
};
class CB200MainDialog : public TurbopropPageOf<154, turbopropMainPanelCommands> {
public:
    using TimedPageOf::TimedPageOf;
};

}  // namespace axo::testgui
