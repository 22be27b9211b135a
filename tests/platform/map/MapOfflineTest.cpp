#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "platform/map/CMapOfflineService.h"
#include "platform/mainloop/MainLoop.h"
#include "platform/mainloop/ManualClock.h"

namespace {

struct StateLog : IMapOfflineServiceDelegate {
    std::vector<std::pair<int, int>> events;
    void onGetOfflineMapState(int type, int value) override { events.emplace_back(type, value); }
};

CMapOfflineCity City(int id, int size)
{
    CMapOfflineCity c;
    c.cityID = id;
    c.cityName = "c" + std::to_string(id);
    c.size = size;
    return c;
}

struct OfflineFixture : testing::Test {
    ui::ManualClock clock;
    ui::MainLoop loop{clock};
    std::shared_ptr<CMapOfflineDownloads> downloads;
    std::unique_ptr<CMapOfflineService> service;
    StateLog log;
    void SetUp() override
    {
        CMapOfflineCity province;
        province.cityID = 1;
        province.cityName = "p";
        province.cityType = kMapOfflineCityTypeProvince;
        province.childCities = {City(11, 1000), City(12, 300)};
        downloads = std::make_shared<CMapOfflineDownloads>(
            std::vector<CMapOfflineCity>{City(5, 500), province, City(7, 0)}, &loop);
        downloads->setDownloadRate(100);
        service = std::make_unique<CMapOfflineService>(downloads);
        service->setDelegate(&log);
    }
    int status(int id) const
    {
        auto e = service->getUpdateInfo(id);
        return e ? e->status : -1;
    }
    int ratio(int id) const { return service->getUpdateInfo(id)->ratio; }
};

TEST_F(OfflineFixture, OneDownloadRunsOnTheLoopsClockWhileTheOthersWaitInTurn)
{
    EXPECT_TRUE(service->start(11));
    EXPECT_TRUE(service->start(5));
    EXPECT_EQ(status(11), kMapOfflineStatusDownloading);
    EXPECT_EQ(status(5), kMapOfflineStatusWaiting);
    loop.advance(clock, 4.0);
    EXPECT_EQ(ratio(11), 40);
    EXPECT_EQ(ratio(5), 0);
    log.events.clear();
    loop.advance(clock, 6.0);
    EXPECT_EQ(status(11), kMapOfflineStatusFinished);
    EXPECT_EQ(ratio(11), 100);
    EXPECT_EQ(status(5), kMapOfflineStatusDownloading);
    // The last progress of a city, then the list change that starts the next.
    ASSERT_GE(log.events.size(), 2u);
    EXPECT_EQ(log.events.back(), std::make_pair(int(kMapOfflineEventListChanged), 11));
    loop.advance(clock, 5.0);
    EXPECT_EQ(status(5), kMapOfflineStatusFinished);
    // Elements keep the order the cities were asked for; nothing runs now.
    auto all = service->getAllUpdateInfo();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].cityID, 11);
    EXPECT_EQ(all[0].cityName, "c11");
    EXPECT_LT(loop.nextDueIn(), 0);
}

TEST_F(OfflineFixture, RefusesWhatCannotBeFetched)
{
    struct Case {
        int id;
        const char* why;
    } cases[] = {{1, "a province"}, {99, "unknown"}, {7, "empty map"}};
    for (const auto& c : cases) EXPECT_FALSE(service->start(c.id)) << c.why;
    EXPECT_TRUE(service->start(12));
    EXPECT_FALSE(service->start(12)) << "already downloading";
    EXPECT_FALSE(service->update(12)) << "nothing newer offered";
    EXPECT_FALSE(service->pause(5));
    EXPECT_FALSE(service->remove(5));
    EXPECT_TRUE(log.events.size() == 1u);
}

TEST_F(OfflineFixture, PauseResumeRemoveAndUpdate)
{
    ASSERT_TRUE(service->start(11));
    ASSERT_TRUE(service->start(12));
    loop.advance(clock, 2.0);
    EXPECT_TRUE(service->pause(11));
    EXPECT_EQ(status(11), kMapOfflineStatusPaused);
    EXPECT_EQ(status(12), kMapOfflineStatusDownloading);
    loop.advance(clock, 3.0);
    EXPECT_EQ(status(12), kMapOfflineStatusFinished);
    EXPECT_EQ(ratio(11), 20);
    // Resuming goes on from where it stopped.
    EXPECT_TRUE(service->start(11));
    loop.advance(clock, 1.0);
    EXPECT_EQ(ratio(11), 30);
    // Removing the running one frees the clock for nobody; the city is gone.
    EXPECT_TRUE(service->remove(11));
    EXPECT_EQ(status(11), -1);
    EXPECT_LT(loop.nextDueIn(), 0);

    // A newer map of a held city: offered, then fetched from scratch.
    EXPECT_FALSE(downloads->offerNewerMap(11));
    EXPECT_TRUE(downloads->offerNewerMap(12));
    EXPECT_EQ(status(12), kMapOfflineStatusNewerOffered);
    EXPECT_TRUE(service->update(12));
    EXPECT_EQ(status(12), kMapOfflineStatusDownloading);
    EXPECT_EQ(ratio(12), 0);
    EXPECT_EQ(service->getUpdateInfo(12)->version, 2);
    loop.advance(clock, 3.0);
    EXPECT_EQ(status(12), kMapOfflineStatusFinished);
}

