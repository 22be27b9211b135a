/*
 * Lists a provider's staff with portrait, phone and description, and dials the member touched.
 * loadView lays out the cell once and marks its parts with tags; cellForRow finds them by those
 * tags and fills them from spGroup. viewDidLoad connects the table to the controller before it
 * loads the rows, so the views must be built by then.
 */
#include "ui/account/KSServiceMembersController.h"

#include "client/facade/OLIOSSPGroup.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "systemlib/system/systemapi.h"
#include "platform/ui/Screen.h"
#include "ui/account/KSServiceController.h"
#include "ui/shell/KSScreenParts.h"

void KSServiceMembersController::loadView() {
    auto v = KSScreenParts::makeRoot(*this, ui::Color::white(), &titleView);
    tableView = std::make_shared<ui::TableView>(ui::Rect(0, 64, ui::Screen::kWidth, ui::Screen::kHeight - 64));
    tableView->setRowHeight(70);
    tableView->registerCell("MemberCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("MemberCell");
        // The portrait spans 10 to 64 across, and the texts begin at 75. Phone and description
        // both end 10 short of the right edge: on a 320 wide screen the phone runs from 185 to
        // 310.
        auto pic = std::make_shared<ui::ImageView>(ui::Rect(10, 8, 54, 54));
        pic->setTag(100);
        auto name = std::make_shared<ui::Label>(ui::Rect(75, 6, 110, 22));
        name->setTag(101);
        name->setFont(ui::Font::boldSystem(15));
        auto tel = std::make_shared<ui::Label>(ui::Rect(185, 6, ui::Screen::kWidth - 195, 22));
        tel->setTag(102);
        tel->setFont(ui::Font::system(14));
        tel->setTextColor(ui::Color::rgb255(41, 128, 185));
        tel->setAlignment(ui::TextAlignment::Right);
        auto brief = std::make_shared<ui::Label>(ui::Rect(75, 30, ui::Screen::kWidth - 85, 36));
        brief->setTag(103);
        brief->setFont(ui::Font::system(13));
        brief->setTextColor(ui::Color::gray(0.45));
        brief->setNumberOfLines(2);
        // The list's type is written out because the parts are an image view and labels, from
        // which no common element type can be deduced.
        for (auto& part : std::initializer_list<std::shared_ptr<ui::View>>{pic, name, tel, brief})
            cell->contentView()->addSubview(part);
        return cell;
    });
    v->addSubview(tableView);
    // Added after the table, so the bar lies in front wherever the two overlap.
    v->addSubview(titleView);
}

void KSServiceMembersController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSServiceMembersController>(shared_from_this());
    KSScreenParts::placeBar(*titleView, KSScreenParts::backBar(me, "KSServiceMembersController_title",
                                                               &KSServiceMembersController::goBack));
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    tableView->reloadData();
}

void KSServiceMembersController::goBack() { KSScreenParts::popAnimated(*this); }

int KSServiceMembersController::numberOfRows(ui::TableView&, int) { return spGroup ? spGroup->getMemberCnt() : 0; }

std::shared_ptr<ui::TableViewCell> KSServiceMembersController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("MemberCell");
    auto member = spGroup ? spGroup->getMemberByIdx(ip.row) : nullptr;
    // The lambda borrows the cell for this call only, and gives null when no label carries the
    // tag, which is why each use tests it.
    auto label = [&cell](int tag) { return std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(tag)); };
    if (auto l = label(101)) l->setText(member ? member->name.value_or("") : "");
    if (auto l = label(102)) l->setText(member ? member->tel.value_or("") : "");
    if (auto l = label(103)) l->setText(member ? member->brief.value_or("") : "");
    if (auto pic = std::dynamic_pointer_cast<ui::ImageView>(cell->viewWithTag(100))) {
        // A missing member, a missing path and an empty path all end as the empty text. Both
        // branches below set a picture, so a reused cell never keeps the portrait of another
        // member.
        const std::string path = member ? member->portraitFilePath.value_or("") : "";
        if (!path.empty()) {
            SysLog("%dth Pic=%s\n", ip.row, path.c_str());
            pic->setImage(ui::Image::fromPNG(path));
        } else {
            pic->setImage(ui::ImageStore::shared().image("user_photo"));
        }
    }
    return cell;
}

void KSServiceMembersController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    auto member = spGroup ? spGroup->getMemberByIdx(ip.row) : nullptr;
    // The phone is passed on as it is, set or not; dial decides whether it forms an address.
    if (member) KSServiceController::dial(member->tel);
}
