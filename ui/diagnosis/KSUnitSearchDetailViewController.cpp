/*
 * Shows one store item on its own page, with its versions, a picture where it has one and its
 * description, and fetches it on request. The rows are worked out from idxInfo and the local list
 * when the table asks, so a reload is enough to show a change. A tap goes through
 * downloadBtnClick, and a question if an older copy is there, to beginDownload; the answer arrives
 * in onFinished, which takes the item into use and puts it into the current vehicle. If the boards
 * are busy, either step waits for their answer and is tried again.
 */
#include "ui/diagnosis/KSUnitSearchDetailViewController.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StringFormat.h"
#include "platform/ui/TextLayout.h"
#include "ui/diagnosis/KSUnitStoreServices.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

namespace {

constexpr double kW = ui::Screen::kWidth;
// Serves both as text key and as marker: useState puts it into markKey, and cellForRow compares
// against it to decide whether the tick goes in front.
constexpr const char* kUpToDateKey = "KSUnitSearchDetailUpToDate";

std::string local(const char* key) { return StaticTools::getUILocalString(key); }

void alert(const char* key) { StaticTools::showAlertWithTitle(local(key), "", local("btn_sure")); }

// A line count of 0 lets the text wrap over as many lines as it needs, which the description
// relies on.
std::shared_ptr<ui::Label> label(const ui::Rect& r, int tag, double size, int lines = 1) {
    auto l = std::make_shared<ui::Label>(r);
    l->setTag(tag);
    l->setFont(ui::Font::system(size));
    l->setNumberOfLines(lines);
    return l;
}

// Gives null when the tag is absent or belongs to another type of view. The callers use the result
// unchecked, so the tags set in loadView and those asked for in cellForRow must be changed
// together.
template <class T>
std::shared_ptr<T> part(ui::TableViewCell& cell, int tag) {
    return std::dynamic_pointer_cast<T>(cell.viewWithTag(tag));
}

}  // namespace

// Goes straight to the services instead of through the member endDownload, as there is no wait
// view left worth restoring.
KSUnitSearchDetailViewController::~KSUnitSearchDetailViewController() {
    // The manager must drop this screen as its delegate before it goes.
    if (isDownloading()) KSUnitStoreServices::shared().endDownload(idxInfo.kind);
}

// Builds the bar's holder and the table with its three cell layouts. Tags are unique only within a
// layout: 100 is the title, the picture or the description, depending on the cell.
void KSUnitSearchDetailViewController::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, kW, ui::Screen::kHeight));
    v->setBackgroundColor(ui::Color::white());
    myNaviBarView = std::make_shared<ui::View>(ui::Rect(0, 0, kW, 64));
    // The bar's colour, as on the other diagnosis and warning pages.
    myNaviBarView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    v->addSubview(myNaviBarView);
    myTableView = std::make_shared<ui::TableView>(ui::Rect(0, 64, kW, ui::Screen::kHeight - 64));
    myTableView->registerCell("StatCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("StatCell");
        cell->setSelectionColor(std::nullopt);
        auto* c = cell->contentView().get();
        c->addSubview(label({15, 8, kW - 30, 24}, 100, 17));
        c->addSubview(label({15, 36, kW - 30, 20}, 101, 13));
        // The two versions say which is which: the store's, and the one in use.
        c->addSubview(label({15, 60, kW - 130, 20}, 102, 13));
        c->addSubview(label({15, 86, kW - 130, 20}, 103, 13));
        // The button and the mark below share the right-hand side of the cell, so cellForRow has
        // to set the visibility of both each time it fills the cell.
        auto button = std::make_shared<ui::Button>(ui::Rect(kW - 100, 70, 84, 34));
        button->setTag(104);
        button->setTitle(StaticTools::getUILocalString("btn_download"));
        c->addSubview(button);
        // Two lines: "up to date" fits one, "the store has an older version" two.
        auto mark = std::make_shared<ui::Label>(ui::Rect(kW - 130, 66, 114, 40));
        mark->setTag(105);
        mark->setNumberOfLines(2);
        mark->setFont(ui::Font::system(13));
        mark->setTextColor(ui::Color::accent());
        mark->setAlignment(ui::TextAlignment::Center);
        c->addSubview(mark);
        return cell;
    });
    myTableView->registerCell("ImageCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("ImageCell");
        cell->setSelectionColor(std::nullopt);
        // The picture row is as high as the table, the screen less the 64 of the bar. Taking off
        // another 20 leaves a margin of 10 above and below the picture.
        auto pic = std::make_shared<ui::ImageView>(ui::Rect(20, 10, kW - 40, ui::Screen::kHeight - 64 - 20));
        pic->setTag(100);
        pic->setContentMode(ui::ContentMode::AspectFit);
        cell->contentView()->addSubview(pic);
        return cell;
    });
    myTableView->registerCell("DescCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("DescCell");
        cell->setSelectionColor(std::nullopt);
        // The width of 290 and the size of 15 must match what heightForRow measures with, or the
        // text would be cut off or leave a gap. The height of 400 is provisional; cellForRow
        // replaces it.
        cell->contentView()->addSubview(label({15, 29, 290, 400}, 100, 15, 0));
        return cell;
    });
    v->addSubview(myTableView);
    setView(v);
}

