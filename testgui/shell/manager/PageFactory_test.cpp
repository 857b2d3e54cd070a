// The page factory makes the single-aircraft panel pages' classes for each
// dialog id they serve, each from the resource of that id.

#include "testgui/shell/manager/PageFactory.h"

#include <gtest/gtest.h>

#include <functional>

#include "testgui/shell/devicepages/b737/C737PanelPages.h"
#include "testgui/shell/devicepages/cessna/CCessnaFADECDialog.h"
#include "testgui/shell/devicepages/cessna/CCessnaFlapThrottle.h"
#include "testgui/shell/devicepages/controlheads/ControlHeadPages.h"
#include "testgui/shell/devicepages/hobbs/CHobbsDialog.h"
#include "testgui/shell/devicepages/kingair/CKingAirCopilotLeft.h"
#include "testgui/shell/devicepages/kingair/CKingAirCopilotRight.h"
#include "testgui/shell/devicepages/kingair/CKingAirFuelControl.h"
#include "testgui/shell/devicepages/kingair/CKingAirOverheadGauges.h"
#include "testgui/shell/devicepages/kingair/CKingAirPilotRightDialog.h"
#include "testgui/shell/devicepages/kingair/COutsideAirTemp.h"
#include "testgui/shell/devicepages/kodiak/CKodiakOxygenPanelDialog.h"
#include "testgui/shell/testsupport/DevicePageFixture.h"

namespace axo::testgui {
namespace {

// Checks a table of dialog ids against the page classes expected for them. Each row pairs an id
// with an instance of the `is` template, which asks by dynamic_cast whether a page is of that
// class; a class derived from it passes too. The test starts the fixture, then has makeDevicePage
// build each row's page with the services of the fixture's dialog and checks its class and
// resource.
template <class Page>
bool is(const CAXODialog& page) {
    return dynamic_cast<const Page*>(&page) != nullptr;
}

using PageFactoryTest = DevicePageTest;

TEST_F(PageFactoryTest, PanelPagesAreMadeForEachOfTheirDialogIds) {
    const struct {
        int dialogId;
        // Holds one instantiation of `is`, so rows for unrelated page classes fit in one array.
        std::function<bool(const CAXODialog&)> isItsClass;
    } rows[] = {
        {238, is<CKingAirCopilotLeft>},         {239, is<CKingAirFuelControlB200>},
        {240, is<CKingAirFuelControlC90>},      {250, is<CKingAirOverheadGaugesB200>},
        {252, is<CKingAirOverheadGaugesC90>},   {258, is<CKingAirOverheadGaugesC90B>},
        {251, is<CKingAirCopilotRight>},        {261, is<COutsideAirTemp>},
        {168, is<C737DUAndAnnunciatorsDialog>}, {169, is<C737DUAndAnnunciatorsDialog>},
        {171, is<C737AutoBrakeDialog>},         {170, is<CGroundProximityDialog>},
        {220, is<CGCU477Dialog>},               {222, is<CGCU478Dialog>},
        {224, is<CGCU476Dialog>},               {223, is<CGCU475Dialog>},
        {225, is<CGMC710Dialog>},               {227, is<CGMA350AudioPanelDialog>},
        {226, is<CKingAirPilotRightDialog>},    {235, is<CHobbsDialog>},
        {204, is<CKodiakOxygenPanelDialog>},    {236, is<CCessnaFADECDialog>},
        {237, is<CCessnaFlapThrottle>},
    };
    startWith({});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dialogId);
        // The page is owned by this pass of the loop and destroyed before the next row's is made.
        const std::unique_ptr<CAXODialog> page = makeDevicePage(row.dialogId, dialog->pageServices());
        // Ends the whole test on a null page, since the checks below dereference it; a failure in
        // those lets the later rows run.
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(row.isItsClass(*page));
        // The class alone can't tell 168 from 169, as both rows expect
        // C737DUAndAnnunciatorsDialog; the resource's id does.
        EXPECT_EQ(page->resource().dialogId, row.dialogId);
    }
}

}  // namespace
}  // namespace axo::testgui
