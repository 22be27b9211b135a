/*
 * Lists the notifications, opens them and deletes them. viewDidLoad copies them from the facade
 * into msgList once, and from then on the table is drawn from msgList. Marking as read and
 * deleting go to the facade first and change msgList after it has agreed, so the two stay in step.
 * Whether a notification has pictures decides its row height, its cell and the page it opens.
 * showWhetherEmpty matches the empty note, the bar button and the delete mode to the list after
 * loading and after each delete.
 */
#include "ui/account/KSMessagesController.h"

#include "client/facade/DEZUVNotify.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StringFormat.h"
#include "ui/account/KSMessageDetailController.h"
#include "ui/account/KSMessageDetailNoPicViewController.h"
#include "ui/account/KSServiceServices.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

namespace {
// The 64-point picture with 8 points above and below it.
constexpr double kPicRowHeight = 80;
// Holds the two text lines, the lower of which ends at 34 + 22 = 56.
constexpr double kNoPicRowHeight = 60;

// A missing list and an empty one both mean no pictures. cellForRow takes the first path on the
// strength of this test, so it must stay false for an empty list.
bool hasPics(const DEZUVNotify& m) { return m.picFilePaths && !m.picFilePaths->empty(); }

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& r, int tag, double size, const ui::Color& color) {
    auto l = std::make_shared<ui::Label>(r);
    l->setTag(tag);
    l->setFont(ui::Font::system(size));
    l->setTextColor(color);
    return l;
}
}  // namespace

// Puts the day before the read status: month 3, day 7 of 2020 gives "2020-03-07 " and then the
// status text. A notification without a date shows the status alone.
std::string KSMessagesController::dateLine(const DEZUVNotify& msg) {
    std::string line;
    if (msg.date) {
        const auto d = static_cast<long long>(*msg.date);
        line = ui::format("%04d-%02d-%02d ", StaticTools::getDateYear(d), StaticTools::getDateMonth(d),
                          StaticTools::getDateDay(d));
    }
    return line + StaticTools::getUILocalString(msg.isReaded ? "ReadStatus_AlreadReaded" : "ReadStatus_Unreaded");
}

void KSMessagesController::loadView() {
    auto v = KSScreenParts::makeRoot(*this, ui::Color::white(), &titleView);
    const double w = ui::Screen::kWidth;
    myTableView = std::make_shared<ui::TableView>(ui::Rect(0, 64, w, ui::Screen::kHeight - 64));
    // The tags are per cell kind: here 100 is the picture, 101 the title and 102 the date line,
    // while in the cell without a picture 100 is the title and 101 the date line. cellForRow finds
    // the views by these numbers, so change both places together.
    myTableView->registerCell("MessageCell", [w] {
        auto cell = std::make_shared<ui::TableViewCell>("MessageCell");
        auto pic = std::make_shared<ui::ImageView>(ui::Rect(10, 8, 64, 64));
        pic->setTag(100);
        cell->contentView()->addSubview(pic);
        cell->contentView()->addSubview(makeLabel(ui::Rect(84, 10, w - 94, 30), 101, 16, ui::Color::black()));
        cell->contentView()->addSubview(makeLabel(ui::Rect(84, 44, w - 94, 24), 102, 13, ui::Color::gray(0.45)));
        return cell;
    });
    myTableView->registerCell("MessageNoPicCell", [w] {
        auto cell = std::make_shared<ui::TableViewCell>("MessageNoPicCell");
        cell->contentView()->addSubview(makeLabel(ui::Rect(15, 6, w - 30, 28), 100, 16, ui::Color::black()));
        cell->contentView()->addSubview(makeLabel(ui::Rect(15, 34, w - 30, 22), 101, 13, ui::Color::gray(0.45)));
        return cell;
    });
    v->addSubview(myTableView);
    emptyNote = KSEmptyListNote::addOver(*myTableView, "KSMessagesEmpty");
    // Added last, so the bar lies above the table and the note.
    v->addSubview(titleView);
}