void KSUnitSearchDetailViewController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSUnitSearchDetailViewController>(shared_from_this());
    // The bar ends up inside this page's own view, so its actions hold the page weakly; a strong
    // pointer would make a cycle and the page would never be freed.
    std::weak_ptr<KSUnitSearchDetailViewController> weak = me;
    auto bar = KSNaviBarView::createWithTitle(local("KSUnitSearchDetailViewController_title"),
                                              {"btn_return_common", "btn_return_pressed", me,
                                               [weak] {
                                                   if (auto s = weak.lock()) s->goBack();
                                               }},
                                              {"btn_share_common", "btn_share_pressed", me, [weak] {
                                                   if (auto s = weak.lock()) s->goShare();
                                               }});
    // The holder was made 64 high in loadView and now takes the size the real bar reports. The
    // table keeps its own frame, which starts at 64.
    myNaviBarView->setFrame(bar->frame());
    myNaviBarView->addSubview(bar);
    const ui::Rect b = view()->bounds();
    waitView = std::make_shared<ui::View>(ui::Rect(0, 0, b.size.width, b.size.height));
    waitView->setBackgroundColor(ui::Color::black());
    waitView->setAlpha(0.5);
    waitView->setHidden(true);
    waitIndicatorView = std::make_shared<ui::ActivityIndicator>(
        ui::ActivityIndicator::Style::WhiteLarge,
        ui::Rect(b.size.width * 0.5 - 30, b.size.height * 0.5 - 30, 60, 60));
    waitView->addSubview(waitIndicatorView);
    // Added last, so that it lies over both the bar and the table when it is shown.
    view()->addSubview(waitView);
    myTableView->setDataSource(me);
    myTableView->setDelegate(me);
    myTableView->reloadData();
}

void KSUnitSearchDetailViewController::viewDidDisappear(bool) {
    // Leaving while the wait view shows ends the download, so that no answer
    // reaches a screen that is gone.
    if (auto nav = navigationController()) {
        // Still in the stack means that another page merely covers this one: the download goes on,
        // and its answer will find the page alive.
        for (auto& vc : nav->viewControllers())
            if (vc.get() == this) return;
    }
    if (isDownloading()) endDownload();
}

// Looks through the local list for the shared item and stops at the first entry that matches, so
// the order of the list decides between several copies. With the store at version 5 and copies
// made from 5 and then 3, the first gives "up to date" and the second is not looked at.
KSUnitSearchDetailViewController::UseState KSUnitSearchDetailViewController::useState() const {
    auto& s = KSUnitStoreServices::shared();
    const int kind = idxInfo.kind;
    const bool skin = kind == KSStoreVISkin;
    const int n = s.localCnt(kind);
    KSStoreItem entry{kind};
    for (int i = 0; i < n; ++i) {
        // Resets the fields but keeps the kind, so that nothing of the previous entry can be taken
        // for part of this one.
        entry.clear();
        if (!s.localItem(kind, i, &entry)) continue;
        if (entry.parentUuid == idxInfo.uuid) {
            // A copy: up to date when it was made from the shared version.
            const bool same = entry.parentVersion == idxInfo.version;
            // Example: a copy made from version 3 while the store has 5 gives found, not up to
            // date, version 3 and no mark, so the cell offers the download.
            return {true, same, entry.parentVersion, same ? kUpToDateKey : std::string()};
        }
        // A skin is known only through its copies; a unit also by its own id:
        // the user's own unit, never fetched over itself. Its author may have
        // changed it since it went to the store, or the store may hold a
        // later upload than this device has.
        if (!skin && entry.uuid == idxInfo.uuid) {
            // Example with the store at version 3: a local 3 is up to date, a local 4 makes the
            // store older, a local 2 makes it newer. In all three cases upToDate is returned as
            // true, meaning here that nothing is to be fetched, which hides the button.
            const char* key = entry.version == idxInfo.version ? kUpToDateKey
                              : entry.version > idxInfo.version ? "KSUnitSearchDetailStoreOlder"
                                                                : "KSUnitSearchDetailStoreNewer";
            return {true, true, entry.version, key};
        }
    }
    return {};
}

