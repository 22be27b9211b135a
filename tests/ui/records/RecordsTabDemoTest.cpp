// The drive-record and fuel tabs on the running facade with the demo back end
// and the simulated car: after a drive the current figures show its distance
// and time and the fuel tab its fuel; resetting the current figures clears
// them and keeps the accumulated ones.
//
// The tour is recorded from the car as its link delivers the values, so the
// threads run at their real pace; while the car drives, the settable clock
// runs ten times faster than the real one.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/facade/DEZUVDriveRecordMgr.h"
#include "client/facade/DEZUVFuelMgr.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "online/accounts/OLDRApi.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "systemlib/system/systemapi.h"
#include "RecordsDemoFixture.h"
#include "tests/client/facade/FacadeCarKit.h"
#include "tests/client/facade/ScopedTimeZone.h"
#include "ui/records/KSMgrDRAddInfoViewController.h"
#include "ui/records/KSMgrDRController.h"
#include "ui/records/KSMgrDRCurInfoViewController.h"
#include "ui/records/KSMgrFuelController.h"
#include "ui/records/KSMgrFuelCurInfoViewController.h"
#include "ui/records/KSRecordsTabScenes.h"
#include "ui/records/KSReportScenes.h"
#include "ui/records/KSReportServices.h"

namespace {

// Monday 2026-03-02, 09:00 UTC.
constexpr int64_t kStart = 1772409600 + 9 * 3600;

// Puts the tabs on a real navigation stack over the running facade. Screens are opened after the
// drive, so the pages first read figures that already exist.
class RecordsTabDemo : public RecordsDemoFixture {
protected:
    // The shared strings are emptied and the report services pointed at the facade, because both
    // are process-wide and could still hold what another test put there.
    void SetUp() override {
        RecordsDemoFixture::SetUp();
        SysTestClockSetTime(kStart);
        ui::Strings::shared().clear();
        KSReportScenes::registerAll();
        KSRecordsTabScenes::registerAll();
        KSReportServices::shared() = KSReportServices::facade();
    }
    // Screens and host are released before the base fixture takes down what the pages read from.
    void TearDown() override {
        nav.reset();
        host.reset();
        RecordsDemoFixture::TearDown();
    }
    // Drives until the running tour has lasted long enough to be kept, then
    // drops the link.
    void DriveTour(const _taguuid_t& v) {
        // A tour has to reach kTourSeconds by the settable clock, so that clock is sped up for the
        // wait and put back to 1 afterwards.
        m_wall.SetRate(kDriveRate);
        // The condition stays false while the tour cannot be read or has no begin yet. Without the
        // beginTime check, a begin of 0 would make the difference huge and end the wait at once.
        EXPECT_TRUE(vseltest::WaitUntil([&] {
            tagOLDRTourSummary_t cur{};
            if (OLDRGetCurTourInfo(&v, &cur) != 0 || cur.beginTime == 0) return false;
            return static_cast<int>(SysGetTime()) - cur.beginTime >= kTourSeconds;
        }));
        m_wall.SetRate(1);
        EXPECT_EQ(OLUserVehicleSelDisconnectVehicle(), 0);
        // The disconnect call returning 0 is not taken as the end of the link; the state has to
        // leave 3 before the test reads any figures.
        EXPECT_TRUE(vseltest::WaitUntil([&] { return ConnectState(v) != 3; }));
    }
    // ASSERT cannot be used in a function that returns a value, so a failed lookup is reported
    // here and comes back as null for the caller to assert on.
    template <class T>
    std::shared_ptr<T> OpenTab(const char* id) {
        auto tab = ui::Scenes::shared().instantiateAs<T>("Main", id);
        EXPECT_TRUE(tab);
        if (!tab) return tab;
        nav->pushViewController(tab, false);
        host->advance(0.5);
        return tab;
    }

    std::unique_ptr<ui::TestHost> host;
    std::shared_ptr<ui::NavigationController> nav;
};

}  // namespace

