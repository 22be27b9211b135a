/*
 * Shows log files as one flat table over a two-level list and lets the user mark, delete or mail
 * them. Loading fills recordGroups from the log service, one inner list per run, and sorts it. The
 * table methods turn a flat row back into a group heading or a file through getGroupIdx. Marks
 * live in the rows themselves, where deleting and mailing read them. A change to recordGroups has
 * to be followed by a table reload, or the rows on screen no longer match the mapping.
 */
#include "ui/shell/KSOtherDataChunnelLogViewController.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/mail/CMailComposeViewController.h"
#include "platform/mail/CZipArchive.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/KSOtherOfflineMapController.h"
#include "ui/shell/KSOtherServices.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

namespace fs = std::filesystem;

namespace {

std::string local(const char* key) { return StaticTools::getUILocalString(key); }

void alertTitle(const char* key) { StaticTools::showAlertWithTitle(local(key), "", local("btn_sure")); }

void alertMessage(const char* key) { StaticTools::showAlertWithTitle("", local(key), local("btn_sure")); }

// A file without a time counts as 0, so it sorts as the oldest of its run, and its run sinks to
// the end of the list.
double timeOf(const KSODCLogRecord& r) { return r.record.time.value_or(0); }

std::shared_ptr<ui::TableViewCell> makeLogCell(const char* identifier)
{
    auto cell = std::make_shared<ui::TableViewCell>(identifier);
    auto label = std::make_shared<ui::Label>(ui::Rect(15, 0, ui::Screen::kWidth - 60, 44));
    // cellForRow finds the label in a reused cell by this tag, so the two numbers must stay equal.
    label->setTag(100);
    cell->contentView()->addSubview(label);
    return cell;
}

}  // namespace

std::string KSOtherDataChunnelLogViewController::archivePath() { return StaticTools::appDocDir() + "/device_log.zip"; }

// The check before sending and the composer both take the folder from here, so they work on the
// same one.
std::string KSOtherDataChunnelLogViewController::outboxFolder()
{
    return StaticTools::appDocDir() + "/Kestrovane/outbox";
}

std::string KSOtherDataChunnelLogViewController::getDataSizeString(int bytes)
{
    return KSOtherOfflineMapController::getDataSizeString(bytes);
}

void KSOtherDataChunnelLogViewController::loadView()
{
    auto v = KSScreenParts::makeRoot(*this, ui::Color::rgb255(236, 240, 241), &myNaviBar);

    auto title = std::make_shared<ui::Label>(ui::Rect(15, 70, 150, 36));
    title->setText(local("KSOtherDataChunnelLogEnable"));
    v->addSubview(title);
    logEnableSwitch = std::make_shared<ui::Switch>(ui::Rect(165, 72, 51, 31));
    v->addSubview(logEnableSwitch);
    loadBtn = std::make_shared<ui::Button>(ui::Rect(ui::Screen::kWidth - 95, 70, 80, 36));
    loadBtn->setTitle(local("KSOtherDataChunnelLogLoad"));
    loadBtn->setTitleColor(ui::Color::accent());
    v->addSubview(loadBtn);

    myTableView = std::make_shared<ui::TableView>(ui::Rect(0, 112, ui::Screen::kWidth, ui::Screen::kHeight - 112));
    myTableView->setRowHeight(44);
    myTableView->registerCell("GroupCell", [] {
        auto cell = makeLogCell("GroupCell");
        cell->setBackgroundColor(ui::Color::gray(0.93));
        return cell;
    });
    myTableView->registerCell("RecordCell", [] { return makeLogCell("RecordCell"); });
    v->addSubview(myTableView);
    v->addSubview(myNaviBar);
}

