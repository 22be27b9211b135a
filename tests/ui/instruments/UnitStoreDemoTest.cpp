// The unit store on the running facade with the demo back end: boards shared
// by another user are searched, one is opened and downloaded, and it becomes
// the first board of the current vehicle; leaving the store tells the tab.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/facade/DEZUVVehicleType.h"
#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "online/core/demo/CDemoNetMgr.h"
#include "online/core/demo/TDemoNetUnitDataMgr.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "tests/client/facade/FacadeTestKit.h"
#include "tests/platform/ui/TapKit.h"
#include "tests/ui/ScreenDemoKit.h"
#include "ui/diagnosis/KSStoreItem.h"
#include "ui/diagnosis/KSUnitSearchDetailViewController.h"
#include "ui/diagnosis/KSUnitSearchViewController.h"
#include "ui/diagnosis/KSUnitStoreScenes.h"
#include "ui/diagnosis/KSUnitStoreServices.h"
#include "ui/instruments/KSVIScenes.h"
#include "ui/instruments/KSVIUnitDetailTableViewController.h"
#include "ui/instruments/KSVIUnitDetailViewController.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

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
        KSVIScenes::registerAll();
    }
    // Whether the demo's store lists the unit as shared (-1: not known).
    static int SharedInStore(const _DEZUVUuid_t& unit) {
        CDemoNetMgr demo;  // only for its paths under the work folder
        char list[512] = {};
        TDemoNetUnitDataMgr<tagOLCBNUnitIdxWithPic_t> units;
        if (demo.GetUnitListFile(DEMO_UNIT_VI, list) != 0 || units.Peek(list) == 0) return -1;
        const _taguuid_t id = DEZUVUuidToRecord(unit);
        const int at = units.Find(&id);
        return at < 0 ? -1 : static_cast<int>(units.At(at).shared);
    }
    std::shared_ptr<KSUnitSearchViewController> openStore() {
        auto store =
            ui::Scenes::shared().instantiateAs<KSUnitSearchViewController>("DownLoad", "KSUnitSearchViewController");
        store->setSearchKind(KSStoreVIUnit);
        nav->pushViewController(store, false);
        store->view();
        host->render();
        return store;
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

// The store lists a board the moment its detail is saved with Share on, with
// the car model it was saved with, though the account's boards went up a
// moment before, at the sign-up (the wait after an upload holds back only
// the other edits).
TEST_F(UnitStoreDemo, ABoardSavedWithShareOnIsInTheStoreAtOnceWithItsCarModel) {
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(RegisterWithVehicle(u"sharer"));
    auto g = DEZUVGlobalMgr::getInstance();
    auto vi = g->viMgr();
    // A car model of the catalogue: the first model of the first brand's first series.
    DEZUVVehicleType brand, series, model;
    ASSERT_TRUE(g->getVehicleTypeBrandAtIdx(brand, 0));
    ASSERT_TRUE(g->getVehicleTypeGroupByBrandId(series, brand.typeID, 0));
    ASSERT_TRUE(g->getVehicleTypeByGroupId(model, series.typeID, 0));
    const _DEZUVUuid_t board =
        vi->createUnitWithDashBoard(nullptr, std::string("Mine"), std::string("My own dials"), model.typeID);
    ASSERT_FALSE(DEZUVUuidIsZero(board));
    EXPECT_NE(SharedInStore(board), 1);

    ShowHost();
    auto info = std::make_shared<DOZERUZUnitIdxInfo>();
    ASSERT_TRUE(vi->getUnit(board, info.get()));
    auto detail = ui::Scenes::shared().instantiateAs<KSVIUnitDetailViewController>("mgr_vi",
                                                                                  "KSVIUnitDetailViewController");
    ASSERT_TRUE(detail);
    detail->setIdxInfo(info);
    nav->pushViewController(detail, false);
    detail->view();
    host->advance(1);
    auto table = detail->baseInfoController();
    ASSERT_TRUE(table);
    ASSERT_TRUE(uitap::Tap(*host, *table->shareSwitch));
    ASSERT_TRUE(table->shareSwitch->isOn());
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(detail->titleView->subviews().at(0));
    ASSERT_TRUE(bar);
    ASSERT_TRUE(uitap::Tap(*host, *bar->rightBtn()));
    ASSERT_EQ(top(), rootPage);
    EXPECT_TRUE(host->recorder().alerts.empty());

    ASSERT_TRUE(Until([&] { return SharedInStore(board) == 1; }))
        << "a board shared in its detail waits for the next upload minutes away";
    auto store = openStore();
    ASSERT_TRUE(Until([&] { return store->unitSearchDataSource->getSearchRetUnitCnt() >= 1 && !store->isSearching; }));
    int row = -1;
    for (int i = 0; i < store->unitSearchDataSource->getSearchRetUnitCnt(); ++i)
        if (store->unitSearchDataSource->getSearchRetUnitTitleByIdx(i).value_or("") == "Mine") row = i;
    ASSERT_GE(row, 0);
    const std::string shownModel = store->unitSearchDataSource->getSearchRetUnitVehicleTypeByIdx(row);
    EXPECT_EQ(shownModel, StaticTools::getVehicleTypeDesc(model.typeID));
    EXPECT_NE(shownModel, StaticTools::getUILocalString("VehicleTypeNull"));
}

}  // namespace
