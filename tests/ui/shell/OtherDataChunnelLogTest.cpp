// The adapter-log page over the fake facade with log files in a temporary
// folder: loading and grouping, marks, deletion, and mailing the marked
// files as one ZIP archive into the outbox.
#include <fstream>
#include <sstream>

#include "OtherPagesFixture.h"
#include "platform/mail/CMailComposeViewController.h"
#include "tests/platform/mail/ZipReader.h"
#include "tests/platform/ui/TapKit.h"
#include "tests/ui/LocalTimeKit.h"
#include "ui/shell/KSOtherDataChunnelLogViewController.h"

namespace fs = std::filesystem;

namespace {

// Drives the adapter-log page against the fake facade: a test puts log files in a temporary
// folder, has the page load them, then taps rows or runs menu actions as a user would. Results are
// read back from the page's recordGroups, the fake's counters, the host's recorded alerts and the
// files on disk. The base SetUp must run first, since the log folder lies under its dir and the
// page is pushed on its navigation; TearDown goes the other way round. Row numbers given to tap
// count group rows as well as file rows, so they depend on the files added.
struct LogPage : OtherPages {
    std::shared_ptr<KSOtherDataChunnelLogViewController> page;
    std::string logs;
    void SetUp() override
    {
        OtherPages::SetUp();
        logs = (dir / "device_log").string();
        page = push<KSOtherDataChunnelLogViewController>("KSOtherDataChunnelLogViewController");
    }
    void TearDown() override
    {
        // Dropped before the base teardown, so that the test's own pointer does not keep the page
        // alive past the fixture it was built on.
        page.reset();
        OtherPages::TearDown();
    }
    // Two runs: run 1 with files at 100 and 300, run 2 with files at 500 and 200.
    void addTwoRuns()
    {
        // The runs are interleaved and each run's later file comes first, so the order the tests
        // expect cannot come from the order of adding.
        fake.addFile(logs, 1, 300, "run1_b.dat", "run one, second file");
        fake.addFile(logs, 2, 500, "run2_b.dat", "run two, second file");
        fake.addFile(logs, 1, 100, "run1_a.dat", "run one, first file");
        fake.addFile(logs, 2, 200, "run2_a.dat", "run two, first file");
    }
    // (group, file) of every row; file -1 for a group row.
    std::vector<std::pair<int, int>> rows()
    {
        std::vector<std::pair<int, int>> out;
        for (int r = 0; r < page->numberOfRows(*page->myTableView, 0); ++r) {
            // -2 is no index a row can have, and -1 already means a group row: a -2 in the result
            // shows that getGroupIdx left the variable unwritten.
            int g = -2, f = -2;
            // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile
            // in a function that returns one.
            EXPECT_TRUE(page->getGroupIdx(&g, &f, r));
            out.emplace_back(g, f);
        }
        return out;
    }
    double timeAt(int group, int file) const
    {
        // Nothing is checked here: the group and the file must exist and the record must have a
        // time. The group is the position in the list, not the run number, so after addTwoRuns
        // group 0 is run 2.
        return *page->recordGroups[static_cast<size_t>(group)][static_cast<size_t>(file)].record.time;
    }
    // Calls the selection handler directly, so no layout is needed. With addTwoRuns loaded, row 0
    // is run 2, rows 1 and 2 its files at 200 and 500, row 3 is run 1, rows 4 and 5 its files at
    // 100 and 300.
    void tap(int row) { page->didSelectRow(*page->myTableView, {0, row}); }
    std::string outboxMail()
    {
        // The iterator throws if the folder does not exist, so a test must create the outbox
        // first. Its order is unspecified, and the first .eml wins: the result means something
        // only with at most one mail there.
        for (const auto& e : fs::directory_iterator(KSOtherDataChunnelLogViewController::outboxFolder()))
            if (e.path().extension() == ".eml") {
                std::ifstream in(e.path(), std::ios::binary);
                std::stringstream s;
                s << in.rdbuf();
                return s.str();
            }
        return {};
    }
};

TEST_F(LogPage, LoadingNothingAlertsAndLeavesTheListEmpty)
{
    page->onLoadRecordBtnClicked();
    EXPECT_EQ(lastAlertTitle(), "KSOtherDataChunnelLogNoData");
    EXPECT_EQ(page->numberOfRows(*page->myTableView, 0), 0);
    // A load opens one iteration on the facade even when it finds nothing, and leaving the page
    // must have closed it.
    EXPECT_EQ(fake.iterBegins, 1);
    page->goBack();
    EXPECT_EQ(fake.iterEnds, 1);
}

TEST_F(LogPage, FilesGroupByRunNewestRunFirstAndEachRunOldestFirst)
{
    addTwoRuns();
    page->onLoadRecordBtnClicked();
    EXPECT_TRUE(host.recorder().alerts.empty());
    // Two group rows and four file rows make six, numbered 0 to 5.
    EXPECT_EQ(rows(), (std::vector<std::pair<int, int>>{{0, -1}, {0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(timeAt(0, 0), 200);
    EXPECT_EQ(timeAt(0, 1), 500);
    EXPECT_EQ(timeAt(1, 0), 100);
    EXPECT_EQ(timeAt(1, 1), 300);
    int g = 0, f = 0;
    // Row 6 is one past the last and must be refused, not mapped to some file.
    EXPECT_FALSE(page->getGroupIdx(&g, &f, 6));
    // Loading again replaces the list.
    page->onLoadRecordBtnClicked();
    EXPECT_EQ(rows().size(), 6u);
}

TEST_F(LogPage, FileRowsShowTheirTimeOnTheTwentyFourHourClock)
{
    // 21:52 local: without a day-half mark a 12-hour clock would show 09:52.
    fake.addFile(logs, 1, LocalTime(2026, 12, 14, 21, 52), "run1_a.dat", "evening");
    page->onLoadRecordBtnClicked();
    // One group row and one file row. ASSERT, because row 1 is asked for next.
    ASSERT_EQ(page->numberOfRows(*page->myTableView, 0), 2);
    auto cell = page->cellForRow(*page->myTableView, {0, 1});
    auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(100));
    // The cast gives null both when no view has tag 100 and when that view is not a label.
    ASSERT_TRUE(label);
    // Six characters take in the space after the minutes, so nothing may be attached to the time
    // itself. What follows is left open.
    EXPECT_EQ(label->text().substr(0, 6), "21:52 ");
}

TEST_F(LogPage, AGroupRowMarksAllItsFilesOrUnmarksThemWhenAllWereMarked)
{
    addTwoRuns();
    page->onLoadRecordBtnClicked();
    // Only one of run 2's two files is marked now, so the group does not count as marked until row
    // 2 is tapped too.
    tap(1);
    EXPECT_FALSE(page->isGroupAllSeled(0));
    tap(2);
    EXPECT_TRUE(page->isGroupAllSeled(0));
    // The table is asked for its cell next, so the page is drawn first.
    host.render();
    EXPECT_EQ(page->myTableView->cellForRow({0, 0})->accessory(), ui::CellAccessory::Checkmark);
    // Both files were marked, so this tap clears both.
    tap(0);
    EXPECT_FALSE(page->recordGroups[0][0].isSeled);
    EXPECT_FALSE(page->recordGroups[0][1].isSeled);
    tap(1);
    tap(0);  // not all marked: marks all
    EXPECT_TRUE(page->isGroupAllSeled(0));
    // None of the taps touched run 1, so a group tap must not reach beyond its own group.
    EXPECT_FALSE(page->isGroupAllSeled(1));
}

TEST_F(LogPage, DeletingMarkedFilesRemovesOnlyRowsWhoseFilesWentAndEmptiedGroups)
{
    addTwoRuns();
    page->onLoadRecordBtnClicked();
    tap(0);  // run 2 whole
    tap(4);  // run 1, file at 100
    // The fake refuses this one file, so the deletion succeeds for two of the three marked files
    // and fails for the third.
    fake.undeletable.insert(logs + "/run1_a.dat");
    page->seledAction(KSOtherDataChunnelLogViewController::kMenuDelRecord);
    // Run 2 is gone with its files; run 1's marked file stays, still marked.
    ASSERT_EQ(page->recordGroups.size(), 1u);
    // Run 1 has moved up from group 1 to group 0. Its unmarked file at 300 is still there beside
    // the refused one.
    ASSERT_EQ(page->recordGroups[0].size(), 2u);
    EXPECT_TRUE(page->recordGroups[0][0].isSeled);
    EXPECT_EQ(lastAlertTitle(), "DEZUV_Ret_failed");
    EXPECT_FALSE(fs::exists(logs + "/run2_a.dat"));
    EXPECT_TRUE(fs::exists(logs + "/run1_a.dat"));
    // Clears the failure alert, so that the check for no alerts further down speaks for the second
    // deletion alone.
    closeAlerts();

    fake.undeletable.clear();
    // No new tap: the mark kept through the refusal is what selects the file now. The file at 300
    // remains, under its group row.
    page->seledAction(KSOtherDataChunnelLogViewController::kMenuDelRecord);
    EXPECT_EQ(rows(), (std::vector<std::pair<int, int>>{{0, -1}, {0, 0}}));
    EXPECT_TRUE(host.recorder().alerts.empty());

    fake.deleteAllOk = false;
    page->seledAction(KSOtherDataChunnelLogViewController::kMenuDelAllRecord);
    EXPECT_EQ(rows().size(), 2u) << "a refused delete-all keeps the list";
    fake.deleteAllOk = true;
    // The remaining file was never marked, so delete-all must not depend on marks.
    page->seledAction(KSOtherDataChunnelLogViewController::kMenuDelAllRecord);
    EXPECT_TRUE(rows().empty());
}

TEST_F(LogPage, SendingNeedsAMarkThenAnOutbox)
{
    addTwoRuns();
    page->onLoadRecordBtnClicked();
    // With nothing marked the action does nothing: no alert and no new page.
    page->seledAction(KSOtherDataChunnelLogViewController::kMenuSendRecord);
    EXPECT_TRUE(host.recorder().alerts.empty());
    EXPECT_EQ(top(), page);
    tap(1);
    // Now a file is marked, but this test has not created the outbox folder, which the page
    // reports as having no mail account.
    page->seledAction(KSOtherDataChunnelLogViewController::kMenuSendRecord);
    EXPECT_EQ(lastAlertTitle(), "");
    EXPECT_EQ(lastAlertMessage(), "SendEmailErrorNoAccount");
    EXPECT_EQ(top(), page);
}

TEST_F(LogPage, TheMailCarriesAZipOfTheMarkedFilesUnderTheirBareNames)
{
    addTwoRuns();
    fs::create_directories(KSOtherDataChunnelLogViewController::outboxFolder());
    page->onLoadRecordBtnClicked();
    tap(0);  // run 2: 200 and 500
    page->seledAction(KSOtherDataChunnelLogViewController::kMenuSendRecord);
    host.pump();
    auto composer = std::dynamic_pointer_cast<CMailComposeViewController>(top());
    ASSERT_TRUE(composer);
    const auto& m = composer->message();
    EXPECT_EQ(m.subject, "KSDeviceLogEmailTitle");
    EXPECT_EQ(m.to, std::vector<std::string>{"KSDeviceLogReciver"});
    EXPECT_TRUE(m.bodyIsHTML);
    ASSERT_EQ(m.attachments.size(), 1u);
    EXPECT_EQ(m.attachments[0].mimeType, "application/zip");
    EXPECT_EQ(m.attachments[0].fileName, "device_log.zip");
    // Comparing the whole list also shows that run 1's unmarked files stayed out and that no
    // folder is part of an entry's name.
    const auto entries = ReadZip(KSOtherDataChunnelLogViewController::archivePath());
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::string>>{{"run2_a.dat", "run two, first file"},
                                                                          {"run2_b.dat", "run two, second file"}}));
    // Sending must both close the composer, which brings the log page back on top, and leave the
    // mail in the outbox.
    composer->send();
    host.pump();
    EXPECT_EQ(top(), page);
    const std::string mail = outboxMail();
    EXPECT_NE(mail.find("filename=\"device_log.zip\""), std::string::npos);
    EXPECT_NE(mail.find("Content-Type: application/zip"), std::string::npos);
}

TEST_F(LogPage, AFailedArchiveAlertsAndNeverSendsTheOldOne)
{
    addTwoRuns();
    fs::create_directories(KSOtherDataChunnelLogViewController::outboxFolder());
    // Put at the very path the page writes its archive to. The temporary stream closes at the end
    // of the statement, so the text is on disk before the send.
    std::ofstream(KSOtherDataChunnelLogViewController::archivePath()) << "the archive of an earlier send";
    page->onLoadRecordBtnClicked();
    tap(0);
    // One marked file has vanished behind the list's back.
    fs::remove(logs + "/run2_b.dat");
    // run2_a.dat can still be read, but one unreadable file fails the whole send: no partial
    // archive, no composer, and the earlier archive is gone as well.
    page->seledAction(KSOtherDataChunnelLogViewController::kMenuSendRecord);
    host.pump();
    EXPECT_EQ(lastAlertTitle(), "DEZUV_Ret_failed");
    EXPECT_EQ(top(), page);
    EXPECT_FALSE(fs::exists(KSOtherDataChunnelLogViewController::archivePath()));
    EXPECT_EQ(outboxMail(), "");
}

TEST_F(LogPage, TheSwitchTurnsTheLogOnAndOff)
{
    EXPECT_FALSE(page->logEnableSwitch->isOn());
    page->logEnableSwitch->setOn(true);
    // The test sends the event itself after setOn, as the control would after a touch.
    page->logEnableSwitch->sendActions(ui::ControlEvent::ValueChanged);
    page->logEnableSwitch->setOn(false);
    page->logEnableSwitch->sendActions(ui::ControlEvent::ValueChanged);
    EXPECT_EQ(fake.enables, (std::vector<bool>{true, false}));
    // A page opened while the log runs must take the switch's position from the facade and not
    // start at off.
    fake.logEnabled = true;
    auto again = push<KSOtherDataChunnelLogViewController>("KSOtherDataChunnelLogViewController");
    EXPECT_TRUE(again->logEnableSwitch->isOn());
}

TEST_F(LogPage, ALogSwitchNotTakenIsSaidAndTheSwitchShowsTheLogAsItIs)
{
    fake.refuseLogEnable = true;
    // Lays the page out, so that the switch has a place on the screen for the touch to hit.
    host.render();
    ASSERT_FALSE(page->logEnableSwitch->isOn());
    ASSERT_TRUE(uitap::Tap(host, *page->logEnableSwitch)) << "a finger misses the switch";
    // The request did reach the facade, once; the switch goes back because of the refusal, not
    // because nothing was asked.
    EXPECT_EQ(fake.enables, std::vector<bool>{true});
    EXPECT_EQ(lastAlertTitle(), "DEZUV_Ret_failed");
    EXPECT_FALSE(page->logEnableSwitch->isOn()) << "the switch says the log runs";
    EXPECT_FALSE(fake.logEnabled);
}

}  // namespace