void KSOtherDataChunnelLogViewController::viewDidLoad()
{
    auto self = std::static_pointer_cast<KSOtherDataChunnelLogViewController>(shared_from_this());
    // The page holds the bar, the menu items, the switch and the buttons, so their actions capture
    // it weakly to avoid a cycle.
    std::weak_ptr<KSOtherDataChunnelLogViewController> weak = self;
    barView = KSNaviBarView::createWithTitle(local("KSOtherDataChunnelLogViewController_title"),
                                             {"btn_return_common", "btn_return_pressed", self, [weak] {
                                                  if (auto s = weak.lock()) s->goBack();
                                              }},
                                             {local("btn_menu_common"), local("btn_menu_pressed"), self, [weak] {
                                                  if (auto s = weak.lock()) s->goMore();
                                              }});
    KSScreenParts::placeBar(*myNaviBar, barView);

    // The order must match MenuItem: item i passes i to seledAction, so 0 deletes the marked
    // files, 1 deletes all and 2 mails.
    static const char* const kItems[] = {"KSOtherDataChunnelLogMoreMenuDelRecord",
                                         "KSOtherDataChunnelLogMoreMenuDelAllRecord",
                                         "KSOtherDataChunnelLogMoreMenuSendRecord"};
    moreMenuItems.clear();
    for (int i = 0; i < 3; ++i)
        moreMenuItems.push_back({local(kItems[i]), ui::Action(self, [weak, i] {
                                     if (auto s = weak.lock()) s->seledAction(i);
                                 }),
                                 ui::TextAlignment::Right});

    // Set before the handler is attached, so showing the present state cannot itself switch the
    // log.
    logEnableSwitch->setOn(KSOtherServices::shared().dataChunnelLogIsEnabled());
    logEnableSwitch->addAction(ui::ControlEvent::ValueChanged, ui::Action(self, [weak] {
                                   if (auto s = weak.lock()) s->logEnableSwitchValueChanged();
                               }));
    loadBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(self, [weak] {
                           if (auto s = weak.lock()) s->onLoadRecordBtnClicked();
                       }));
    myTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    myTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
}

void KSOtherDataChunnelLogViewController::logEnableSwitchValueChanged()
{
    auto& s = KSOtherServices::shared();
    if (s.dataChunnelLogEnable(logEnableSwitch->isOn())) return;
    // Not taken: said, and the switch shows the log as it is.
    logEnableSwitch->setOn(s.dataChunnelLogIsEnabled());
    alertTitle("DEZUV_Ret_failed");
}

void KSOtherDataChunnelLogViewController::onLoadRecordBtnClicked()
{
    auto& s = KSOtherServices::shared();
    // If the iteration cannot start, the list on screen stays with its marks.
    if (!s.dataChunnelLogBeginIter()) return;
    recordGroups.clear();
    const int count = s.dataChunnelLogGetRecordCount();
    int loaded = 0;
    for (int i = 0; i < count; ++i) {
        DEZUVDataChunnelLogRecord r;
        // An unreadable record is skipped and not counted, so five records that all fail end in
        // the same message as an empty log.
        if (!s.dataChunnelLogGetRecord(&r, i)) continue;
        insertRecord(r);
        ++loaded;
    }
    if (loaded > 0) {
        sortRecords();
        myTableView->reloadData();
        return;
    }
    // The table is reloaded here as well, since the rows of an earlier load have already been
    // dropped from the list.
    myTableView->reloadData();
    alertTitle("KSOtherDataChunnelLogNoData");
}

// Adds a file to the run it belongs to, or opens a new group for it. Comparing with the first file
// is enough because every file in a group has the same identifier. The new row starts unmarked, so
// loading again drops earlier marks.
void KSOtherDataChunnelLogViewController::insertRecord(const DEZUVDataChunnelLogRecord& record)
{
    KSODCLogRecord row;
    row.record = record;
    for (auto& g : recordGroups) {
        if (!g.empty() && g.front().isSameGroup(record)) {
            g.push_back(row);
            return;
        }
    }
    recordGroups.push_back({row});
}

// Files are sorted within their runs first, because the second pass takes a group's first file as
// the start of the run. With run A holding times 300 and 100 and run B holding 200, A is compared
// by 100 and B comes first; unsorted, A's 300 would have won. Calling front() needs groups that
// are not empty, which insertRecord and deleteMarked both see to.
void KSOtherDataChunnelLogViewController::sortRecords()
{
    for (auto& g : recordGroups) {
        for (size_t i = 0; i < g.size(); ++i)
            for (size_t j = i + 1; j < g.size(); ++j)
                if (timeOf(g[j]) < timeOf(g[i])) std::swap(g[i], g[j]);
    }
    // The newest logging run first, each run's files oldest first.
    for (size_t i = 0; i < recordGroups.size(); ++i)
        for (size_t j = i + 1; j < recordGroups.size(); ++j)
            if (timeOf(recordGroups[j].front()) > timeOf(recordGroups[i].front())) std::swap(recordGroups[i], recordGroups[j]);
}

// Walks the groups, counting one heading row plus the files of each. With groups of 2 and 3 files,
// row 0 is a heading, 1 and 2 are files, 3 is a heading and 4 to 6 are files; row 5 gives group 1,
// file 1. The outputs are left untouched when it returns false, and row is expected to be 0 or
// more.
bool KSOtherDataChunnelLogViewController::getGroupIdx(int* group, int* record, int row) const
{
    int at = 0;
    for (size_t g = 0; g < recordGroups.size(); ++g) {
        // After this test at is the row of the group's first file, which the range check and the
        // subtraction below rely on.
        if (at++ == row) {
            *group = static_cast<int>(g);
            *record = -1;
            return true;
        }
        const int n = static_cast<int>(recordGroups[g].size());
        if (row < at + n) {
            *group = static_cast<int>(g);
            *record = row - at;
            return true;
        }
        at += n;
    }
    return false;
}