// Both the cell and heightForRow take the text from here, so the height is measured on what is
// shown, including the substitute for a missing or empty description.
std::string KSUnitSearchDetailViewController::descText() const {
    const std::string desc = idxInfo.desc.value_or("");
    return desc.empty() ? local("KSUnitSearchUnitNoDescTitle") : desc;
}

// With a picture the rows are versions, picture, description; without one the description moves up
// to row 1. cellForRow and heightForRow must follow the same order.
int KSUnitSearchDetailViewController::numberOfRows(ui::TableView&, int) { return hasPicture() ? 3 : 2; }

std::shared_ptr<ui::TableViewCell> KSUnitSearchDetailViewController::cellForRow(ui::TableView& table,
                                                                               ui::IndexPath ip) {
    const bool pics = hasPicture();
    if (ip.row == 0) {
        auto cell = table.dequeueReusableCell("StatCell");
        const std::string title = idxInfo.title.value_or("");
        part<ui::Label>(*cell, 100)->setText(title.empty() ? local("KSUnitSearchUnitNoTitleTitle") : title);
        std::string type = local("KSUnitSearchUnitNoVehicleTitle");
        // Type 0 means no vehicle is named and keeps the text above; a type that has no name
        // leaves the line blank.
        if (idxInfo.vehicleType != 0) type = KSUnitStoreServices::shared().getVehicleTypeName(idxInfo.vehicleType).value_or("");
        part<ui::Label>(*cell, 101)->setText(type);
        part<ui::Label>(*cell, 102)->setText(ui::format("KSUnitSearchDetailStoreVersionFormat", idxInfo.version));
        const UseState st = useState();
        part<ui::Label>(*cell, 103)->setText(st.found ? ui::format("KSUnitSearchDetailUseVersionFormat", st.shownVersion)
                                                      : local("NoUseUnit"));
        auto button = part<ui::Button>(*cell, 104);
        auto mark = part<ui::Label>(*cell, 105);
        mark->setHidden(st.markKey.empty());
        if (st.markKey == kUpToDateKey) mark->setText("\u2713 " + local(kUpToDateKey));
        else if (!st.markKey.empty()) mark->setText(local(st.markKey.c_str()));
        button->setHidden(st.upToDate);
        std::weak_ptr<KSUnitSearchDetailViewController> weak =
            std::dynamic_pointer_cast<KSUnitSearchDetailViewController>(shared_from_this());
        // Cells are reused, so the actions of an earlier fill must go first, or one tap would
        // start downloadBtnClick several times.
        button->removeAllActions();
        if (!st.upToDate)
            button->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                                  if (auto s = weak.lock()) s->downloadBtnClick();
                              }));
        return cell;
    }
    if (pics && ip.row == 1) {
        auto cell = table.dequeueReusableCell("ImageCell");
        auto pic = part<ui::ImageView>(*cell, 100);
        const std::string path = idxInfo.samplePicFilePath.value_or("");
        // Without a path an empty image is set, so that a reused cell does not keep its earlier
        // picture.
        pic->setImage(path.empty() ? ui::Image() : ui::Image::fromPNG(path));
        pic->setCornerRadius(8);
        pic->setClipsToBounds(true);
        pic->setBorder(2, ui::Color::rgb(0.5, 0.5, 0.5, 1));
        return cell;
    }
    auto cell = table.dequeueReusableCell("DescCell");
    auto desc = part<ui::Label>(*cell, 100);
    desc->setText(descText());
    ui::Rect f = desc->frame();
    // Undoes the 58 that heightForRow adds, leaving the measured height of the text. A text 90
    // high gives a row of 148 and a label of 90, with 29 above it and 29 below.
    f.size.height = heightForRow(table, ip) - 58;
    desc->setFrame(f);
    return cell;
}

double KSUnitSearchDetailViewController::heightForRow(ui::TableView& table, ui::IndexPath ip) {
    // The lowest parts of the cell are the second version line, ending at 106, and the mark,
    // ending there too; 118 leaves 12 beneath them.
    if (ip.row == 0) return 118;
    if (hasPicture() && ip.row == 1) return table.frame().size.height;
    ui::TextStyle style;
    style.font = ui::Font::system(15);
    style.lineBreak = ui::LineBreak::WordWrap;
    // The height limit of 1e6 is there only so that the width alone decides the wrapping.
    return ui::TextLayout::measure(descText(), {290, 1e6}, style).height + 58;
}

