/*
 * Shows a full-screen list of monitor items and reports the one tapped. viewDidLoad asks the tour
 * services for the items and splits them by whether the related tour holds them, so that tour must
 * be open before this screen loads. The table callbacks read the two vectors as one run of rows
 * through itemAt, supported items first. A tap on a supported row passes the item's id to the
 * delegate and then pops the screen; a tap on another row just clears the highlight.
 */
#include "ui/records/KSDRTourDetailStatItemSelViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"
#include "ui/records/KSTourServices.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

namespace {

constexpr double kW = ui::Screen::kWidth;

// Must keep the same font as the label in makeCell: row heights are measured with this style, and
// a difference would cut the text or leave a gap.
ui::TextStyle titleStyle() {
    ui::TextStyle style;
    style.font = ui::Font::system(17);
    style.lineBreak = ui::LineBreak::WordWrap;
    style.alignment = ui::TextAlignment::Left;
    return style;
}

// Tag 100 is how cellForRow finds the label again. Zero as the number of lines lets a long title
// wrap, and the height given here is replaced when the row is filled.
std::shared_ptr<ui::TableViewCell> makeCell(const char* id, double width, ui::Color color) {
    auto cell = std::make_shared<ui::TableViewCell>(id);
    auto l = std::make_shared<ui::Label>(ui::Rect(20, 11, width, 22));
    l->setTag(100);
    l->setFont(ui::Font::system(17));
    l->setNumberOfLines(0);
    l->setTextColor(color);
    cell->contentView()->addSubview(l);
    return cell;
}

}  // namespace

void KSDRTourDetailStatItemSelViewController::pushFor(const std::shared_ptr<ui::ViewController>& parent) {
    if (!parent) return;
    auto picker = ui::Scenes::shared().instantiateAs<KSDRTourDetailStatItemSelViewController>(
        "mgr_dr", "KSDRTourDetailStatItemSelViewController");
    auto nav = parent->navigationController();
    if (!picker || !nav) return;
    // A parent that does not implement the delegate interface yields an empty pointer here; the
    // picker then still opens and closes, but the choice is told to nobody.
    picker->setDelegate(std::dynamic_pointer_cast<KSDRTourDetailStatItemSelViewControllerDelegate>(parent));
    nav->pushViewController(picker, true);
}

void KSDRTourDetailStatItemSelViewController::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, kW, ui::Screen::kHeight));
    v->setBackgroundColor(ui::Color::white());
    myNaviBarView = std::make_shared<ui::View>(ui::Rect(0, 0, kW, 64));
    myNaviBarView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    v->addSubview(myNaviBarView);
    myTableView = std::make_shared<ui::TableView>(ui::Rect(0, 64, kW, ui::Screen::kHeight - 64));
    myTableView->registerCell("ItemCell", [] { return makeCell("ItemCell", kSupportTextWidth, ui::Color::gray(0.1)); });
    myTableView->registerCell("NoSupportItemCell",
                              [] { return makeCell("NoSupportItemCell", kNoSupportTextWidth, ui::Color::gray(0.6)); });
    v->addSubview(myTableView);
    setView(v);
}

void KSDRTourDetailStatItemSelViewController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSDRTourDetailStatItemSelViewController>(shared_from_this());
    std::weak_ptr<KSDRTourDetailStatItemSelViewController> weak = me;
    auto bar = KSNaviBarView::createWithTitleLeft(
        StaticTools::getUILocalString("KSDRTourDetailStatItemSelViewController_title"),
        {"btn_return_common", "btn_return_pressed", me, [weak] {
             // The bar sits in this controller's own view, so the closure holds a weak pointer; a
             // strong one would keep the screen alive through its own button.
             if (auto s = weak.lock()) s->goBack();
         }});
    myNaviBarView->setFrame(bar->frame());
    myNaviBarView->addSubview(bar);
    auto& s = KSTourServices::shared();
    supportItems.clear();
    noSupportItems.clear();
    // An unset count function gives 0 and an empty table. The two calls inside the loop are not
    // tested for being set, so whoever sets the count must set them as well.
    const int n = s.getMonitorItemCnt ? s.getMonitorItemCnt() : 0;
    for (int i = 0; i < n; ++i) {
        auto item = s.getMonitorItemByIdx(i);
        if (!item) continue;
        (s.isSupportItemInRelTour(item->itemId) ? supportItems : noSupportItems).push_back(item);
    }
    // Connected after both vectors are filled, so that the reload below already sees the final
    // split.
    myTableView->setDataSource(me);
    myTableView->setDelegate(me);
    myTableView->reloadData();
}

void KSDRTourDetailStatItemSelViewController::goBack() {
    // Popping may release the last other reference to this screen; the local one keeps it alive
    // until the function returns.
    auto keep = shared_from_this();
    if (auto nav = navigationController()) nav->popViewController(true);
}

// With 3 supported and 5 other items, row 2 gives supportItems[2], row 3 gives noSupportItems[0]
// and row 8 gives null. The flag is written only on a hit. The result points into a member vector,
// so it must not be kept across a change of the lists.
const std::shared_ptr<DEZUVMonitorItem>* KSDRTourDetailStatItemSelViewController::itemAt(int row, bool* supported) const {
    const int a = static_cast<int>(supportItems.size());
    if (row >= 0 && row < a) {
        *supported = true;
        return &supportItems[static_cast<size_t>(row)];
    }
    if (row >= a && row < a + static_cast<int>(noSupportItems.size())) {
        *supported = false;
        return &noSupportItems[static_cast<size_t>(row - a)];
    }
    return nullptr;
}

int KSDRTourDetailStatItemSelViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(supportItems.size() + noSupportItems.size());
}

std::shared_ptr<ui::TableViewCell> KSDRTourDetailStatItemSelViewController::cellForRow(ui::TableView& table,
                                                                                       ui::IndexPath ip) {
    bool supported = false;
    auto item = itemAt(ip.row, &supported);
    if (!item) return nullptr;
    auto cell = table.dequeueReusableCell(supported ? "ItemCell" : "NoSupportItemCell");
    if (!cell) return nullptr;
    if (auto l = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(100))) {
        const std::string title = (*item)->title.value_or("");
        const double w = supported ? kSupportTextWidth : kNoSupportTextWidth;
        l->setText(title);
        // The label is one point taller than the measured text. heightForRow adds 23 for the same
        // title: 11 above, this 1 and 11 below. A text measured at 20 gets a label of 21 in a row
        // of 43.
        l->setFrame(ui::Rect(20, 11, w, ui::TextLayout::measure(title, {w, 1e9}, titleStyle()).height + 1));
    }
    return cell;
}

double KSDRTourDetailStatItemSelViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    bool supported = false;
    auto item = itemAt(ip.row, &supported);
    if (!item) return 44;
    const double w = supported ? kSupportTextWidth : kNoSupportTextWidth;
    return ui::TextLayout::measure((*item)->title.value_or(""), {w, 1e9}, titleStyle()).height + 23;
}

void KSDRTourDetailStatItemSelViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    bool supported = false;
    auto item = itemAt(ip.row, &supported);
    if (!item || !supported) return;
    // Copied out before the calls below, since item points into a member vector and the delegate
    // runs foreign code.
    const uint32_t id = (*item)->itemId;
    auto keep = shared_from_this();
    // The delegate hears the choice before the pop, while the picker it receives by reference is
    // still in place.
    if (auto d = delegate.lock()) d->drTourDetailStatItemSelViewController(*this, id);
    goBack();
}
