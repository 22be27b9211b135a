// The offline-maps page over the process's offline maps, downloading on the
// host's clock: the status of a city's row, the size texts, the buttons, and
// the download manager.
#include "OtherPagesFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/KSOtherOfflineCityListViewController.h"
#include "ui/shell/KSOtherOfflineDownloadMgrViewController.h"
#include "ui/shell/KSOtherOfflineMapController.h"

namespace {

// Runs the offline-maps page with its two child pages, the city list and the download manager,
// over downloads that advance with the host's clock, so a chosen rate and a number of seconds give
// a known percentage. A test reaches a row by city id through listCell and a view in it by tag
// through part: 102 is the button, 103 the status label, 104 the progress bar. SetUp sets short
// status and button texts before it pushes the page, then takes the child pages from it. The
// downloads outlive the page, and one test relies on that.
struct OfflinePage : OtherPages {
    std::shared_ptr<KSOtherOfflineMapController> page;
    std::shared_ptr<KSOtherOfflineCityListViewController> list;
    std::shared_ptr<KSOtherOfflineDownloadMgrViewController> mgr;
    void SetUp() override
    {
        OtherPages::SetUp();
        ui::Strings::shared().set("OfflineMapCityStatusDownloading", "Loading");
        ui::Strings::shared().set("OfflineMapCityStatusFinished", "Done");
        ui::Strings::shared().set("OfflineMapCityStatusDownloadWaiting", "Waiting");
        ui::Strings::shared().set("OfflineMapCityBtnDownload", "Get");
        ui::Strings::shared().set("OfflineMapCityBtnResume", "Resume");
        ui::Strings::shared().set("OfflineMapCityBtnUpdate", "Update");
        page = push<KSOtherOfflineMapController>("KSOtherOfflineMapController");
        // The page offers its children as weak pointers; locking them makes the fixture a
        // co-owner, so TearDown has to release them as well.
        list = page->offlineCityListViewController.lock();
        mgr = page->offlineDownloadMgrViewController.lock();
        host.render();
    }
    void TearDown() override
    {
        // All three pointers go before the base teardown, or the fixture would keep the
        // controllers alive beyond it.
        page.reset();
        list.reset();
        mgr.reset();
        OtherPages::TearDown();
    }
    // Goes through page, so it must not be called once a test has reset that pointer.
    CMapOfflineDownloads& downloads() { return page->offlineMap->downloads(); }
    // The row's cell as the table shows it now (laid out first: a reload
    // drops the cells until the next layout).
    std::shared_ptr<ui::TableViewCell> listCell(int cityId)
    {
        list->tableView->layoutIfNeeded();
        // A city without a row gives -1 and so a null cell, which part() passes on as null.
        const int row = list->getSearchRecordIdxByCityId(cityId);
        return row < 0 ? nullptr : list->tableView->cellForRow({0, row});
    }
    // Null when the cell is null, when no view has the tag, or when the view is of another type.
    // Most callers use the result at once, so they must know that the row is there.
    template <class T>
    static std::shared_ptr<T> part(const std::shared_ptr<ui::TableViewCell>& cell, int tag)
    {
        return cell ? std::dynamic_pointer_cast<T>(cell->contentView()->viewWithTag(tag)) : nullptr;
    }
};

// Values are cut and not rounded: 1048575 bytes are one short of a megabyte and read 1023K, and
// 1073741823 read 1023.9M. An exact megabyte has no tenth, but one byte more gives 1.0M. Gigabytes
// have no tenth at all, so the largest int, just under 2G, reads 1G.
TEST(OfflineSizeText, BytesKilobytesMegabytesWithATenthAndGigabytes)
{
    struct Case {
        int bytes;
        const char* text;
    } cases[] = {{0, "0B"},           {1023, "1023B"},          {1024, "1K"},          {1048575, "1023K"},
                 {1048576, "1M"},     {1048577, "1.0M"},        {1572864, "1.5M"},     {47718400, "45.5M"},
                 {1073741823, "1023.9M"}, {1073741824, "1G"},   {2147483647, "1G"}};
    for (const auto& c : cases) EXPECT_EQ(KSOtherOfflineMapController::getDataSizeString(c.bytes), c.text) << c.bytes;
}

TEST_F(OfflinePage, EachStatusShowsItsLabelBarAndButton)
{
    // The cell is built on its own, outside any table. The two arguments are the tags for the
    // label and the button, by which the parts are looked up next; the bar's tag, 104, is not
    // passed.
    auto cell = KSOtherOfflineMapController::makeCityCell(103, 102);
    const KSOtherOfflineMapController::CityCellParts parts{part<ui::Label>(cell, 103), part<ui::ProgressView>(cell, 104),
                                                           part<ui::Button>(cell, 102)};
    // Status 1 shows a percentage only below 100; at 100 it already reads as finished, without a
    // bar. The percentage has at least two digits, so 7 becomes 07%. Status 7 ends up with the
    // same download button as a city without any record.
    struct Case {
        std::optional<int> status;
        int ratio;
        const char* label;  // nullptr: hidden
        double bar;         // negative: hidden
        const char* button; // nullptr: hidden
    } cases[] = {
        {1, 7, "Loading 07%", 0.07, nullptr},   {1, 42, "Loading 42%", 0.42, nullptr},
        {1, 100, "Done", -1, nullptr},          {2, 0, "Waiting", -1, nullptr},
        {3, 30, nullptr, -1, "Resume"},         {4, 100, "Done", -1, nullptr},
        {10, 100, nullptr, -1, "Update"},       {7, 0, nullptr, -1, "Get"},
        {std::nullopt, 0, nullptr, -1, "Get"},
    };
    for (const auto& c : cases) {
        std::optional<CMapOfflineUpdateElement> e;
        // Without a status the element stays empty, which is how a city that was never asked for
        // is passed in.
        if (c.status) {
            e.emplace();
            e->cityID = 131;
            e->status = *c.status;
            e->ratio = c.ratio;
        }
        // One cell goes through all the cases in turn, so each fill must also hide what the case
        // before it had shown.
        page->fillCityStatus(parts, 131, e);
        const std::string what = std::to_string(c.status.value_or(-1)) + "/" + std::to_string(c.ratio);
        EXPECT_EQ(parts.statusLabel->hidden(), c.label == nullptr) << what;
        if (c.label) {
            EXPECT_EQ(parts.statusLabel->text(), c.label) << what;
        }
        EXPECT_EQ(parts.progress->hidden(), c.bar < 0) << what;
        if (c.bar >= 0) {
            // Compared with a tolerance of a few last bits, since a fraction such as 0.07 has no
            // exact binary form.
            EXPECT_DOUBLE_EQ(parts.progress->progress(), c.bar) << what;
        }
        EXPECT_EQ(parts.button->hidden(), c.button == nullptr) << what;
        if (c.button) {
            EXPECT_EQ(parts.button->currentTitle(), c.button) << what;
        }
    }
}

TEST_F(OfflinePage, TheDownloadButtonStartsTheCityAndItsRowFollowsTheProgress)
{
    // A quarter of 47718400 is 11929600 bytes a second, at which city 131 gains 25% a second and
    // is done after four.
    downloads().setDownloadRate(47718400 / 4);
    auto cell = listCell(131);
    ASSERT_TRUE(cell);
    auto button = part<ui::Button>(cell, 102);
    ASSERT_FALSE(button->hidden());
    button->sendActions(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(page->offlineMap->getUpdateInfo(131));
    // Fetched again, because the cell taken before the tap may no longer be the one the table
    // shows.
    cell = listCell(131);
    EXPECT_EQ(part<ui::Label>(cell, 103)->text(), "Loading 00%");
    EXPECT_TRUE(part<ui::Button>(cell, 102)->hidden());
    // A second city waits for the first.
    part<ui::Button>(listCell(289), 102)->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(part<ui::Label>(listCell(289), 103)->text(), "Waiting");

    host.advance(1.0);
    EXPECT_EQ(part<ui::Label>(listCell(131), 103)->text(), "Loading 25%");
    EXPECT_DOUBLE_EQ(part<ui::ProgressView>(listCell(131), 104)->progress(), 0.25);
    // Three more seconds finish city 131, and the waiting city 289 then starts without another
    // tap.
    host.advance(3.0);
    EXPECT_EQ(part<ui::Label>(listCell(131), 103)->text(), "Done");
    EXPECT_TRUE(part<ui::ProgressView>(listCell(131), 104)->hidden());
    EXPECT_EQ(page->offlineMap->getUpdateInfo(289)->status, kMapOfflineStatusDownloading);
    // The manager lists both, in the order they were asked for.
    ASSERT_EQ(mgr->numberOfRows(*mgr->myTableView, 0), 2);
    // Index 1, the second row, although 289 became active only after 131 was done.
    EXPECT_EQ(mgr->getSearchRecordIdxByCityId(289), 1);
}

TEST_F(OfflinePage, PausedCitiesResumeAndNewerMapsUpdateFromTheirButtons)
{
    // 1 << 30 bytes a second, fast enough for a city to finish within one second of the host's
    // clock.
    downloads().setDownloadRate(1 << 30);
    ASSERT_TRUE(page->offlineMap->start(289));
    ASSERT_TRUE(page->offlineMap->start(131));
    // 289 was started first, so 131 is paused before it has had its turn. The second that follows
    // therefore completes 289 and leaves 131 paused.
    ASSERT_TRUE(page->offlineMap->pause(131));
    host.advance(1.0);
    list->tableView->reloadData();
    host.render();
    auto resume = part<ui::Button>(listCell(131), 102);
    EXPECT_EQ(resume->currentTitle(), "Resume");
    resume->sendActions(ui::ControlEvent::TouchUpInside);
    // Nothing else is loading any more, so 131 goes straight to downloading and does not wait.
    EXPECT_EQ(page->offlineMap->getUpdateInfo(131)->status, kMapOfflineStatusDownloading);
    // Lets 131 finish, so that the update of 289 below can begin at once and show 00% instead of
    // waiting.
    host.advance(1.0);
    ASSERT_TRUE(downloads().offerNewerMap(289));
    host.render();
    auto update = part<ui::Button>(listCell(289), 102);
    EXPECT_EQ(update->currentTitle(), "Update");
    update->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(page->offlineMap->getUpdateInfo(289)->version, 2);
    EXPECT_EQ(part<ui::Label>(listCell(289), 103)->text(), "Loading 00%");
}

TEST_F(OfflinePage, DeletingInTheManagerBringsBackTheDownloadButton)
{
    downloads().setDownloadRate(1 << 30);
    ASSERT_TRUE(page->offlineMap->start(131));
    host.advance(1.0);
    page->mySegmentCtrl->setSelectedIndex(1);
    // The test calls the handler itself after setting the index, and then gives the change of page
    // a second of the host's clock.
    page->segmentValueChanged();
    host.advance(1.0);
    EXPECT_FALSE(page->barView->rightBtn()->hidden());
    page->finishEditMyOfflineMap();
    EXPECT_TRUE(mgr->myTableView->editing());
    mgr->myTableView->reloadData();
    host.render();
    // ASSERT, because row 0 is deleted next.
    ASSERT_EQ(mgr->numberOfRows(*mgr->myTableView, 0), 1);
    mgr->commitDelete(*mgr->myTableView, {0, 0});
    host.render();
    EXPECT_EQ(mgr->numberOfRows(*mgr->myTableView, 0), 0);
    // The record itself is gone, not just the manager's row. That is why the city list offers the
    // download again.
    EXPECT_FALSE(page->offlineMap->getUpdateInfo(131));
    auto button = part<ui::Button>(listCell(131), 102);
    EXPECT_FALSE(button->hidden());
    EXPECT_EQ(button->currentTitle(), "Get");
    EXPECT_TRUE(part<ui::Label>(listCell(131), 103)->hidden());

    // Leaving the manager's page while editing ends the editing.
    page->mySegmentCtrl->setSelectedIndex(0);
    page->segmentValueChanged();
    EXPECT_FALSE(mgr->myTableView->editing());
    EXPECT_TRUE(page->barView->rightBtn()->hidden());
}

TEST_F(OfflinePage, ProvincesExpandAndCitiesUnderACollapsedOneHaveNoRow)
{
    // Taken while every province is collapsed; the later checks measure against this number.
    const int rows = list->numberOfRows(*list->tableView, 0);
    EXPECT_EQ(rows, static_cast<int>(list->cityDataList.size()));
    // Guangzhou lies under the collapsed Guangdong; a province's own id has no row.
    EXPECT_EQ(list->getSearchRecordIdxByCityId(257), -1);
    EXPECT_EQ(list->getSearchRecordIdxByCityId(1), -1);
    // Looking a city up by id also finds one without a row, unlike the index lookup above.
    ASSERT_TRUE(list->getSearchRecordAtCityId(257));
    EXPECT_EQ(list->getSearchRecordAtCityId(257)->cityName, "Guangzhou");
    // The number of rows is one past the last index and gives null.
    EXPECT_EQ(list->getSearchRecordAtIdx(rows), nullptr);

    downloads().setDownloadRate(1000000);
    ASSERT_TRUE(page->offlineMap->start(257));
    host.advance(1.0);
    EXPECT_EQ(list->numberOfRows(*list->tableView, 0), rows) << "progress changes no row";
    // The city has no row to refresh at this point, and the call must neither add one nor fail.
    page->updateCellByCityId(257);
    EXPECT_EQ(list->numberOfRows(*list->tableView, 0), rows);

    // Expanding Guangdong shows its three cities after it, the one downloading among them.
    const int province = 2;
    // Makes sure that row 2 is Guangdong before it is tapped, since the row numbers below build on
    // it.
    ASSERT_EQ(list->getSearchRecordAtIdx(province)->cityID, 1);
    list->didSelectRow(*list->tableView, {0, province});
    host.render();
    EXPECT_EQ(list->numberOfRows(*list->tableView, 0), rows + 3);
    EXPECT_EQ(list->getSearchRecordIdxByCityId(257), province + 1);
    // The download went on while the province was collapsed, and the new row shows that progress
    // at once.
    EXPECT_EQ(part<ui::Label>(listCell(257), 103)->text(), "Loading 02%");
    host.advance(1.0);
    EXPECT_EQ(part<ui::Label>(listCell(257), 103)->text(), "Loading 05%");
    // A second tap on the province collapses it and takes its three rows away again.
    list->didSelectRow(*list->tableView, {0, province});
    EXPECT_EQ(list->numberOfRows(*list->tableView, 0), rows);
}

TEST_F(OfflinePage, StateReachesThePageOnlyWhileItShows)
{
    downloads().setDownloadRate(1000000);
    ASSERT_TRUE(page->offlineMap->start(131));
    // The two appearance calls are made by hand, to show that the page gives up being the delegate
    // when it goes and takes the place again when it returns.
    page->viewWillDisappear(false);
    EXPECT_EQ(page->offlineMap->delegate(), nullptr);
    page->viewWillAppear(false);
    EXPECT_EQ(page->offlineMap->delegate(), page.get());
    // Leaving keeps the download going for the next opening.
    nav->popViewController(false);
    host.pump();
    // With the test's own pointers released, nothing in the fixture holds the closed page during
    // the two seconds that follow.
    page.reset();
    list.reset();
    mgr.reset();
    host.advance(2.0);
    auto again = push<KSOtherOfflineMapController>("KSOtherOfflineMapController");
    ASSERT_TRUE(again->offlineMap->getUpdateInfo(131));
    // No time had passed before the page was closed, so any progress was made without it: 2000000
    // of 47718400 bytes, about 4%.
    EXPECT_GT(again->offlineMap->getUpdateInfo(131)->ratio, 0);
}

}  // namespace