TEST_F(OfflineFixture, DelegatesHearEventsOnlyWhileSetAndServicesMayGoFirst)
{
    auto other = std::make_unique<CMapOfflineService>(downloads);
    StateLog otherLog;
    other->setDelegate(&otherLog);
    service->setDelegate(nullptr);
    ASSERT_TRUE(other->start(5));
    loop.advance(clock, 1.0);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(otherLog.events, (std::vector<std::pair<int, int>>{{kMapOfflineEventListChanged, 5},
                                                                 {kMapOfflineEventProgress, 5}}));
    other.reset();
    service->setDelegate(&log);
    loop.advance(clock, 1.0);
    EXPECT_EQ(log.events, (std::vector<std::pair<int, int>>{{kMapOfflineEventProgress, 5}}));
    // The downloads outlive a page's service; the timer dies with them.
    service.reset();
    downloads.reset();
    loop.advance(clock, 2.0);
}

TEST(OfflineCatalogue, EveryCityOfOursCanBeFoundAndProvincesSumTheirCities)
{
    auto cat = CMapOfflineDownloads::defaultCatalogue();
    CMapOfflineDownloads d(cat, nullptr);
    int cities = 0;
    for (const auto& r : cat) {
        if (r.cityType == kMapOfflineCityTypeProvince) {
            long long sum = 0;
            for (const auto& c : r.childCities) {
                sum += c.size;
                ++cities;
                EXPECT_EQ(d.findCity(c.cityID), &c - r.childCities.data() + d.catalogue()[&r - cat.data()].childCities.data());
            }
            EXPECT_EQ(sum, r.size);
            EXPECT_EQ(d.findCity(r.cityID), nullptr);
        } else {
            ++cities;
            ASSERT_NE(d.findCity(r.cityID), nullptr);
            EXPECT_GT(r.size, 0);
        }
    }
    EXPECT_GE(cities, 5);
    // Without a loop a download waits at zero rather than failing.
    EXPECT_TRUE(d.start(131));
    EXPECT_EQ(d.element(131)->ratio, 0);
}

}  // namespace

// Map data stays on the phone: a new process (a new instance on the same
// store file) finds the finished cities, and a download that ran or waited
// comes back paused where it was; the killed process never said goodbye.
TEST_F(OfflineFixture, TheStateOutlivesTheProcessThroughItsStoreFile)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("kv_offline_store_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "offline_maps").string();
    const auto catalogue = downloads->catalogue();
    auto first = std::make_shared<CMapOfflineDownloads>(catalogue, &loop, file);
    first->setDownloadRate(100);
    ASSERT_TRUE(first->start(5));
    loop.advance(clock, 5.0);
    ASSERT_EQ(first->element(5)->status, kMapOfflineStatusFinished);
    ASSERT_TRUE(first->start(11));
    ASSERT_TRUE(first->start(12));
    loop.advance(clock, 3.0);
    ASSERT_EQ(first->element(11)->ratio, 30);
    // Killed: the instance goes without a word; what it had said is all there is.
    first.reset();

    auto made = std::make_shared<CMapOfflineDownloads>(catalogue, &loop, file);
    CMapOfflineDownloads& second = *made;
    ASSERT_EQ(second.elements().size(), 3u);
    EXPECT_EQ(second.element(5)->status, kMapOfflineStatusFinished);
    EXPECT_EQ(second.element(5)->ratio, 100);
    EXPECT_EQ(second.element(5)->cityName, "c5");
    EXPECT_EQ(second.element(11)->status, kMapOfflineStatusPaused);
    EXPECT_EQ(second.element(11)->ratio, 30);
    EXPECT_EQ(second.element(12)->status, kMapOfflineStatusPaused);
    // Resumed, it goes on from where it stood.
    ASSERT_TRUE(second.start(11));
    loop.advance(clock, 7.0);
    EXPECT_EQ(second.element(11)->status, kMapOfflineStatusFinished);
    // A removal is kept too.
    ASSERT_TRUE(second.remove(5));
    CMapOfflineDownloads third(catalogue, &loop, file);
    EXPECT_FALSE(third.element(5));
    EXPECT_EQ(third.element(11)->status, kMapOfflineStatusFinished);

    // A broken or foreign file is no state, and no crash.
    const std::pair<const char*, const char*> files[] = {
        {"broken", "kestrovane offline maps 1\n5 4\nx y z\n99 4 1 10\n7 4 1 0\n5 77 1 0\n"},
        {"foreign", "5 4 1 500\n"},
    };
    for (const auto& [name, text] : files) {
        const std::string path = (dir / name).string();
        std::ofstream(path) << text;
        CMapOfflineDownloads read(catalogue, &loop, path);
        EXPECT_TRUE(read.elements().empty()) << name;
    }
    fs::remove_all(dir);
}
