/*
 * Presents one item's samples twice, as a graph and as a table of times and values, under a button
 * that names the item. updateDataToUI does the work: it takes the stored tour and item, fetches
 * the samples, hands them to the graph, fetches the texts of enumerated values and reloads the
 * table. The table callbacks read the same samples pointer, so graph and rows agree. The setters
 * by themselves change nothing on the screen; updateDataToUI has to follow them.
 */
#include "ui/records/KSDRTourDetailStatViewController.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/records/KSDRTourDetailStatItemSelViewController.h"
#include "ui/records/KSTourServices.h"
#include "ui/shell/KSScreenParts.h"

namespace {

constexpr double kW = ui::Screen::kWidth;

// Tags 100 for the time and 101 for the value are what cellForRow looks up; change them in both
// places.
std::shared_ptr<ui::TableViewCell> makeItemCell() {
    auto cell = std::make_shared<ui::TableViewCell>("ItemCell");
    auto time = std::make_shared<ui::Label>(ui::Rect(12, 4, 100, 22));
    time->setTag(100);
    time->setFont(ui::Font::system(14));
    time->setTextColor(ui::Color::gray(0.3));
    auto value = std::make_shared<ui::Label>(ui::Rect(116, 4, kW - 140, 22));
    value->setTag(101);
    value->setFont(ui::Font::system(14));
    value->setAlignment(ui::TextAlignment::Right);
    cell->contentView()->addSubview(time);
    cell->contentView()->addSubview(value);
    return cell;
}

}  // namespace

void KSDRTourDetailStatViewController::loadView() {
    // The page fills the detail's scroll view; its frame is set by the pager.
    const double h = ui::Screen::kHeight - 105;
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, kW, h));
    v->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    curItemBtn = std::make_shared<ui::Button>(ui::Rect(8, 4, kW - 16, 32));
    curItemBtn->setBackgroundColor(ui::Color::rgb255(75, 193, 210));
    curItemBtn->setTitleColor(ui::Color::white());
    v->addSubview(curItemBtn);
    // The stage starts at 40 and is h - 44 high, which leaves a margin of 4 at the bottom.
    stageView = std::make_shared<ui::View>(ui::Rect(8, 40, kW - 16, h - 44));
    stageView->setBackgroundColor(ui::Color::white());
    v->addSubview(stageView);
    statView = std::make_shared<KSDRTourDetailItemContinusSamplesView>(ui::Rect(4, 4, kW - 24, 190));
    stageView->addSubview(statView);
    // The graph ends at 4 + 190 = 194, so 198 leaves a gap of 4; the table takes the rest of the
    // stage's height.
    sampleTableView = std::make_shared<ui::TableView>(ui::Rect(0, 198, kW - 16, h - 44 - 198));
    sampleTableView->setRowHeight(30);
    sampleTableView->registerCell("ItemCell", makeItemCell);
    stageView->addSubview(sampleTableView);
    setView(v);
}

void KSDRTourDetailStatViewController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSDRTourDetailStatViewController>(shared_from_this());
    std::weak_ptr<KSDRTourDetailStatViewController> weak = me;
    statView->setCornerRadius(5);
    statView->setClipsToBounds(true);
    stageView->setCornerRadius(3);
    stageView->setClipsToBounds(true);
    stageView->setBorder(1, ui::Color::rgb255(75, 193, 210));
    curItemBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                              if (auto s = weak.lock()) s->changedItemBtnClick();
                          }));
    sampleTableView->setDataSource(me);
    sampleTableView->setDelegate(me);
}

void KSDRTourDetailStatViewController::updateDataToUI() {
    // The data can arrive before this page was ever shown. Asking for the view makes it load,
    // since the button, graph and table used below are created in loadView.
    if (!isViewLoaded()) view();
    auto& s = KSTourServices::shared();
    curItemBtn->setTitle(curSelItem ? curSelItem->title.value_or("") : std::string());
    // Without an item or a source for samples the result is null, which empties the table too. The
    // 4 is the same number given to the graph as its time span below; change them together.
    samples = curSelItem && s.getContinuousStatInRelTour ? s.getContinuousStatInRelTour(curSelItem->itemId, 4) : nullptr;
    statView->setSamples(samples);
    statView->setCalcTimeSpan(4);
    statView->setBeginDate(tourInfo ? tourInfo->beginTime : std::nullopt);
    statView->setEndDate(tourInfo ? tourInfo->endTime : std::nullopt);
    statView->setItemId(curSelItem ? curSelItem->itemId : 0);
    // Cleared first, so that the texts of the previous item do not outlive a switch to an item
    // that has none.
    enumValues = nullptr;
    if (curSelItem && curSelItem->valueMVK == 1 && s.getMonitorItemsInEnum)
        enumValues = s.getMonitorItemsInEnum(curSelItem->itemId);
    statView->setNeedsDisplay();
    sampleTableView->reloadData();
}

void KSDRTourDetailStatViewController::changedItemBtnClick() {
    // The parent, not this page, is handed over: pushFor makes it the delegate, and it then
    // updates its pages. If the parent is gone, lock gives null and pushFor does nothing.
    KSDRTourDetailStatItemSelViewController::pushFor(parentController.lock());
}

// The first entry whose number matches wins; null entries and entries without a value are passed
// over. No match, or no list, gives nullopt.
std::optional<std::string> KSDRTourDetailStatViewController::getValueStringByEnumValue(int v) const {
    if (!enumValues) return std::nullopt;
    for (const auto& e : *enumValues)
        if (e && e->dataValue && e->dataValue->nValue == v) return e->stringValue;
    return std::nullopt;
}

// The samples' kind decides the form. With unit "V", kind 3 and 12.5 give "12.500V", and kind 0
// and 80 give "80V"; no space is put between. Kind 1 gives the enum text without a unit, or an
// empty string for an unknown number.
std::string KSDRTourDetailStatViewController::sampleValueText(const DEZUVMonitorValueSample& s) const {
    const std::string unit = curSelItem ? curSelItem->unit.value_or("") : std::string();
    char text[64];
    switch (samples ? samples->mvk : -1) {
        case 3: std::snprintf(text, sizeof(text), "%0.3f", s.dValue); return text + unit;
        case 1: return getValueStringByEnumValue(s.nValue).value_or("");
        case 0: std::snprintf(text, sizeof(text), "%d", s.nValue); return text + unit;
        default: return {};
    }
}

int KSDRTourDetailStatViewController::numberOfRows(ui::TableView&, int) {
    return samples && samples->samples ? static_cast<int>(samples->samples->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KSDRTourDetailStatViewController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("ItemCell");
    if (!cell || !samples || !samples->samples || ip.row >= static_cast<int>(samples->samples->size())) return cell;
    const auto& sample = (*samples->samples)[static_cast<size_t>(ip.row)];
    if (!sample) return cell;
    // beginTime is divided by 1000 and rounded down before formatting: 61500 becomes 61.
    if (auto l = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(100)))
        l->setText(KSScreenParts::localDateText(std::floor(static_cast<double>(sample->beginTime) / 1000), "%H:%M:%S"));
    // Another kind leaves the label as it was, as a reused cell shows it.
    const int kind = samples->mvk;
    // These are the kinds sampleValueText can write; a new kind has to be added to both.
    if (kind == 0 || kind == 1 || kind == 3)
        if (auto l = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(101))) l->setText(sampleValueText(*sample));
    return cell;
}
