/*
 * Runs one file exchange with the adapter and shows it as a list. The first appearance opens the
 * exchange and asks for the list; onFileStatRecved ends the wait and fills the table, whose cells
 * read KSDeviceFileServices each time they are drawn. Taps gather records in selFileIdxInfos, and
 * both buttons pass that selection to fileRequest. Progress and completion callbacks reload the
 * table, so a file's state is never kept here. The exchange has to be ended before the screen is
 * destroyed, which goBack and the destructor see to.
 */
#include "ui/records/KSOtherDeviceTourSyncViewController.h"

#include <algorithm>

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StringFormat.h"
#include "ui/records/KSDeviceFileServices.h"
#include "ui/shell/KSMsg.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

namespace {

// Indexed by the file state from the service. State 0 has no text, so callers must check for 1 to
// 5 before they look here.
const char* const kStatusKeys[] = {nullptr,
                                   "KSVehicleSyncFileStatusSyncPrepare",
                                   "KSVehicleSyncFileStatusSyncing",
                                   "KSVehicleSyncFileStatusSyncFinish",
                                   "KSVehicleSyncFileStatusDelPrepare",
                                   "KSVehicleSyncFileStatusDeling"};

void alert(const char* key) {
    StaticTools::showAlertWithTitle(StaticTools::getUILocalString(key), "", StaticTools::getUILocalString("btn_sure"));
}

}  // namespace

void KSOtherDeviceTourSyncViewController::registerScene() {
    ui::Scenes::shared().registerScene("other", "KSOtherDeviceTourSyncViewController",
                                       [] { return std::make_shared<KSOtherDeviceTourSyncViewController>(); });
}

void KSOtherDeviceTourSyncViewController::loadView() {
    const double w = ui::Screen::kWidth, h = ui::Screen::kHeight;
    auto v = KSScreenParts::makeRoot(*this, ui::Color::white(), &titleView);
    // Leaves 64 points for the title bar and 60 for the button strip: a height of 568 gives a
    // table of 444.
    myTableView = std::make_shared<ui::TableView>(ui::Rect(0, 64, w, h - 64 - 60));
    myTableView->setRowHeight(56);
    // The tags 100 to 103 are how cellForRow finds the parts of a reused cell, so they must match
    // there.
    myTableView->registerCell("FileCell", [w] {
        auto cell = std::make_shared<ui::TableViewCell>("FileCell");
        auto start = std::make_shared<ui::Label>(ui::Rect(15, 6, 170, 22));
        start->setTag(100);
        start->setFont(ui::Font::system(14));
        auto status = std::make_shared<ui::Label>(ui::Rect(w - 135, 6, 90, 22));
        status->setTag(101);
        status->setFont(ui::Font::system(13));
        status->setTextColor(ui::Color::rgb255(41, 128, 185));
        status->setAlignment(ui::TextAlignment::Right);
        auto progress = std::make_shared<ui::ProgressView>(ui::Rect(15, 46, w - 60, 4));
        progress->setTag(102);
        auto duration = std::make_shared<ui::Label>(ui::Rect(15, 26, 170, 20));
        duration->setTag(103);
        duration->setFont(ui::Font::system(13));
        duration->setTextColor(ui::Color::gray(0.45));
        for (auto& part : std::initializer_list<std::shared_ptr<ui::View>>{start, status, progress, duration})
            cell->contentView()->addSubview(part);
        return cell;
    });
    v->addSubview(myTableView);
    emptyNote = KSEmptyListNote::addOver(*myTableView, "KSVehicleSyncFileEmpty");
    optView = std::make_shared<ui::View>(ui::Rect(0, h - 60, w, 60));
    optView->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    // Margins of 15 and a gap of 14: at a width of 320 the buttons span 15 to 153 and 167 to 305.
    syncBtn = KSScreenParts::makeButton(ui::Rect(15, 10, w / 2 - 22, 40), "KSVehicleSyncFileBtnSync", ui::Color::rgb255(41, 128, 185));
    delBtn = KSScreenParts::makeButton(ui::Rect(w / 2 + 7, 10, w / 2 - 22, 40), "KSVehicleSyncFileBtnDel", ui::Color::rgb255(192, 57, 43));
    optView->addSubview(syncBtn);
    optView->addSubview(delBtn);
    v->addSubview(optView);
    waitView = KSScreenParts::makeWaitView(v->bounds());
    // The bar stays above the wait: its back button must answer while the
    // adapter is asked for its list.
    v->addSubview(waitView);
    v->addSubview(titleView);
}

