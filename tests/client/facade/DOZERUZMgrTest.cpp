// The VI manager's skins and meter-board units on the online logic with its
// demo back end in a temporary work folder: the account's lists, the
// vehicles' lists, and the cloud store's search and download (the demo's
// store seeded by the test with boards packed by a scratch core).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/cloud/OBDAPIClient.h"
#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DOZERUZDashBoard.h"
#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DOZERUZSkinIdxInfo.h"
#include "client/facade/DOZERUZSkinInfo.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "online/accounts/OLUserInfoApi.h"
#include "online/accounts/OLUserVehicleSelApi.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/core/demo/CDemoNetMgr.h"
#include "online/core/demo/TDemoNetUnitDataMgr.h"
#include "online/dashboards/OLVIUnitApi.h"
#include "tests/client/facade/FacadeTestKit.h"
#include "tests/core/dashboard/DashboardTestKit.h"
#include "systemlib/system/systemapi.h"
#include "tests/WaitKit.h"

namespace {

namespace fs = std::filesystem;

class CSearchLog : public DEZUVSearchDelegate {
 public:
  void onFinished(int result) override { results.push_back(result); }
  void onPicUpdate(int index, bool wholeFinished) override { pictures.emplace_back(index, wholeFinished); }
  std::vector<int> results;
  std::vector<std::pair<int, bool>> pictures;
};

_DEZUVUuid_t Id(const _taguuid_t& id) { return DEZUVUuidFromRecord(id); }

class FacadeVIMgr : public facadetest::FacadeTest {
 protected:
  std::shared_ptr<DOZERUZMgr> Mgr() { return DEZUVGlobalMgr::getInstance()->viMgr(); }

  static _DEZUVUuid_t CurVehicle() {
    _taguuid_t id{};
    OLUserVehicleSelGetCurSelVehicle(&id);
    return Id(id);
  }