bool KSOtherDataChunnelLogViewController::isGroupAllSeled(int group) const
{
    // A group number out of range counts as not marked.
    if (group < 0 || group >= static_cast<int>(recordGroups.size())) return false;
    for (const auto& r : recordGroups[static_cast<size_t>(group)])
        if (!r.isSeled) return false;
    return true;
}

int KSOtherDataChunnelLogViewController::numberOfRows(ui::TableView&, int)
{
    int n = 0;
    // Must count as getGroupIdx does, one heading per group: groups of 2 and 3 files make 3 + 4 =
    // 7 rows.
    for (const auto& g : recordGroups) n += 1 + static_cast<int>(g.size());
    return n;
}

std::shared_ptr<ui::TableViewCell> KSOtherDataChunnelLogViewController::cellForRow(ui::TableView& table,
                                                                                   ui::IndexPath ip)
{
    int g = 0, r = 0;
    // A row that no longer maps to anything gets a blank cell instead of an index past the end.
    if (!getGroupIdx(&g, &r, ip.row)) return std::make_shared<ui::TableViewCell>();
    const auto& group = recordGroups[static_cast<size_t>(g)];
    auto cell = table.dequeueReusableCell(r < 0 ? "GroupCell" : "RecordCell");
    auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(100));
    if (r < 0) {
        // After sorting, the first file is the oldest, so the heading shows the day the run's
        // earliest file carries.
        if (label) label->setText(KSScreenParts::localDateText(group.front().record.time, "%Y-%m-%d"));
        // Cells are reused, so the accessory is set in both cases; otherwise a check mark from
        // another row would remain.
        cell->setAccessory(isGroupAllSeled(g) ? ui::CellAccessory::Checkmark : ui::CellAccessory::None);
    } else {
        const auto& row = group[static_cast<size_t>(r)];
        if (label) label->setText(KSScreenParts::localDateText(row.record.time, "%H:%M") + " " + getDataSizeString(row.record.size));
        cell->setAccessory(row.isSeled ? ui::CellAccessory::Checkmark : ui::CellAccessory::None);
    }
    return cell;
}

void KSOtherDataChunnelLogViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip)
{
    table.deselectRow(ip);
    int g = 0, r = 0;
    if (!getGroupIdx(&g, &r, ip.row)) return;
    auto& group = recordGroups[static_cast<size_t>(g)];
    if (r < 0) {
        // Decided once before the loop, since the answer changes as soon as one row does. A tap on
        // a group with 1 of 3 files marked marks all 3, and the next tap clears them.
        const bool mark = !isGroupAllSeled(g);
        for (auto& row : group) row.isSeled = mark;
    } else {
        group[static_cast<size_t>(r)].isSeled = !group[static_cast<size_t>(r)].isSeled;
    }
    // The whole table: the group row's check mark follows its files.
    table.reloadData();
}

void KSOtherDataChunnelLogViewController::goBack()
{
    // Ends the iteration that loading starts; it is called on leaving even if nothing was loaded.
    KSOtherServices::shared().dataChunnelLogEndIter();
    if (auto nav = navigationController()) nav->popViewController(true);
}

void KSOtherDataChunnelLogViewController::goMore()
{
    auto menu = std::make_shared<ui::PopupMenu>(moreMenuItems);
    // The button's rectangle is converted to the page's coordinates because the menu is shown from
    // the page's view. Without a bar, a 44 point square at the top right serves as the anchor.
    ui::Rect anchor = barView && barView->rightBtn() ? barView->rightBtn()->convertRect(barView->rightBtn()->bounds(), view().get())
                                                     : ui::Rect(ui::Screen::kWidth - 44, 20, 44, 44);
    menu->showFrom(*view(), anchor);
}

void KSOtherDataChunnelLogViewController::seledAction(int index)
{
    switch (index) {
        case kMenuDelRecord:
            return deleteMarked();
        case kMenuDelAllRecord:
            return deleteAll();
        case kMenuSendRecord:
            return sendMailInApp();
        default:
            return;
    }
}