void KSOtherDeviceTourSyncViewController::stopWaiting() {
    if (auto i = waitIndicator()) i->stopAnimating();
    waitView->setHidden(true);
}

std::shared_ptr<ui::ActivityIndicator> KSOtherDeviceTourSyncViewController::waitIndicator() const {
    // Tag 100 is looked up inside the wait view only, so it does not clash with the start label in
    // the cells. The result may be null, which callers check.
    return std::dynamic_pointer_cast<ui::ActivityIndicator>(waitView->viewWithTag(100));
}

void KSOtherDeviceTourSyncViewController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSOtherDeviceTourSyncViewController>(shared_from_this());
    // The buttons belong to this screen, so their actions hold it weakly. A strong pointer would
    // form a cycle, and the destructor that ends the exchange would not run.
    std::weak_ptr<KSOtherDeviceTourSyncViewController> weak = me;
    KSScreenParts::placeBar(*titleView, KSScreenParts::backBar(me, "KSOtherDeviceTourSyncViewController_title",
                                                               &KSOtherDeviceTourSyncViewController::goBack));
    syncBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                           if (auto s = weak.lock()) s->onSyncFileBtnClick();
                       }));
    delBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                          if (auto s = weak.lock()) s->onDelFileBtnClick();
                      }));
    myTableView->setDataSource(me);
    myTableView->setDelegate(me);
    waitView->setHidden(false);
    if (auto i = waitIndicator()) i->startAnimating();
    // The buttons stay out of reach until the adapter has answered the list request.
    optView->setHidden(true);
}

void KSOtherDeviceTourSyncViewController::viewDidAppear(bool) {
    // The screen can appear again, for instance after another one covered it; the exchange must
    // not be opened twice.
    if (bInited) return;
    bInited = true;
    auto& files = KSDeviceFileServices::shared();
    bool ok = files.begin(this);
    // Set before recvStat is tried, because endSession does nothing unless the flag is true.
    m_sessionOpen = ok;
    if (ok && !files.recvStat()) {
        endSession();
        ok = false;
    }
    if (!ok) {
        // No list will come: the wait ends with the alert.
        stopWaiting();
        alert("DEZUV_Ret_failed");
    }
    // Until this exists, taps, check marks and requests are ignored through their null checks.
    selFileIdxInfos = std::make_shared<Files>();
}

void KSOtherDeviceTourSyncViewController::onFileStatRecved(int result) {
    // Comes before the result is looked at, so a refused list also frees the screen.
    stopWaiting();
    optView->setHidden(false);
    if (result != 0) {
        alert("KSVehicleSyncFileNo");
        return;
    }
    myTableView->reloadData();
    emptyNote->showIfEmpty(KSDeviceFileServices::shared().count() <= 0);
}

int KSOtherDeviceTourSyncViewController::numberOfRows(ui::TableView&, int) {
    // A negative count becomes an empty table, matching the test for the empty note.
    return std::max(0, KSDeviceFileServices::shared().count());
}

std::string KSOtherDeviceTourSyncViewController::getGujiTime(int s) {
    const std::string sec = StaticTools::getUILocalString("Second");
    // Below a minute the minutes part is dropped: 59 gives only seconds, while 125 gives 2 minutes
    // and 5 seconds.
    if (s > -60 && s < 60) return std::to_string(s % 60) + sec;
    return std::to_string(s / 60) + StaticTools::getUILocalString("Minite") + std::to_string(s % 60) + sec;
}

std::string KSOtherDeviceTourSyncViewController::dateText(const DEZUVDate& date) {
    return KSScreenParts::localDateText(date, "%Y-%m-%d %H:%M:%S");
}