  // Boards (kind 1) or skins (kind 0) of another user in the demo's store.
  std::vector<_taguuid_t> SeedStore(const std::vector<std::u16string>& titles, int kind = DEMO_UNIT_VI) {
    return FacadeTest::SeedStore(titles, kind);
  }
};

TEST_F(FacadeVIMgr, CreatedUnitIsFirstWithItsTextsCutAndItsBoard) {
  ASSERT_TRUE(Start());
  auto vi = Mgr();
  const int before = vi->getUnitCnt();
  DOZERUZDashBoard board;
  board.dialWidth = 320;
  board.dialHeight = 480;
  const _DEZUVUuid_t id = vi->createUnitWithDashBoard(&board, std::string(40, 'T'), std::string(600, 'd'), 5);
  ASSERT_FALSE(DEZUVUuidIsZero(id));
  EXPECT_EQ(vi->getUnitCnt(), before + 1);
  DOZERUZUnitIdxInfo first;
  ASSERT_TRUE(vi->getUnitIdxInfo(&first, 0));
  EXPECT_TRUE(first.uuid == id);
  DOZERUZUnitIdxInfo byId;
  ASSERT_TRUE(vi->getUnit(id, &byId));
  EXPECT_EQ(byId.title, std::string(31, 'T'));
  EXPECT_EQ(byId.desc, std::string(511, 'd'));
  EXPECT_EQ(byId.vehicleType, 5u);
  EXPECT_EQ(byId.attr, 1);
  DOZERUZDashBoard read;
  ASSERT_TRUE(vi->getUnit(id, &read));
  EXPECT_EQ(read.dialWidth, 320);
  EXPECT_EQ(read.dialHeight, 480);

  // Changes through the manager's own operations.
  board.dialWidth = 640;
  EXPECT_TRUE(vi->setUnit(id, &board));
  EXPECT_TRUE(vi->setUnit(id, &board)) << "an equal size was taken for a refusal";
  EXPECT_TRUE(vi->setUnitTitle(id, std::string("Dash")));
  EXPECT_TRUE(vi->setUnitDesc(id, std::string("two")));
  EXPECT_TRUE(vi->setUnitVehicleType(id, 9));
  ASSERT_TRUE(vi->getUnit(id, &byId));
  EXPECT_EQ(byId.title, "Dash");
  EXPECT_EQ(byId.desc, "two");
  EXPECT_EQ(byId.vehicleType, 9u);
  ASSERT_TRUE(vi->getUnit(id, &read));
  EXPECT_EQ(read.dialWidth, 640);

  // Null objects are refused before anything is read.
  EXPECT_FALSE(vi->getUnit(id, static_cast<DOZERUZDashBoard*>(nullptr)));
  EXPECT_FALSE(vi->getUnitIdxInfo(nullptr, 0));

  EXPECT_TRUE(vi->hasUnit(id));
  EXPECT_TRUE(vi->removeUnit(id));
  EXPECT_FALSE(vi->hasUnit(id));
  EXPECT_FALSE(vi->getUnit(id, &byId));
  EXPECT_FALSE(vi->isShareUnit(id));
}

// The boards answer again after the account's managers were reopened (a
// registration swaps them): the logic raises the news on its own thread, and
// the screens hear it on the main thread, for as long as the owner lives.
TEST_F(FacadeVIMgr, TheBoardsAnsweringAgainIsHeardOnTheMainThreadWhileTheOwnerLives) {
  ASSERT_TRUE(Start());
  auto vi = Mgr();
  auto owner = std::make_shared<int>(0);
  auto gone = std::make_shared<int>(0);
  std::atomic<int> heard{0};
  std::atomic<int> offMain{0};
  std::atomic<int> heardByGone{0};
  vi->observeUnitsReadable(owner, [&] {
    ++heard;
    if (!m_loop.isMainThread()) ++offMain;
  });
  vi->observeUnitsReadable(gone, [&] { ++heardByGone; });
  gone.reset();
  ASSERT_NO_FATAL_FAILURE(RegisterWithVehicle(u"reader"));
  ASSERT_TRUE(PumpUntil([&] { return heard.load() > 0; })) << "the news of the reopened boards never came";
  EXPECT_EQ(offMain.load(), 0) << "heard off the main thread";
  EXPECT_EQ(heardByGone.load(), 0);
}

TEST_F(FacadeVIMgr, SharingSetsAttributeTwoAndUnsharingClearsIt) {
  ASSERT_TRUE(Start());
  auto vi = Mgr();
  const _DEZUVUuid_t id = vi->createUnitWithDashBoard(nullptr, std::string("Mine"), DEZUVText{}, 0);
  ASSERT_FALSE(DEZUVUuidIsZero(id));
  EXPECT_FALSE(vi->isShareUnit(id));  // 1
  ASSERT_TRUE(vi->shareUnit(id));
  DOZERUZUnitIdxInfo info;
  ASSERT_TRUE(vi->getUnit(id, &info));
  EXPECT_EQ(info.attr, 2);
  EXPECT_TRUE(vi->isShareUnit(id));
  ASSERT_TRUE(vi->unshareUnit(id));
  EXPECT_FALSE(vi->isShareUnit(id));
  // A nil board is written as 0 by 0.
  DOZERUZDashBoard board;
  ASSERT_TRUE(vi->getUnit(id, &board));
  EXPECT_EQ(board.dialWidth, 0);
  EXPECT_EQ(board.dialHeight, 0);
}

TEST_F(FacadeVIMgr, EmptyListAnswersNoForEveryIdAndRefusedCallsGiveNothing) {
  auto vi = Mgr();
  // Nothing runs yet: the logic refuses, the manager answers zero and NO.
  EXPECT_TRUE(DEZUVUuidIsZero(vi->createUnitWithDashBoard(nullptr, std::string("x"), DEZUVText{}, 0)));
  EXPECT_EQ(vi->getUnitCnt(), 0);
  EXPECT_EQ(vi->getSkinCnt(), 0);
  EXPECT_FALSE(vi->getSearchUnitsLastTime().has_value());
  EXPECT_EQ(vi->getSearchUnitsLastSortKind(), 0);
  EXPECT_EQ(vi->getSearchSkinsLastSortKind(), 1);
  EXPECT_FALSE(vi->hasSearchSkinsRet());
  EXPECT_FALSE(vi->hasSearchUnitsRet());

  ASSERT_TRUE(Start());
  while (vi->getUnitCnt() > 0) {
    DOZERUZUnitIdxInfo info;
    ASSERT_TRUE(vi->getUnitIdxInfo(&info, 0));
    ASSERT_TRUE(vi->removeUnit(info.uuid));
  }
  EXPECT_FALSE(vi->hasUnit(_DEZUVUuid_t{}));
  EXPECT_FALSE(vi->isUseParentUnit(_DEZUVUuid_t{}));
  // Stopped again: the create is refused and gives the all-zero id.
  ASSERT_TRUE(DEZUVGlobalMgr::getInstance()->globalUninit());
  EXPECT_TRUE(DEZUVUuidIsZero(vi->createUnitWithDashBoard(nullptr, std::string("y"), DEZUVText{}, 0)));
}

TEST_F(FacadeVIMgr, SamplePictureOfAPathTooLongIsPassedEmpty) {
  ASSERT_TRUE(Start());
  auto vi = Mgr();
  const _DEZUVUuid_t id = vi->createUnitWithDashBoard(nullptr, std::string("Pic"), DEZUVText{}, 0);
  ASSERT_FALSE(DEZUVUuidIsZero(id));
  const std::string pic = m_dir + "/sample.png";
  DashTest::WriteBytes(pic, {0x89, 'P', 'N', 'G', 1, 2, 3});
  ASSERT_TRUE(vi->setUnitSamplePic(id, pic));
  DOZERUZUnitIdxInfo info;
  ASSERT_TRUE(vi->getUnit(id, &info));
  ASSERT_TRUE(info.samplePicFilePath.has_value());
  ASSERT_FALSE(info.samplePicFilePath->empty());
  const std::string stored = *info.samplePicFilePath;
  EXPECT_TRUE(fs::exists(stored));

  // A path of 512 bytes is passed empty: the unit's picture is dropped (a
  // path cut to 511 bytes would have named another file).
  std::string longPath = m_dir + "/";
  longPath.resize(512, 'p');
  ASSERT_TRUE(vi->setUnitSamplePic(id, longPath));
  ASSERT_TRUE(vi->getUnit(id, &info));
  EXPECT_EQ(info.samplePicFilePath, std::string());
  EXPECT_FALSE(fs::exists(stored));
}

TEST_F(FacadeVIMgr, EndsWithNothingOpenAnswerYesExceptTheUnitDownload) {
  auto vi = Mgr();
  EXPECT_TRUE(vi->endSearchSkins());
  EXPECT_TRUE(vi->endDownloadSkin());
  EXPECT_TRUE(vi->endSearchUnits());
  EXPECT_FALSE(vi->endDownloadUnit());
  EXPECT_FALSE(vi->nextSearchSkins());
  EXPECT_FALSE(vi->nextSearchUnits());
  // Nothing was open: the ids did not move.
  EXPECT_EQ(vi->searchSkinsId(), 1);
  EXPECT_EQ(vi->downloadUnitId(), 1);
}

TEST_F(FacadeVIMgr, ABeginWithoutADelegateIsRefusedAndStartsNothing) {
  ASSERT_TRUE(Start());
  auto vi = Mgr();
  EXPECT_FALSE(vi->beginSearchUnitsBySortKind(1, 10, nullptr));
  EXPECT_FALSE(vi->beginSearchSkinsBySortKind(1, 10, nullptr));
  EXPECT_FALSE(vi->beginDownloadUnit(_DEZUVUuid_t{}, nullptr));
  EXPECT_FALSE(vi->beginDownloadSkin(_DEZUVUuid_t{}, nullptr));
  EXPECT_EQ(vi->searchUnitsId(), 1);
  // The logic's search is still idle: a search with a delegate may begin.
  CSearchLog log;
  EXPECT_TRUE(vi->beginSearchUnitsBySortKind(1, 10, &log));
  EXPECT_TRUE(vi->endSearchUnits());
}

TEST_F(FacadeVIMgr, AccountSkinsAndTheVehiclesSkinList) {
  ASSERT_TRUE(Start());
  auto vi = Mgr();
  ASSERT_GT(vi->getSkinCnt(), 0);
  DOZERUZSkinIdxInfo idx;
  ASSERT_TRUE(vi->getSkinIdxInfo(&idx, 0));
  DOZERUZSkinIdxInfo byId;
  ASSERT_TRUE(vi->getSkin(idx.uuid, &byId));
  EXPECT_EQ(byId.title, idx.title);
  DOZERUZSkinInfo skin;
  ASSERT_TRUE(vi->getSkin(idx.uuid, &skin));
  ASSERT_TRUE(skin.idxInfo && skin.cirInfo && skin.textInfo);
  EXPECT_TRUE(skin.idxInfo->uuid == idx.uuid);
  EXPECT_TRUE(vi->hasSkin(idx.uuid));
  _DEZUVUuid_t unknown{};
  unknown.data1 = 0x5EED;
  EXPECT_FALSE(vi->hasSkin(unknown));
  EXPECT_FALSE(vi->isUseParentSkin(unknown));

  const _DEZUVUuid_t vehicle = CurVehicle();
  ASSERT_FALSE(DEZUVUuidIsZero(vehicle));
  const int inVehicle = vi->getSkinCntInVehicle(vehicle);
  if (vi->hasSkin(idx.uuid, vehicle)) {
    ASSERT_TRUE(vi->removeSkin(idx.uuid, vehicle));
  }
  EXPECT_FALSE(vi->hasSkin(idx.uuid, vehicle));
  ASSERT_TRUE(vi->insertSkin(idx.uuid, vehicle, 0));
  EXPECT_TRUE(vi->hasSkin(idx.uuid, vehicle));
  DOZERUZSkinIdxInfo atZero;
  ASSERT_TRUE(vi->getSkinIdxInfo(&atZero, 0, vehicle));
  EXPECT_TRUE(atZero.uuid == idx.uuid);
  EXPECT_GE(vi->getSkinCntInVehicle(vehicle), inVehicle);
  EXPECT_FALSE(vi->getSkinIdxInfo(&atZero, 999, vehicle));
  EXPECT_EQ(vi->getSkinCntInVehicle(unknown), 0);
}

TEST_F(FacadeVIMgr, TheVehiclesUnitListKeepsItsOrder) {
  ASSERT_TRUE(Start());
  auto vi = Mgr();
  const _DEZUVUuid_t vehicle = CurVehicle();
  ASSERT_FALSE(DEZUVUuidIsZero(vehicle));
  const _DEZUVUuid_t a = vi->createUnitWithDashBoard(nullptr, std::string("A"), DEZUVText{}, 0);
  const _DEZUVUuid_t b = vi->createUnitWithDashBoard(nullptr, std::string("B"), DEZUVText{}, 0);
  ASSERT_FALSE(DEZUVUuidIsZero(a) || DEZUVUuidIsZero(b));
  const int before = vi->getUnitCntInVehicle(vehicle);
  ASSERT_TRUE(vi->insertUnit(a, vehicle, 0));
  ASSERT_TRUE(vi->insertUnit(b, vehicle, 1));
  EXPECT_EQ(vi->getUnitCntInVehicle(vehicle), before + 2);
  EXPECT_TRUE(vi->hasUnit(b, vehicle));
  auto titleAt = [&](int pos) {
    DOZERUZUnitIdxInfo info;
    return vi->getUnitIdxInfo(&info, pos, vehicle) ? info.title.value_or("?") : std::string("-");
  };
  EXPECT_EQ(titleAt(0), "A");
  EXPECT_EQ(titleAt(1), "B");
  ASSERT_TRUE(vi->exchangeUnitAtPos(0, 1, vehicle));
  EXPECT_EQ(titleAt(0), "B");
  ASSERT_TRUE(vi->replaceUnitFromPos(0, 1, vehicle));
  EXPECT_EQ(titleAt(0), "A");
  EXPECT_EQ(titleAt(1), "B");
  ASSERT_TRUE(vi->removeUnit(a, vehicle));
  EXPECT_FALSE(vi->hasUnit(a, vehicle));
  EXPECT_EQ(titleAt(0), "B");
  EXPECT_EQ(titleAt(999), "-");
}

// With the cloud client's table, a sort kind the cloud does not know is
// never sent: the unit search entry ends it with -4 at once.
TEST_F(FacadeVIMgr, AnUnknownSortKindEndsTheSearchWithMinusFour) {
  // A base address makes the start hand the cloud client's table to the
  // logic; nothing listens there, and nothing needs to.
  OBDAPIClient::SetBaseURLString("http://127.0.0.1:9/api/");
  ASSERT_TRUE(Start());
  auto vi = Mgr();
  for (int kind : {0, 4, -1, 99}) {
    CSearchLog log;
    ASSERT_TRUE(vi->beginSearchUnitsBySortKind(kind, 10, &log)) << kind;
    ASSERT_TRUE(PumpUntil([&] { return !log.results.empty(); })) << kind;
    EXPECT_EQ(log.results, std::vector<int>{-4}) << kind;
    EXPECT_EQ(vi->getSearchUnitsCnt(), 0);
    ASSERT_TRUE(vi->endSearchUnits());
  }
  // A known kind is sent, and fails on its own way (nobody answers).
  CSearchLog sent;
  ASSERT_TRUE(vi->beginSearchUnitsBySortKind(1, 10, &sent));
  ASSERT_TRUE(PumpUntil([&] { return !sent.results.empty(); }));
  EXPECT_LT(sent.results[0], 0);
  EXPECT_NE(sent.results[0], -4);
  ASSERT_TRUE(vi->endSearchUnits());
}

// An outcome posted before the end but delivered after it is dropped.
TEST_F(FacadeVIMgr, APageArrivingAfterTheEndIsDropped) {
  ASSERT_TRUE(Start());
  ASSERT_NO_FATAL_FAILURE(RegisterWithVehicle(u"latecomer"));
  auto vi = Mgr();
  ASSERT_EQ(SeedStore({u"One", u"Two"}).size(), 2u);
  CSearchLog log;
  ASSERT_TRUE(vi->beginSearchUnitsBySortKind(1, 10, &log));
  // The page is in (its outcome posted to the main loop) before any pump.
  ASSERT_TRUE(kvtest::PollUntil("the search's page of two units", [&] { return vi->getSearchUnitsCnt() >= 2; }));
  ASSERT_EQ(vi->getSearchUnitsCnt(), 2);
  ASSERT_TRUE(vi->endSearchUnits());
  Pump();
  EXPECT_TRUE(log.results.empty());
  EXPECT_TRUE(log.pictures.empty());
}

// A store search: pages reach the first delegate while a second begin is
// refused; after the end the stored result stays readable; a downloaded
// board taken over becomes a copy listed first and attached to the vehicle.
TEST_F(FacadeVIMgr, StoreSearchDownloadAndTakeOver) {
  ASSERT_TRUE(Start());
  ASSERT_NO_FATAL_FAILURE(RegisterWithVehicle(u"viuser"));
  auto vi = Mgr();
  const std::vector<_taguuid_t> cloud = SeedStore({u"Sport", u"Eco", u"Night"});
  ASSERT_EQ(cloud.size(), 3u);

  CSearchLog first, second;
  ASSERT_TRUE(vi->beginSearchUnitsBySortKind(1, 2, &first));
  EXPECT_EQ(vi->searchUnitsId(), 2);
  EXPECT_FALSE(vi->beginSearchUnitsBySortKind(1, 2, &second));
  ASSERT_TRUE(PumpUntil([&] { return !first.results.empty(); }));
  EXPECT_EQ(first.results[0], 0);  // one more page to come
  EXPECT_EQ(vi->getSearchUnitsCnt(), 2);
  ASSERT_TRUE(vi->nextSearchUnits());
  ASSERT_TRUE(PumpUntil([&] { return first.results.size() >= 2; }));
  EXPECT_EQ(first.results[1], 5);
  EXPECT_EQ(vi->getSearchUnitsCnt(), 3);
  EXPECT_FALSE(vi->nextSearchUnits());  // everything was received
  ASSERT_TRUE(PumpUntil([&] { return !first.pictures.empty() && first.pictures.back().second; }));
  EXPECT_TRUE(second.results.empty());
  EXPECT_TRUE(second.pictures.empty());

  std::vector<std::string> titles;
  for (int i = 0; i < 3; ++i) {
    DOZERUZUnitIdxInfo info;
    ASSERT_TRUE(vi->getSearchUnitIdxInfo(&info, i));
    titles.push_back(info.title.value_or(""));
    ASSERT_TRUE(info.samplePicFilePath.has_value());
    EXPECT_FALSE(info.samplePicFilePath->empty()) << i;
  }
  // Sort kind 1 is newest first: the last one shared leads.
  EXPECT_EQ(titles, (std::vector<std::string>{"Night", "Eco", "Sport"}));
  DOZERUZUnitIdxInfo outside;
  EXPECT_FALSE(vi->getSearchUnitIdxInfo(&outside, 3));

  ASSERT_TRUE(vi->endSearchUnits());
  EXPECT_EQ(vi->searchUnitsId(), 3);
  EXPECT_EQ(vi->getSearchUnitsCnt(), 3);
  EXPECT_TRUE(vi->hasSearchUnitsRet());
  EXPECT_TRUE(vi->getSearchUnitsLastTime().has_value());
  EXPECT_EQ(vi->getSearchUnitsLastSortKind(), 1);

  // Download, take over, attach at 0 of the current vehicle.
  const _DEZUVUuid_t wanted = Id(cloud[1]);
  EXPECT_FALSE(vi->isUseParentUnit(wanted));
  CSearchLog download;
  ASSERT_TRUE(vi->beginDownloadUnit(wanted, &download));
  ASSERT_TRUE(PumpUntil([&] { return !download.results.empty(); }));
  EXPECT_EQ(download.results[0], 0);
  // The slot stays taken after its result until its end.
  CSearchLog other;
  EXPECT_FALSE(vi->beginDownloadUnit(wanted, &other));
  ASSERT_TRUE(vi->userUnit(wanted));
  EXPECT_TRUE(vi->endDownloadUnit());
  EXPECT_FALSE(vi->endDownloadUnit());

  DOZERUZUnitIdxInfo taken;
  ASSERT_TRUE(vi->getUnitIdxInfo(&taken, 0));
  EXPECT_TRUE(taken.parentUuid == wanted);
  EXPECT_EQ(taken.attr, 3);
  EXPECT_EQ(taken.title, "Eco");
  EXPECT_TRUE(vi->isUseParentUnit(wanted));
  const _DEZUVUuid_t vehicle = CurVehicle();
  ASSERT_FALSE(DEZUVUuidIsZero(vehicle));
  ASSERT_TRUE(vi->insertUnit(taken.uuid, vehicle, 0));
  DOZERUZUnitIdxInfo listed;
  ASSERT_TRUE(vi->getUnitIdxInfo(&listed, 0, vehicle));
  EXPECT_TRUE(listed.uuid == taken.uuid);
  EXPECT_EQ(listed.attr, 3);
  EXPECT_TRUE(listed.parentUuid == wanted);

  // Attributes 3 and 4 are not shared, 5 is.
  EXPECT_FALSE(vi->isShareUnit(taken.uuid));
  ASSERT_TRUE(vi->setUnitTitle(taken.uuid, std::string("Eco mine")));
  ASSERT_TRUE(vi->getUnit(taken.uuid, &listed));
  EXPECT_EQ(listed.attr, 4);
  EXPECT_FALSE(vi->isShareUnit(taken.uuid));
  ASSERT_TRUE(vi->shareUnit(taken.uuid));
  ASSERT_TRUE(vi->getUnit(taken.uuid, &listed));
  EXPECT_EQ(listed.attr, 5);
  EXPECT_TRUE(vi->isShareUnit(taken.uuid));

  // Sharing goes up on the sync worker's next turn, and the demo's upload
  // reads the store's list, adds the account's units and writes it back: a
  // list emptied before that lands lists the shared unit again. The store
  // is emptied only once it lists the unit as shared and the write is
  // committed (its checksum and backup written after it). The files are read
  // as they stand: the store's own reading, meant for its one thread, takes a
  // list caught between its write and its checksum for a damaged one and
  // puts the backup back over it.
  char listFile[512] = {};
  CDemoNetMgr demo;
  ASSERT_EQ(demo.GetUnitListFile(1, listFile), 0);
  const _taguuid_t sharedId = DEZUVUuidToRecord(taken.uuid);
  auto bytesOf = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  ASSERT_TRUE(PumpUntil([&] {
    const std::vector<uint8_t> list = bytesOf(listFile);
    if (list.empty() || list != bytesOf(std::string(listFile) + ".sto") || SysSafeFileCheck(listFile, 0) != 1)
      return false;
    TDemoNetUnitDataMgr<tagOLCBNUnitIdxWithPic_t> store;
    if (!store.Parse(list.data(), list.size())) return false;
    const int at = store.Find(&sharedId);
    return at >= 0 && store.At(at).shared != 0;
  })) << "the shared unit never reached the store";

  // A search that finds nothing keeps the stored result.
  TDemoNetUnitDataMgr<tagOLCBNUnitIdxWithPic_t> none;
  ASSERT_EQ(none.Save(listFile), 1);
  CSearchLog empty;
  ASSERT_TRUE(vi->beginSearchUnitsBySortKind(2, 10, &empty));
  ASSERT_TRUE(PumpUntil([&] { return !empty.results.empty(); }));
  ASSERT_TRUE(vi->endSearchUnits());
  EXPECT_EQ(vi->getSearchUnitsCnt(), 3);
  EXPECT_TRUE(vi->hasSearchUnitsRet());
}

}  // namespace