void KSMessagesController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSMessagesController>(shared_from_this());
    std::weak_ptr<KSMessagesController> weak = me;
    naviBarView = KSNaviBarView::createWithTitle(StaticTools::getUILocalString("KSMessagesController_title"),
                                                 {"btn_return_common", "btn_return_pressed", me, [weak] {
                                                      if (auto s = weak.lock()) s->goBack();
                                                  }},
                                                 {"btn_delete_normal", "btn_delete_pressed", me, [weak] {
                                                      if (auto s = weak.lock()) s->goDelete();
                                                  }});
    KSScreenParts::placeBar(*titleView, naviBarView);
    auto& s = KSServiceServices::shared();
    // A facade function that is not set counts as no notifications, and the page then shows the
    // empty note.
    const int n = s.getNotifyCnt ? s.getNotifyCnt() : 0;
    DEZUVArray<DEZUVNotify> all = n > 0 && s.getNotifyByStartIdx ? s.getNotifyByStartIdx(0, n) : nullptr;
    msgList.clear();
    // Null entries are dropped here, which lets the row methods dereference each element of
    // msgList without a check.
    if (all)
        for (auto& m : *all)
            if (m) msgList.push_back(m);
    myTableView->setDataSource(me);
    myTableView->setDelegate(me);
    myTableView->reloadData();
    // Comes after the bar is made, because it also hides the delete button of an empty list.
    showWhetherEmpty();
}

// Needs emptyNote from loadView. When the last row is deleted, the delete mode ends first, which
// gives the button its delete role back, and then the button is hidden.
void KSMessagesController::showWhetherEmpty() {
    const bool empty = msgList.empty();
    emptyNote->showIfEmpty(empty);
    // The last row gone, the delete mode has nothing left to work on.
    if (empty && myTableView->editing()) goDeleteFinish();
    if (naviBarView && naviBarView->rightBtn()) naviBarView->rightBtn()->setHidden(empty);
}

void KSMessagesController::goBack() { KSScreenParts::popAnimated(*this); }

// `deleting` is the mode being entered: true shows the finish images and makes a tap leave the
// mode, false shows the delete images and makes a tap enter it.
void KSMessagesController::setRightButton(bool deleting) {
    auto button = naviBarView ? naviBarView->rightBtn() : nullptr;
    if (!button) return;
    std::weak_ptr<KSMessagesController> weak = std::dynamic_pointer_cast<KSMessagesController>(shared_from_this());
    auto& images = ui::ImageStore::shared();
    button->setImage(images.image(deleting ? "btn_finish_normal" : "btn_delete_normal"), ui::StateNormal);
    button->setImage(images.image(deleting ? "btn_finish_pressed" : "btn_delete_pressed"), ui::StateHighlighted);
    // The button's only action is the mode switch.
    button->removeAllActions();
    // The mode is captured by value, so the action fits the images set with it until the next call
    // replaces both.
    button->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak, deleting] {
                          if (auto s = weak.lock()) {
                              if (deleting) s->goDeleteFinish();
                              else s->goDelete();
                          }
                      }));
}

// Table mode and button role change as a pair here and in goDeleteFinish; changing one alone would
// leave a button that does not fit the table.
void KSMessagesController::goDelete() {
    myTableView->setEditing(true);
    setRightButton(true);
}

void KSMessagesController::goDeleteFinish() {
    myTableView->setEditing(false);
    setRightButton(false);
}

int KSMessagesController::numberOfRows(ui::TableView&, int) { return static_cast<int>(msgList.size()); }

// Uses the same test as cellForRow, so the height fits the cell: 80 with pictures, 60 without. A
// row outside the list gets 60.
double KSMessagesController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(msgList.size())) return kNoPicRowHeight;
    return hasPics(*msgList[static_cast<size_t>(ip.row)]) ? kPicRowHeight : kNoPicRowHeight;
}