std::shared_ptr<ui::TableViewCell> KSOtherDeviceTourSyncViewController::cellForRow(ui::TableView& table,
                                                                                   ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("FileCell");
    auto& files = KSDeviceFileServices::shared();
    auto start = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(100));
    auto status = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(101));
    auto progress = std::dynamic_pointer_cast<ui::ProgressView>(cell->viewWithTag(102));
    auto duration = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(103));
    if (!start || !status || !progress || !duration) return cell;
    // One scratch record serves every row and the error notices; it is cleared so that a failed
    // lookup cannot show the file read before it.
    tmpDeviceTourRecordIdx.clear();
    int state = 0, ratio = 0;
    // The order matters: the status is asked by the recordId that fileAtIdx has just filled in,
    // and is skipped if that read fails.
    const bool ok = files.fileAtIdx(&tmpDeviceTourRecordIdx, ip.row) &&
                    files.status(&state, &ratio, tmpDeviceTourRecordIdx.recordId);
    // A reused cell may carry another row's check mark; it is set again below only for a selected
    // file in state 0.
    cell->setAccessory(ui::CellAccessory::None);
    if (!ok) {
        // With no record or no status the row is blanked, else the reused cell would keep showing
        // another file.
        status->setHidden(true);
        progress->setHidden(true);
        start->setText("");
        duration->setText("");
        return cell;
    }
    start->setText(dateText(tmpDeviceTourRecordIdx.beginTime));
    duration->setText(getGujiTime(tmpDeviceTourRecordIdx.gujiSpendSecond));
    if (state >= 1 && state <= 5) {
        status->setHidden(false);
        status->setText(StaticTools::getUILocalString(kStatusKeys[state]));
        // Only state 2, a copy in progress, has a bar. The ratio is a percentage, so 45 sets the
        // bar to 0.45.
        progress->setHidden(state != 2);
        if (state == 2) progress->setProgress(ratio / 100.0);
        cell->setSelectionColor(std::nullopt);
    } else {
        // State 0, and any state this screen does not know: nothing pending
        // shows, whatever the reused cell showed before.
        status->setHidden(true);
        progress->setHidden(true);
        if (state == 0) {
            cell->setSelectionColor(ui::Color::gray(0.85));
            // The mark is rebuilt from the selection by id, so it survives scrolling and the
            // reloads that progress callbacks cause.
            if (isFileIdInSeledFileIdInfos(tmpDeviceTourRecordIdx.recordId))
                cell->setAccessory(ui::CellAccessory::Checkmark);
        } else {
            cell->setSelectionColor(std::nullopt);
        }
    }
    return cell;
}

bool KSOtherDeviceTourSyncViewController::isFileIdInSeledFileIdInfos(int recordId) const {
    if (!selFileIdxInfos) return false;
    return std::any_of(selFileIdxInfos->begin(), selFileIdxInfos->end(),
                       [recordId](const auto& f) { return f->recordId == recordId; });
}

void KSOtherDeviceTourSyncViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    if (!selFileIdxInfos) return;
    // Each tap makes its own record, because the selection keeps it beyond this call and the
    // scratch record is overwritten by the next cell.
    auto record = std::make_shared<DEZUVDeviceTourRecordIdx>();
    KSDeviceFileServices::shared().fileAtIdx(record.get(), ip.row);
    auto cell = table.cellForRow(ip);
    // The check mark on the cell decides whether the tap adds or removes.
    if (cell && cell->accessory() == ui::CellAccessory::Checkmark) {
        cell->setAccessory(ui::CellAccessory::None);
        // Matched by recordId, not by pointer: the record made for this tap is a different object
        // from the one stored earlier.
        auto it = std::find_if(selFileIdxInfos->begin(), selFileIdxInfos->end(),
                               [&](const auto& f) { return f->recordId == record->recordId; });
        if (it != selFileIdxInfos->end()) selFileIdxInfos->erase(it);
    } else {
        selFileIdxInfos->push_back(record);
        if (cell) cell->setAccessory(ui::CellAccessory::Checkmark);
    }
}

