#include "ui/diagnosis/KSDiagTraceUnitEditCheckItemSelViewController.h"

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"
#include "ui/diagnosis/KSDiagTraceServices.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

bool KSDiagTraceUnitEditCheckItemSelViewController::monitorIdIncludedInItemIds(uint32_t itemId,
                                                                              const std::vector<uint32_t>& itemIds) {
    for (uint32_t id : itemIds)
        if (id == itemId) return true;
    return false;
}

void KSDiagTraceUnitEditCheckItemSelViewController::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight));
    v->setBackgroundColor(ui::Color::white());
    setView(v);
    myNaviBarView = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, 64));
    myNaviBarView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    tableView = std::make_shared<ui::TableView>(ui::Rect(0, 64, ui::Screen::kWidth, ui::Screen::kHeight - 64));
    tableView->registerCell("ItemCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("ItemCell");
        auto title = std::make_shared<ui::Label>(ui::Rect(15, 0, 241, 44));
        title->setTag(100);
        title->setNumberOfLines(0);
        cell->contentView()->addSubview(title);
        return cell;
    });
    v->addSubview(tableView);
    v->addSubview(myNaviBarView);
}

void KSDiagTraceUnitEditCheckItemSelViewController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSDiagTraceUnitEditCheckItemSelViewController>(shared_from_this());
    std::weak_ptr<KSDiagTraceUnitEditCheckItemSelViewController> weak = me;
    const KSNaviBarView::ButtonSpec back{"btn_return_common", "btn_return_pressed", me, [weak] {
                                             if (auto s = weak.lock()) s->goBack();
                                         }};
    const std::string title = StaticTools::getUILocalString("KSDiagTraceUnitEditCheckItemSelViewController_title");
    auto bar = isMultiple() ? KSNaviBarView::createWithTitle(title, back,
                                                             {"btn_finish_normal", "btn_finish_pressed", me, [weak] {
                                                                  if (auto s = weak.lock()) s->goFinish();
                                                              }})
                            : KSNaviBarView::createWithTitleLeft(title, back);
    myNaviBarView->setFrame(bar->frame());
    myNaviBarView->addSubview(bar);

    auto& services = KSDiagTraceServices::shared();
    const int cnt = services.getRawTraceMonitorItemCnt();
    for (int i = 0; i < cnt; ++i) {
        tmpMonitorItem.clear();
        if (!services.getRawTraceMonitorItemByItemIdx(&tmpMonitorItem, i)) continue;
        if (isMultiple()) {
            unRawItemIds.push_back(tmpMonitorItem.itemId);
            unRawItemSeled.push_back(monitorIdIncludedInItemIds(tmpMonitorItem.itemId, rawSeledItemIds));
        } else if (tmpMonitorItem.valueMVK != 4) {
            // A leaf compares a value; a position has none to compare.
            unRawItemIds.push_back(tmpMonitorItem.itemId);
        }
    }
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    tableView->reloadData();
}

void KSDiagTraceUnitEditCheckItemSelViewController::goBack() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void KSDiagTraceUnitEditCheckItemSelViewController::goFinish() {
    std::vector<uint32_t> chosen;
    for (size_t i = 0; i < unRawItemIds.size(); ++i)
        if (unRawItemSeled[i]) chosen.push_back(unRawItemIds[i]);
    if (auto d = delegate.lock()) d->diagTraceUnitEditCheckItemSelViewControllerSeledItems(*this, chosen);
    goBack();
}

std::string KSDiagTraceUnitEditCheckItemSelViewController::titleOf(uint32_t itemId) {
    tmpMonitorItem.clear();
    KSDiagTraceServices::shared().getRawTraceMonitorItemByItemId(&tmpMonitorItem, itemId);
    return tmpMonitorItem.title.value_or(std::string());
}

int KSDiagTraceUnitEditCheckItemSelViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(unRawItemIds.size());
}

std::shared_ptr<ui::TableViewCell> KSDiagTraceUnitEditCheckItemSelViewController::cellForRow(ui::TableView& table,
                                                                                            ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("ItemCell");
    const size_t r = static_cast<size_t>(ip.row);
    if (auto label = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(100))) {
        label->setText(titleOf(unRawItemIds[r]));
        label->setFrame(ui::Rect(15, 0, 241, heightForRow(table, ip)));
    }
    cell->setAccessory(isMultiple() && unRawItemSeled[r] ? ui::CellAccessory::Checkmark : ui::CellAccessory::None);
    return cell;
}

double KSDiagTraceUnitEditCheckItemSelViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    ui::TextStyle style;
    style.font = ui::Font::system(17);
    style.alignment = ui::TextAlignment::Left;
    style.lineBreak = ui::LineBreak::WordWrap;
    const std::string title = titleOf(unRawItemIds[static_cast<size_t>(ip.row)]);
    return ui::TextLayout::measure(title, {241, 3.4028234663852886e38}, style).height + 23;
}

void KSDiagTraceUnitEditCheckItemSelViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    const size_t r = static_cast<size_t>(ip.row);
    if (r >= unRawItemIds.size()) return;
    if (isMultiple()) {
        unRawItemSeled[r] = !unRawItemSeled[r];
        if (auto cell = table.cellForRow(ip))
            cell->setAccessory(unRawItemSeled[r] ? ui::CellAccessory::Checkmark : ui::CellAccessory::None);
        return;
    }
    if (auto d = delegate.lock()) d->diagTraceUnitEditCheckItemSelViewControllerSeledItem(*this, unRawItemIds[r]);
    goBack();
}