std::shared_ptr<ui::TableViewCell> KSMessagesController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    // A row outside the list gets an unfilled cell of the plain kind instead of reading past the
    // end of msgList.
    if (ip.row < 0 || ip.row >= static_cast<int>(msgList.size())) return table.dequeueReusableCell("MessageNoPicCell");
    const auto& msg = *msgList[static_cast<size_t>(ip.row)];
    auto label = [](ui::TableViewCell& c, int tag) { return std::dynamic_pointer_cast<ui::Label>(c.viewWithTag(tag)); };
    if (hasPics(msg)) {
        auto cell = table.dequeueReusableCell("MessageCell");
        if (auto pic = std::dynamic_pointer_cast<ui::ImageView>(cell->viewWithTag(100))) {
            const std::string& path = msg.picFilePaths->front();
            // Cells are reused, so an empty path sets a blank image; otherwise the picture of an
            // earlier row would remain.
            pic->setImage(path.empty() ? ui::Image() : ui::Image::fromPNG(path));
        }
        if (auto l = label(*cell, 101)) l->setText(msg.title.value_or(""));
        if (auto l = label(*cell, 102)) l->setText(dateLine(msg));
        return cell;
    }
    auto cell = table.dequeueReusableCell("MessageNoPicCell");
    if (auto l = label(*cell, 100)) l->setText(msg.title.value_or(""));
    if (auto l = label(*cell, 101)) l->setText(dateLine(msg));
    return cell;
}

void KSMessagesController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    if (ip.row < 0 || ip.row >= static_cast<int>(msgList.size())) return;
    // The pointer is shared with the list, so the page shows the same object whose read mark is
    // set below.
    auto msg = msgList[static_cast<size_t>(ip.row)];
    auto nav = navigationController();
    if (!nav) return;
    std::shared_ptr<ui::ViewController> page;
    if (hasPics(*msg)) {
        auto p = ui::Scenes::shared().instantiateAs<KSMessageDetailController>("mgr_message", "KSMessageDetailController");
        // Set before the push, because the page takes its content from msg.
        if (p) p->msg = msg;
        page = p;
    } else {
        auto p = ui::Scenes::shared().instantiateAs<KSMessageDetailNoPicViewController>(
            "mgr_message", "KSMessageDetailNoPicViewController");
        if (p) p->msg = msg;
        page = p;
    }
    // Without a page the notification stays unread, as the user has not seen it.
    if (!page) return;
    // The row reads as read only once the facade has stored the mark.
    auto& s = KSServiceServices::shared();
    // One that is already read is not stored a second time; if storing fails, the page still opens
    // and the row keeps its unread status.
    if (!msg->isReaded && s.setNotifyReaded && s.setNotifyReaded(msg->notifyId)) msg->isReaded = true;
    nav->pushViewController(page, true);
    // Redraws the status line of the row that was just read.
    table.reloadData();
}

// Removes one notification in a fixed order: the facade, then msgList, then the table row.
void KSMessagesController::commitDelete(ui::TableView& table, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(msgList.size())) return;
    auto& s = KSServiceServices::shared();
    // A notification the facade kept stays in the list.
    if (!s.delNotify || !s.delNotify(msgList[static_cast<size_t>(ip.row)]->notifyId)) {
        StaticTools::showAlertWithTitle(StaticTools::getUILocalString("DEZUV_Ret_failed"), std::string(),
                                        StaticTools::getUILocalString("btn_sure"));
        return;
    }
    // Must come before deleteRows, because numberOfRows reports the size of msgList: deleting row
    // 1 of 3 leaves 2 entries, and the table has to find 2 rows.
    msgList.erase(msgList.begin() + ip.row);
    table.deleteRows({ip}, false);
    // The deleted row may have been the last one.
    showWhetherEmpty();
}