void KSOtherDataChunnelLogViewController::deleteMarked()
{
    auto& s = KSOtherServices::shared();
    bool removed = false, failed = false;
    for (auto& g : recordGroups) {
        for (auto it = g.begin(); it != g.end();) {
            if (!it->isSeled) {
                ++it;
                continue;
            }
            // A row goes only with its file: one the core could not delete stays listed and marked.
            if (s.dataChunnelLogDelRecord(&it->record)) {
                // erase returns the element after the removed one, so the loop goes on without an
                // extra step.
                it = g.erase(it);
                removed = true;
            } else {
                failed = true;
                ++it;
            }
        }
    }
    // Emptied groups go before the reload, because cellForRow and sortRecords read the first file
    // of a group.
    std::erase_if(recordGroups, [](const auto& g) { return g.empty(); });
    // Some files may be deleted while others fail; then the table is reloaded and the alert is
    // shown too.
    if (removed) myTableView->reloadData();
    if (failed) alertTitle("DEZUV_Ret_failed");
}

void KSOtherDataChunnelLogViewController::deleteAll()
{
    // When the service refuses, the list is kept, since the files may still be there.
    if (!KSOtherServices::shared().dataChunnelLogDelAllRecord()) return;
    recordGroups.clear();
    myTableView->reloadData();
}

bool KSOtherDataChunnelLogViewController::anyMarked() const
{
    for (const auto& g : recordGroups)
        for (const auto& r : g)
            if (r.isSeled) return true;
    return false;
}

void KSOtherDataChunnelLogViewController::sendMailInApp()
{
    // With nothing marked the menu item does nothing.
    if (recordGroups.empty() || !anyMarked()) return;
    // Checked before the archive is built, so no ZIP is written for a mail that could not be sent.
    if (!CMailComposeViewController::canSendMail(outboxFolder())) {
        alertMessage("SendEmailErrorNoAccount");
        return;
    }
    displayMailPicker();
}

// Packs the marked files into one ZIP, reads it back into memory and opens the mail composer with
// those bytes. The flag ok carries the result through: once false, the remaining steps are skipped
// down to the clean-up and the alert.
void KSOtherDataChunnelLogViewController::displayMailPicker()
{
    // The archive of an earlier send goes first, so a failure below can
    // never send it again; every step is checked.
    const std::string path = archivePath();
    std::error_code ec;
    fs::remove(path, ec);
    // Removing a file that does not exist is not an error for std::filesystem, so the first send
    // passes this too.
    bool ok = !ec;
    CZipArchive zip;
    ok = ok && zip.createZipFileAtPath(path);
    auto& s = KSOtherServices::shared();
    for (const auto& g : recordGroups) {
        for (const auto& r : g) {
            if (!ok || !r.isSeled) continue;
            const DEZUVText file = s.dataChunnelLogGetRecordFilePathByRecord(&r.record);
            // A missing path or a file that cannot be added fails the whole send, so the mail
            // never goes out with part of the marked files. Entries are named by file name alone,
            // which keeps the device's folders out of the archive.
            ok = file && !file->empty() && zip.addFileToZip(*file, fs::path(*file).filename().string());
        }
    }
    // closeZipFile stands on the left of && so that the archive is closed even after a failed add.
    // The close must come before the read below, as a ZIP is complete only once the directory at
    // its end is written.
    if (zip.isOpen()) ok = zip.closeZipFile() && ok;
    std::string bytes;
    if (ok) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream buf;
        buf << in.rdbuf();
        // A file that did not open leaves the stream failed, and an empty one yields no bytes;
        // both count as failure.
        ok = in.good() || in.eof();
        bytes = buf.str();
        ok = ok && !bytes.empty();
    }
    if (!ok) {
        // Removes a partly written archive; the outcome is not checked because the send has
        // already failed.
        fs::remove(path, ec);
        alertTitle("DEZUV_Ret_failed");
        return;
    }

    auto composer = std::make_shared<CMailComposeViewController>(outboxFolder());
    // The delegate interface and the view controller are unrelated bases, so the pointer goes
    // through this class first.
    composer->setMailComposeDelegate(std::static_pointer_cast<IMailComposeDelegate>(
        std::static_pointer_cast<KSOtherDataChunnelLogViewController>(shared_from_this())));
    composer->setSubject(local("KSDeviceLogEmailTitle"));
    composer->setToRecipients({local("KSDeviceLogReciver")});
    composer->addAttachmentData(bytes, "application/zip", "device_log.zip");
    composer->setMessageBody("<font color='red'></font>", true);
    if (auto nav = navigationController()) nav->pushViewController(composer, true);
}

void KSOtherDataChunnelLogViewController::mailComposeControllerDidFinish(CMailComposeViewController& controller, int,
                                                                         int)
{
    auto nav = navigationController();
    // Pops only while the composer is on top; if the user has already left it, a pop would take
    // away a different page. The result and error codes are not used.
    if (nav && nav->topViewController().get() == &controller) nav->popViewController(true);
}
