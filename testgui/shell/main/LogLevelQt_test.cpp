// "Logfile Output Level" on real widgets (offscreen) on the demo cockpit: a
// breaker click logs the command it sent once "Info Msgs" is chosen, and
// nothing while "NO OUTPUT" (the start's choice) stands.

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "platform/paths/Paths.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/devicepages/kodiak/CKodiakCbDialogs.h"
#include "testgui/shell/testsupport/DevicePageQtFixture.h"

namespace axo::testgui {
namespace {

std::string logText() {
    std::ifstream in(paths::nativePath(Logger::kFileName));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogLevelQt, InfoMsgsLogTheCommandABreakerClickSends) {
    LinkedVormel library;
    runOnShownPage(library, CKodiakLowerCbDialog::kDialogId, {1100, 560}, [](CMainAXODlg& dialog, gui::QtWindow& page) {
        constexpr int kComm2 = 1489;
        // Whatever an earlier test left it at, once shown; the two clicks leave it as found.
        ASSERT_TRUE(pumpUntil([&] { return !page.text(kComm2).empty(); }));
        auto& main = dynamic_cast<gui::QtWindow&>(*dialog.window());
        ASSERT_TRUE(main.isChecked(IDC_LOG_NONE));
        clickWidget(page, kComm2);
        EXPECT_THAT(logText(), ::testing::Not(::testing::HasSubstr("CircuitBreaker(")));

        clickWidget(main, IDC_LOG_INFO);
        ASSERT_TRUE(main.isChecked(IDC_LOG_INFO));
        clickWidget(page, kComm2);
        EXPECT_THAT(logText(), ::testing::ContainsRegex(" - Info: (Trip|Clear)CircuitBreaker\\([0-9]+, [0-9]+\\) = 0\n"));
    });
}

}  // namespace
}  // namespace axo::testgui