namespace {

// The skin twin of the store test: a second begin is refused while pages and
// pictures reach the first delegate; a downloaded skin taken into the account
// is a copy of the cloud's; a skin search that finds nothing leaves an empty
// stored result.
TEST_F(FacadeVIMgr, StoreSkinsSearchDownloadAndUse) {
  ASSERT_TRUE(Start());
  ASSERT_NO_FATAL_FAILURE(RegisterWithVehicle(u"skinuser"));
  auto vi = Mgr();
  const std::vector<_taguuid_t> cloud = SeedStore({u"Carbon", u"Chrome"}, 0);
  ASSERT_EQ(cloud.size(), 2u);

  CSearchLog first, second;
  ASSERT_TRUE(vi->beginSearchSkinsBySortKind(2, 10, &first));
  EXPECT_FALSE(vi->beginSearchSkinsBySortKind(2, 10, &second));
  ASSERT_TRUE(PumpUntil([&] { return !first.results.empty(); }));
  EXPECT_EQ(first.results[0], 5);
  ASSERT_TRUE(PumpUntil([&] { return !first.pictures.empty() && first.pictures.back().second; }));
  EXPECT_TRUE(second.results.empty() && second.pictures.empty());
  EXPECT_EQ(vi->getSearchSkinsCnt(), 2);
  DOZERUZSkinIdxInfo found;
  ASSERT_TRUE(vi->getSearchSkinIdxInfo(&found, 1));
  EXPECT_EQ(found.title, "Chrome");
  ASSERT_TRUE(vi->endSearchSkins());
  EXPECT_TRUE(vi->hasSearchSkinsRet());
  EXPECT_EQ(vi->getSearchSkinsLastSortKind(), 2);
  EXPECT_EQ(vi->getSearchSkinsCnt(), 2);

  const _DEZUVUuid_t wanted = Id(cloud[0]);
  EXPECT_FALSE(vi->isUseParentSkin(wanted));
  CSearchLog download;
  ASSERT_TRUE(vi->beginDownloadSkin(wanted, &download));
  ASSERT_TRUE(PumpUntil([&] { return !download.results.empty(); }));
  EXPECT_EQ(download.results[0], 0);
  ASSERT_TRUE(vi->useSkin(wanted));
  ASSERT_TRUE(vi->endDownloadSkin());
  EXPECT_TRUE(vi->isUseParentSkin(wanted));
  DOZERUZSkinIdxInfo taken;
  ASSERT_TRUE(vi->getSkinIdxInfo(&taken, 0));
  EXPECT_TRUE(taken.parentUuid == wanted);
  EXPECT_EQ(taken.title, "Carbon");
  EXPECT_TRUE(vi->hasSkin(taken.uuid));

  // Nothing shared any more: the new, empty result replaces the stored one.
  CDemoNetMgr demo;
  char listFile[512] = {};
  ASSERT_EQ(demo.GetUnitListFile(0, listFile), 0);
  ASSERT_EQ(TDemoNetUnitDataMgr<tagOLCBNUnitIdxWithPic_t>().Save(listFile), 1);
  CSearchLog empty;
  ASSERT_TRUE(vi->beginSearchSkinsBySortKind(1, 10, &empty));
  ASSERT_TRUE(PumpUntil([&] { return !empty.results.empty(); }));
  ASSERT_TRUE(vi->endSearchSkins());
  EXPECT_EQ(vi->getSearchSkinsCnt(), 0);
  EXPECT_EQ(vi->getSearchSkinsLastSortKind(), 1);
}

}  // namespace