// Shared path of both buttons: true copies the selected files to the phone, false deletes them on
// the adapter.
void KSOtherDeviceTourSyncViewController::fileRequest(bool copy) {
    // Tested before the empty selection, so that a tap after a lost connection gets the alert even
    // with nothing chosen.
    if (bDisconnected) return alert("KSVehicleDeviceDisconnectedNoSyncFile");
    if (!selFileIdxInfos || selFileIdxInfos->empty()) return;
    auto& files = KSDeviceFileServices::shared();
    if (!(copy ? files.syncFiles(*selFileIdxInfos) : files.delFiles(*selFileIdxInfos)))
        return alert("DEZUV_Ret_failed");
    // Reached only once the service has accepted the request; after a refusal the selection stays
    // and the user can try again. The reload removes the marks and shows the new states.
    selFileIdxInfos->clear();
    myTableView->reloadData();
}

void KSOtherDeviceTourSyncViewController::onSyncFileBtnClick() { fileRequest(true); }
void KSOtherDeviceTourSyncViewController::onDelFileBtnClick() { fileRequest(false); }

void KSOtherDeviceTourSyncViewController::showNotice(const std::string& text) { KSMsg::showMsg(*this, text); }

void KSOtherDeviceTourSyncViewController::onSyncFile(int, int) { myTableView->reloadData(); }
void KSOtherDeviceTourSyncViewController::onSyncFileDeling(int) { myTableView->reloadData(); }

void KSOtherDeviceTourSyncViewController::onSyncFileFinished(int fileId, int finishedRet) {
    auto& files = KSDeviceFileServices::shared();
    // A failure names its file, or an empty name if none is known. The closing notice appears only
    // when a successful file leaves nothing unfinished.
    if (finishedRet != 0) {
        tmpDeviceTourRecordIdx.clear();
        files.fileById(&tmpDeviceTourRecordIdx, fileId);
        showNotice(ui::format("KSVehicleSyncFileErrorFormat", tmpDeviceTourRecordIdx.fileName.value_or("")));
    } else if (files.allFinished()) {
        showNotice(StaticTools::getUILocalString("KSVehicleSyncFileAllFinished"));
    }
    myTableView->reloadData();
}

void KSOtherDeviceTourSyncViewController::onSyncFileDeled(int fileId, int finishedRet) {
    // Only failures are announced; a successful delete shows through the reload alone.
    if (finishedRet != 0) {
        tmpDeviceTourRecordIdx.clear();
        KSDeviceFileServices::shared().fileById(&tmpDeviceTourRecordIdx, fileId);
        showNotice(ui::format("KSVehicleDelSyncFileErrorFormat", tmpDeviceTourRecordIdx.fileName.value_or("")));
    }
    myTableView->reloadData();
}

void KSOtherDeviceTourSyncViewController::onVehicleNotConnected() {
    // Nothing in this class sets it back, so further copy and delete requests end in the alert.
    bDisconnected = true;
    // A lost connection before the list arrived ends the wait as well.
    stopWaiting();
    alert("KSVehicleDeviceDisconnectedNoSyncFile");
}

KSOtherDeviceTourSyncViewController::~KSOtherDeviceTourSyncViewController() { endSession(); }

// Ends the exchange at most once per opening: the flag is dropped before the call, so the
// destructor finds nothing left to do after a failed list request.
void KSOtherDeviceTourSyncViewController::endSession() {
    if (!m_sessionOpen) return;
    m_sessionOpen = false;
    KSDeviceFileServices::shared().end();
}

void KSOtherDeviceTourSyncViewController::goBack() {
    // Popping may release the last other owner; this reference keeps the screen alive until the
    // method returns.
    auto keep = shared_from_this();
    // Back ends the exchange whatever this screen knows of it.
    m_sessionOpen = false;
    // Called without asking whether the exchange was open. The flag is already false, so the
    // destructor will not end it a second time.
    KSDeviceFileServices::shared().end();
    selFileIdxInfos.reset();
    if (auto nav = navigationController()) nav->popViewController(true);
}