TEST_F(RecordsTabDemo, ADriveShowsOnTheFigurePagesAndResetClearsOnlyTheCurrentOnes) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RegisterWithVehicle("tab_driver"));
    const _DEZUVUuid_t vehicle = ConnectCar(kDrive, 2);
    const _taguuid_t v = DEZUVUuidToRecord(vehicle);
    DriveTour(v);

    // These copies are what the labels are compared with later. They are taken after DriveTour has
    // dropped the link, since the comparison needs figures that no longer move.
    auto global = DEZUVGlobalMgr::getInstance();
    DEZUVDriveRecordCurInfo cur, add;
    ASSERT_TRUE(global->driveRecordMgr()->getCurTourInfo(&cur, vehicle));
    ASSERT_TRUE(global->driveRecordMgr()->getAddTourInfo(&add, vehicle));
    ASSERT_GT(cur.driveDistance, 0);
    // The page shows driving and idling time as one sum, so the sum must be above zero, not each
    // part.
    ASSERT_GT(cur.driveTime + cur.idlingTime, 0);
    ASSERT_GT(add.driveDistance, 0);
    DEZUVFuelCurInfo fuel;
    ASSERT_TRUE(global->fuelMgr()->getCurTourInfo(&fuel, vehicle));
    EXPECT_GT(fuel.dynamicGasUse, 0.0f);

    host = std::make_unique<ui::TestHost>();
    nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    host->setRoot(nav);
    host->render();
    auto drTab = OpenTab<KSMgrDRController>("KSMgrDRController");
    ASSERT_TRUE(drTab);
    auto curPage = drTab->pageAs<KSMgrDRCurInfoViewController>(0);
    auto addPage = drTab->pageAs<KSMgrDRAddInfoViewController>(1);
    ASSERT_TRUE(curPage && addPage);
    EXPECT_EQ(curPage->distLabel->text(), KSMgrDRCurInfoViewController::distance(cur.driveDistance));
    // The comparison above would also hold if both sides were zero; this rules that out.
    EXPECT_NE(curPage->distLabel->text(), "0.000");
    EXPECT_EQ(curPage->timeMiniteLabel->text(), KSMgrDRCurInfoViewController::minutes(cur.driveTime + cur.idlingTime));
    EXPECT_NE(curPage->beginDateLabel->text(), "");
    // Kept as text so that the accumulated label can be compared with itself after the reset.
    const std::string addDistance = addPage->distLabel->text();
    EXPECT_EQ(addDistance, KSMgrDRAddInfoViewController::distance(add.driveDistance));

    auto fuelTab = OpenTab<KSMgrFuelController>("KSMgrFuelController");
    ASSERT_TRUE(fuelTab);
    auto fuelPage = fuelTab->pageAs<KSMgrFuelCurInfoViewController>(0);
    ASSERT_TRUE(fuelPage);
    EXPECT_EQ(fuelPage->dynamicGasUseLabel->text(), KSRecordsInfoViewController::twoDecimals(fuel.dynamicGasUse));
    // A use of 0.004 passes the check for more than zero but shows as "0.00", so the drive must
    // have used at least 0.01.
    EXPECT_NE(fuelPage->dynamicGasUseLabel->text(), "0.00");
    EXPECT_EQ(fuelPage->avgGasLabel->text(), KSRecordsInfoViewController::twoDecimals(fuel.avgGas));
    // Takes the fuel tab off the stack, so the drive-record tab is on top again when its reset is
    // asked for.
    nav->popViewController(false);
    host->advance(0.5);

    // Reset the current figures, confirmed.
    curPage->resetBtnClick();
    ASSERT_FALSE(host->recorder().alerts.empty());
    // Button 1 confirms the reset; button 0 is the cancel button.
    ASSERT_TRUE(host->answerAlert(1));
    host->advance(0.5);
    DEZUVDriveRecordCurInfo after;
    ASSERT_TRUE(global->driveRecordMgr()->getCurTourInfo(&after, vehicle));
    EXPECT_EQ(after.driveDistance, 0);
    EXPECT_EQ(curPage->distLabel->text(), "0.000");
    EXPECT_EQ(curPage->timeMiniteLabel->text(), "0.00");
    DEZUVDriveRecordCurInfo addAfter;
    ASSERT_TRUE(global->driveRecordMgr()->getAddTourInfo(&addAfter, vehicle));
    EXPECT_EQ(addAfter.driveDistance, add.driveDistance);
    // The label is written again from the facade first; otherwise it could match merely because
    // nothing had refreshed it.
    addPage->fillData();
    EXPECT_EQ(addPage->distLabel->text(), addDistance);
}
