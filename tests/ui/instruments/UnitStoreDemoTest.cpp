// The unit store on the running facade with the demo back end: boards shared
// by another user are searched, one is opened and downloaded, and it becomes
// the first board of the current vehicle; leaving the store tells the tab.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "tests/client/facade/FacadeTestKit.h"
#include "tests/ui/ScreenDemoKit.h"
#include "ui/diagnosis/KSStoreItem.h"
#include "ui/diagnosis/KSUnitSearchDetailViewController.h"
#include "ui/diagnosis/KSUnitSearchViewController.h"
#include "ui/diagnosis/KSUnitStoreScenes.h"
#include "ui/diagnosis/KSUnitStoreServices.h"

namespace {

struct Added : KSUnitSearchViewControllerDelegate {
    int added = 0;
    void unitAddedInSearchViewController(KSUnitSearchViewController&) override { ++added; }
};

class UnitStoreDemo : public uidemo::ScreenDemoTest<facadetest::FacadeTest> {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        ui::Strings::shared().clear();
        KSUnitStoreScenes::registerAll();
        KSUnitStoreServices::shared() = KSUnitStoreServices::facade();
    }
};

TEST_F(UnitStoreDemo, ADownloadedBoardBecomesTheVehiclesFirstBoard) {
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(RegisterWithVehicle(u"storeuser"));
    const std::vector<_taguuid_t> cloud = SeedStore({u"Sport", u"Eco", u"Night"}, DEMO_UNIT_VI);
    ASSERT_EQ(cloud.size(), 3u);
    auto vi = DEZUVGlobalMgr::getInstance()->viMgr();
    const _DEZUVUuid_t vehicle = KSUnitStoreServices::shared().curSelVehicle();
    ASSERT_FALSE(DEZUVUuidIsZero(vehicle));
    // A board of the vehicle's own first, so that the download has one to pass.
    const _DEZUVUuid_t own = vi->createUnitWithDashBoard(nullptr, std::string("Own"), DEZUVText{}, 0);
    ASSERT_TRUE(vi->insertUnit(own, vehicle, 0));
    const int before = vi->getUnitCntInVehicle(vehicle);

    ShowHost();

    // The store of boards, as the tab opens it: the fresh store searches at once.
    auto added = std::make_shared<Added>();
    auto store = ui::Scenes::shared().instantiateAs<KSUnitSearchViewController>("DownLoad", "KSUnitSearchViewController");
    store->setSearchKind(KSStoreVIUnit);
    store->delegate = added;
    nav->pushViewController(store, false);
    store->view();
    host->render();
    ASSERT_TRUE(Until([&] { return store->unitSearchDataSource->getSearchRetUnitCnt() == 3 && !store->isSearching; }));
    int row = -1;
    for (int i = 0; i < 3; ++i)
        if (store->unitSearchDataSource->getSearchRetUnitTitleByIdx(i).value_or("") == "Eco") row = i;
    ASSERT_GE(row, 0);
    EXPECT_FALSE(store->unitSearchDataSource->isUseUnit(row));

    // Its detail, then the download button.
    store->didSelectRow(*store->searchUnitsTable, {0, row});
    host->advance(1);
    auto detail = std::dynamic_pointer_cast<KSUnitSearchDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->idxInfo.uuid == DEZUVUuidFromRecord(cloud[1]));
    EXPECT_FALSE(detail->useState().found);
    auto stat = detail->myTableView->cellForRow({0, 0});
    ASSERT_TRUE(stat);
    auto download = std::dynamic_pointer_cast<ui::Button>(stat->viewWithTag(104));
    ASSERT_TRUE(download);
    download->sendActions(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(Until([&] { return !detail->isDownloading(); }));
    EXPECT_TRUE(host->recorder().alerts.empty());

    // The copy taken into the account is the vehicle's first board, once.
    ASSERT_EQ(vi->getUnitCntInVehicle(vehicle), before + 1);
    DOZERUZUnitIdxInfo first;
    ASSERT_TRUE(vi->getUnitIdxInfo(&first, 0, vehicle));
    EXPECT_TRUE(first.parentUuid == DEZUVUuidFromRecord(cloud[1]));
    EXPECT_EQ(first.title.value_or(""), "Eco");
    DOZERUZUnitIdxInfo second;
    ASSERT_TRUE(vi->getUnitIdxInfo(&second, 1, vehicle));
    EXPECT_TRUE(second.uuid == own);
    EXPECT_TRUE(detail->useState().found);
    EXPECT_TRUE(detail->useState().upToDate);

    // Back in the list the row is marked used; leaving tells the tab.
    nav->popViewController(false);
    host->advance(1);
    EXPECT_TRUE(store->unitSearchDataSource->isUseUnit(row));
    store->goBack();
    host->advance(1);
    EXPECT_EQ(added->added, 1);
    EXPECT_EQ(top(), rootPage);
}

}  // namespace