void KSUnitSearchDetailViewController::downloadBtnClick() {
    // A download never replaces the copy the user has: it adds another of the
    // same name, so the user is asked first rather than finding two.
    const UseState st = useState();
    if (st.found && !st.upToDate) {
        askForAnotherCopy(st.shownVersion);
        return;
    }
    beginDownload();
}

void KSUnitSearchDetailViewController::askForAnotherCopy(uint32_t versionInUse) {
    static constexpr const char* kAlreadyKey[] = {"KSUnitSearchDetailAlreadyHave_VIUnit",
                                                  "KSUnitSearchDetailAlreadyHave_VISkin",
                                                  "KSUnitSearchDetailAlreadyHave_DiagUnit",
                                                  "KSUnitSearchDetailAlreadyHave_WarnUnit"};
    // The texts stand in the order of KSStoreKind. normalKind turns any other number into the last
    // kind, so a kind of 7 reads entry 3 and the index stays within the table.
    const char* key = kAlreadyKey[KSStoreItem::normalKind(idxInfo.kind)];
    auto ask = std::make_shared<ui::AlertView>(ui::format(key, versionInUse), std::string(),
                                               std::vector<std::string>{local("btn_cancel"),
                                                                        local("KSUnitSearchDetailDownloadAnyway")});
    std::weak_ptr<KSUnitSearchDetailViewController> weak =
        std::dynamic_pointer_cast<KSUnitSearchDetailViewController>(shared_from_this());
    ask->setHandler(
        [weak](int index) {
            auto s = weak.lock();
            // Index 1 is the second button, the one that downloads anyway. The page may have gone,
            // or a download may have started, while the question was open, so both are checked
            // again.
            if (s && index == 1 && !s->isDownloading()) s->beginDownload();
        },
        weak);
    ask->show();
}

void KSUnitSearchDetailViewController::beginDownload() {
    // The services get a plain pointer to this page, which does not keep it alive; that is why
    // every way out has to end the download. The wait view comes up only once the start was
    // accepted, so a refusal leaves nothing to hide.
    if (!KSUnitStoreServices::shared().beginDownload(idxInfo.kind, idxInfo.uuid, this)) {
        alert("DEZUV_Ret_failed");
        return;
    }
    waitView->setHidden(false);
    waitIndicatorView->startAnimating();
}

void KSUnitSearchDetailViewController::endDownload() {
    KSUnitStoreServices::shared().endDownload(idxInfo.kind);
    // The wait views are made in viewDidLoad, so they are tested here in case the page is left
    // before that.
    if (waitView) waitView->setHidden(true);
    if (waitIndicatorView) waitIndicatorView->stopAnimating();
}

// Called with the download's result, and once more with 0 by the wait below when the boards have
// answered. Each pass first hides the wait view and then either shows it again or finishes by
// ending the download with the services.
void KSUnitSearchDetailViewController::onFinished(int result) {
    waitView->setHidden(true);
    waitIndicatorView->stopAnimating();
    auto& s = KSUnitStoreServices::shared();
    const int kind = idxInfo.kind;
    const bool used = result == 0 && s.use(kind, idxInfo.uuid);
    // busy and observeAnswer may be unset and are tested before they are called; without them a
    // refused use is reported as a failure straight away.
    if (result == 0 && !used && s.busy && s.busy(kind) && s.observeAnswer) {
        // Downloaded while the boards are busy with a picture: taken into
        // use once they answer, rather than said to have failed; the page
        // keeps waiting till then.
        waitView->setHidden(false);
        waitIndicatorView->startAnimating();
        m_useWait = std::make_shared<bool>(false);
        std::weak_ptr<KSUnitSearchDetailViewController> weak =
            std::dynamic_pointer_cast<KSUnitSearchDetailViewController>(shared_from_this());
        std::weak_ptr<bool> token = m_useWait;
        s.observeAnswer(kind, m_useWait, [weak, token] {
            auto self = weak.lock();
            auto held = token.lock();
            // The flag turns true on the first answer, so a repeated call does nothing.
            if (!self || !held || *held) return;
            *held = true;
            // Must come before onFinished, which may find the boards busy again and store a new
            // token in m_useWait; clearing it afterwards would throw that new wait away.
            self->m_useWait.reset();
            self->onFinished(0);
        });
        // The services' download is left open here; the pass that follows the boards' answer ends
        // it.
        return;
    }
    if (result != 0) {
        alert(result == -21 ? "DEZUV_Ret_net_error" : "DEZUV_Ret_failed");
    } else if (used) {
        // The item just taken into use comes first in the local list; only
        // that entry goes to the vehicle, and only once.
        KSStoreItem first{kind};
        // Read once and passed along by value: if the insertion has to wait, the item still goes
        // into the vehicle selected now, even if the user picks another meanwhile.
        const _DEZUVUuid_t vehicle = s.curSelVehicle();
        // The user's own unit matches by its id, a fresh copy by its parent's id. If the first
        // entry is neither, nothing is inserted.
        if (s.localItem(kind, 0, &first) && (first.uuid == idxInfo.uuid || first.parentUuid == idxInfo.uuid) &&
            !s.hasInVehicle(kind, first.uuid, vehicle))
            insertIntoVehicle(first.uuid, vehicle);
        myTableView->reloadData();
    } else {
        alert("DEZUV_Ret_failed");
    }
    s.endDownload(kind);
}

