/*
 * Fits the provider's bulletins to the paged search list. The constructor hands the base a set of
 * search calls, the cell name and the row height; the overrides build, clear and fill rows and
 * open a bulletin's page. A record is a std::any holding a shared pointer to the bulletin:
 * readRecord wraps it, and fillCell and openRecord must unwrap exactly that type.
 */
#include "ui/account/KSServiceMsgsController.h"

#include "client/facade/OLIOSSPBulletin.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "ui/account/KSServiceMsgDetailController.h"
#include "ui/account/KSServiceServices.h"

namespace {
// Each lambda looks its function up when it is called, not when the list is built, so a
// replacement put into the shared services later still takes effect. An unset function answers
// false, 0 or an empty date.
KSPagedSearchController::Search bulletinSearch() {
    KSPagedSearchController::Search s;
    s.begin = [](const _DEZUVUuid_t& v, const DEZUVDate& b, const DEZUVDate& e, DEZUVSearchDelegate* d) {
        auto& f = KSServiceServices::shared().searchBulletinsBegin;
        return f && f(v, KSPagedSearchController::kPageSize, b, e, d);
    };
    s.next = [](const _DEZUVUuid_t& v) {
        auto& f = KSServiceServices::shared().searchBulletinsNext;
        return f && f(v);
    };
    s.end = [](const _DEZUVUuid_t& v) {
        auto& f = KSServiceServices::shared().searchBulletinsEnd;
        return f && f(v);
    };
    s.count = [](const _DEZUVUuid_t& v) {
        auto& f = KSServiceServices::shared().getBulletinCnt;
        return f ? f(v) : 0;
    };
    s.lastDate = [](const _DEZUVUuid_t& v) {
        auto& f = KSServiceServices::shared().getBulletinsSearchEndTime;
        return f ? f(v) : DEZUVDate();
    };
    return s;
}
}  // namespace

KSServiceMsgsController::KSServiceMsgsController()
    : KSPagedSearchController("KSServiceMsgsController_title", "KSServiceMsgNoResult", "BulletinCell", 70,
                              bulletinSearch()) {}

std::shared_ptr<ui::TableViewCell> KSServiceMsgsController::makeCell() const {
    auto cell = std::make_shared<ui::TableViewCell>("BulletinCell");
    auto pic = std::make_shared<ui::ImageView>(ui::Rect(10, 7, 56, 56));
    pic->setTag(100);
    // The title is as high as the row, 70, and the picture leaves 7 above and below: 7 + 56 + 7 =
    // 70.
    auto title = std::make_shared<ui::Label>(ui::Rect(76, 0, ui::Screen::kWidth - 86, 70));
    title->setTag(101);
    title->setFont(ui::Font::system(15));
    title->setNumberOfLines(2);
    cell->contentView()->addSubview(pic);
    cell->contentView()->addSubview(title);
    return cell;
}

void KSServiceMsgsController::clearCell(ui::TableViewCell& cell) const {
    KSPagedSearchController::clearCell(cell);
    if (auto pic = std::dynamic_pointer_cast<ui::ImageView>(cell.viewWithTag(100))) pic->setImage(ui::Image());
}

KSPagedSearchController::Record KSServiceMsgsController::readRecord(int row) {
    auto& f = KSServiceServices::shared().getBulletin;
    auto bulletin = f ? f(vehicleUuid, row) : nullptr;
    // A missing bulletin becomes an empty record, not a record holding a null pointer, so a record
    // with a value can be dereferenced without a further test.
    return bulletin ? Record(bulletin) : Record();
}

void KSServiceMsgsController::fillCell(ui::TableViewCell& cell, const Record& record) {
    // The cast throws on an empty record, so only a filled one may be passed in.
    auto bulletin = std::any_cast<std::shared_ptr<OLIOSSPBulletin>>(record);
    if (auto pic = std::dynamic_pointer_cast<ui::ImageView>(cell.viewWithTag(100))) {
        // Only the first picture is shown; without one the image is replaced by an empty one.
        const std::string path = bulletin->pics && !bulletin->pics->empty() ? bulletin->pics->front() : "";
        pic->setImage(path.empty() ? ui::Image() : ui::Image::fromPNG(path));
    }
    if (auto l = std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(101))) l->setText(bulletin->title.value_or(""));
}

void KSServiceMsgsController::openRecord(const Record& record) {
    auto page = ui::Scenes::shared().instantiateAs<KSServiceMsgDetailController>("mgr_service_center",
                                                                                "KSServiceMsgDetailController");
    auto nav = navigationController();
    // Both are checked before anything is handed over. The bulletin must be set before the push,
    // since the page takes its content from it.
    if (!page || !nav) return;
    page->bulletin = std::any_cast<std::shared_ptr<OLIOSSPBulletin>>(record);
    nav->pushViewController(page, true);
}