void KSUnitSearchDetailViewController::insertIntoVehicle(const _DEZUVUuid_t& item, const _DEZUVUuid_t& vehicle) {
    insertIntoVehicle(idxInfo.kind, item, vehicle,
                      std::dynamic_pointer_cast<KSUnitSearchDetailViewController>(shared_from_this()));
}

// Works without a page object, because the wait below may outlast it: everything needed is passed
// by value, and the page is held weakly just to reload its table if it is still there.
void KSUnitSearchDetailViewController::insertIntoVehicle(int kind, const _DEZUVUuid_t& item,
                                                         const _DEZUVUuid_t& vehicle,
                                                         std::weak_ptr<KSUnitSearchDetailViewController> page) {
    auto& s = KSUnitStoreServices::shared();
    if (s.insertToVehicle(kind, item, vehicle, 0)) {
        if (auto self = page.lock(); self && self->myTableView) self->myTableView->reloadData();
        return;
    }
    if (s.busy && s.busy(kind) && s.observeAnswer) {
        // Taken into use, then refused by the boards busy with a picture:
        // it goes into the vehicle once they answer. The wait holds itself
        // until then, so that leaving the page does not leave the item out
        // of the vehicle.
        auto token = std::make_shared<std::shared_ptr<void>>();
        std::weak_ptr<std::shared_ptr<void>> weakToken = token;
        // The token holds a pointer to itself and so stays alive with no other owner. The callback
        // has only a weak pointer to it, and clearing the inner one breaks the circle; without
        // that it would never be freed. Once it is cleared, a repeated call finds nothing and
        // returns.
        s.observeAnswer(kind, token, [weakToken, kind, item, vehicle, page] {
            auto held = weakToken.lock();
            if (!held || !*held) return;
            held->reset();  // this wait ends here
            // The item may have been put into the vehicle by other means during the wait, and it
            // must not go in twice.
            if (KSUnitStoreServices::shared().hasInVehicle(kind, item, vehicle)) return;
            // Starts over from the top, so boards that are busy again lead to a new wait with a
            // new token, and any other refusal to the message at the end.
            insertIntoVehicle(kind, item, vehicle, page);
        });
        *token = token;
        return;
    }
    // Taken into use, but not into the vehicle's list: said, not left for
    // the user to find missing.
    alert("KSUnitSaveRefused_Insert");
}

void KSUnitSearchDetailViewController::goBack() {
    // The download is ended before the pop, while the page is still whole; viewDidDisappear covers
    // the other ways of leaving.
    if (isDownloading()) endDownload();
    if (auto nav = navigationController()) nav->popViewController(true);
}

void KSUnitSearchDetailViewController::goShare() {
    if (!myTableView) return;
    // The item by its name and the store it is in ("Board store" and its kin).
    static const char* const kStores[] = {"KSUnitSearchViewControllerVIUnit_title", "KSUnitSearchViewControllerVISkin_title",
                                          "KSUnitSearchViewControllerDiagUnit_title",
                                          "KSUnitSearchViewControllerWarnUnit_title"};
    const std::string title = idxInfo.title.value_or("");
    // The store names stand in the order of KSStoreKind, and normalKind keeps the index within the
    // four. An untitled item is shared under the same substitute name that the first row shows.
    StaticTools::toShareWithView(*myTableView, *this,
                                 ui::format("KSUnitSearchDetailShareFormat",
                                            title.empty() ? local("KSUnitSearchUnitNoTitleTitle") : title,
                                            local(kStores[KSStoreItem::normalKind(idxInfo.kind)])));
}
