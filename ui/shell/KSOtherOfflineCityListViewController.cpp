/*
 * Shows a catalogue of provinces and cities as one flat table. setOfflineMapController reads the
 * list from the page's service into cityDataList and collapses the provinces; the row methods then
 * count through that list, adding a province's children only while its flag in
 * provinceExtendFlagDic is true. cellForRow and the update methods turn a row into a record and
 * let the page fill in status, progress and button. numberOfRows, getSearchRecordAtIdx and
 * getSearchRecordIdxByCityId must number the rows alike, or events would refresh the wrong cell.
 */
#include "ui/shell/KSOtherOfflineCityListViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "ui/shell/KSOtherOfflineMapController.h"

namespace {

template <class T>
std::shared_ptr<T> part(ui::TableViewCell& cell, int tag)
{
    // Gives null when the tag is missing or belongs to another kind of view, so the result is
    // tested before use.
    return std::dynamic_pointer_cast<T>(cell.contentView()->viewWithTag(tag));
}

std::shared_ptr<ui::TableViewCell> makeProvinceCell()
{
    auto cell = std::make_shared<ui::TableViewCell>("ProvinceCell");
    auto name = std::make_shared<ui::Label>(ui::Rect(15, 0, ui::Screen::kWidth - 70, 44));
    name->setTag(100);
    cell->contentView()->addSubview(name);
    // Collapsed and expanded marks.
    auto closed = std::make_shared<ui::Label>(ui::Rect(ui::Screen::kWidth - 40, 0, 25, 44));
    closed->setText("\xe2\x96\xb8");
    closed->setTag(101);
    cell->contentView()->addSubview(closed);
    auto open = std::make_shared<ui::Label>(ui::Rect(ui::Screen::kWidth - 40, 0, 25, 44));
    open->setText("\xe2\x96\xbe");
    open->setTag(102);
    cell->contentView()->addSubview(open);
    return cell;
}

}  // namespace

void KSOtherOfflineCityListViewController::loadView()
{
    tableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight - 108));
    tableView->setRowHeight(44);
    tableView->registerCell("ProvinceCell", makeProvinceCell);
    // Status label 103 and button 102: updateTableCell looks them up by these tags, while the
    // download page swaps the two numbers.
    tableView->registerCell("CityCell", [] { return KSOtherOfflineMapController::makeCityCell(103, 102); });
    auto self = std::static_pointer_cast<KSOtherOfflineCityListViewController>(shared_from_this());
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    setView(tableView);
}

void KSOtherOfflineCityListViewController::setOfflineMapController(
    const std::shared_ptr<KSOtherOfflineMapController>& page)
{
    // Makes sure loadView has created tableView, since reloadData below uses it unchecked.
    view();
    offlineMapController = page;
    // A null page or one without a service yields an empty table. The search methods hand out
    // pointers into this vector, so earlier results go stale here.
    cityDataList = page && page->offlineMap ? page->offlineMap->getOfflineCityList() : std::vector<CMapOfflineCity>{};
    provinceExtendFlagDic.clear();
    for (const auto& r : cityDataList) {
        if (r.cityType == kMapOfflineCityTypeProvince) provinceExtendFlagDic[r.cityID] = false;
    }
    tableView->reloadData();
}

bool KSOtherOfflineCityListViewController::expanded(int provinceId) const
{
    // find is used rather than operator[], which would insert an entry and can't be called on a
    // const map; an unknown id counts as collapsed.
    auto it = provinceExtendFlagDic.find(provinceId);
    return it != provinceExtendFlagDic.end() && it->second;
}

int KSOtherOfflineCityListViewController::numberOfRows(ui::TableView&, int)
{
    int n = 0;
    for (const auto& r : cityDataList) {
        ++n;
        if (r.cityType == kMapOfflineCityTypeProvince && expanded(r.cityID)) n += static_cast<int>(r.childCities.size());
    }
    return n;
}

// Counts down the visible rows until the wanted one. With an expanded province of 3 cities
// followed by a lone city, row 0 is the province, 1 to 3 are its cities and 4 is the lone city;
// collapsed, the lone city is row 1. Negative or too large rows give null.
const CMapOfflineCity* KSOtherOfflineCityListViewController::getSearchRecordAtIdx(int row) const
{
    if (row < 0) return nullptr;
    int at = 0;
    for (const auto& r : cityDataList) {
        if (at++ == row) return &r;
        if (r.cityType == kMapOfflineCityTypeProvince && expanded(r.cityID)) {
            for (const auto& c : r.childCities) {
                if (at++ == row) return &c;
            }
        }
    }
    return nullptr;
}

// Reverse of getSearchRecordAtIdx for cities: a province takes up a row but its own id isn't
// matched, and a city inside a collapsed province gives -1 because it has no row.
int KSOtherOfflineCityListViewController::getSearchRecordIdxByCityId(int cityId) const
{
    int at = 0;
    for (const auto& r : cityDataList) {
        if (r.cityType == kMapOfflineCityTypeProvince) {
            ++at;
            if (!expanded(r.cityID)) continue;
            for (const auto& c : r.childCities) {
                if (c.cityID == cityId) return at;
                ++at;
            }
        } else {
            if (r.cityID == cityId) return at;
            ++at;
        }
    }
    return -1;
}

// Searches the data rather than the rows, so it also finds provinces themselves and cities hidden
// in collapsed ones.
const CMapOfflineCity* KSOtherOfflineCityListViewController::getSearchRecordAtCityId(int cityId) const
{
    for (const auto& r : cityDataList) {
        if (r.cityID == cityId) return &r;
        if (r.cityType == kMapOfflineCityTypeProvince) {
            for (const auto& c : r.childCities) {
                if (c.cityID == cityId) return &c;
            }
        }
    }
    return nullptr;
}

void KSOtherOfflineCityListViewController::updateTableCell(ui::TableViewCell& cell, const CMapOfflineCity& record)
{
    if (auto name = part<ui::Label>(cell, 100)) name->setText(record.cityName);
    if (auto size = part<ui::Label>(cell, 101)) size->setText(KSOtherOfflineMapController::getDataSizeString(record.size));
    if (auto page = offlineMapController.lock())
        page->fillCityStatus({part<ui::Label>(cell, 103), part<ui::ProgressView>(cell, 104), part<ui::Button>(cell, 102)},
                             record.cityID, std::nullopt);
}

void KSOtherOfflineCityListViewController::updateTableCell(ui::TableViewCell& cell,
                                                           const CMapOfflineUpdateElement& element,
                                                           const CMapOfflineCity& record)
{
    if (auto name = part<ui::Label>(cell, 100)) name->setText(element.cityName);
    if (auto size = part<ui::Label>(cell, 101)) size->setText(KSOtherOfflineMapController::getDataSizeString(record.size));
    if (auto page = offlineMapController.lock())
        page->fillCityStatus({part<ui::Label>(cell, 103), part<ui::ProgressView>(cell, 104), part<ui::Button>(cell, 102)},
                             record.cityID, element);
}

// Chooses the overload by whether the service has update info for this city; without it the page
// gets std::nullopt as the element.
void KSOtherOfflineCityListViewController::refill(ui::TableViewCell& cell, const CMapOfflineCity& record)
{
    auto page = offlineMapController.lock();
    std::optional<CMapOfflineUpdateElement> element;
    if (page && page->offlineMap) element = page->offlineMap->getUpdateInfo(record.cityID);
    if (element)
        updateTableCell(cell, *element, record);
    else
        updateTableCell(cell, record);
}

std::shared_ptr<ui::TableViewCell> KSOtherOfflineCityListViewController::cellForRow(ui::TableView& table,
                                                                                    ui::IndexPath ip)
{
    const CMapOfflineCity* record = getSearchRecordAtIdx(ip.row);
    if (!record) return std::make_shared<ui::TableViewCell>();
    if (record->cityType == kMapOfflineCityTypeProvince) {
        auto cell = table.dequeueReusableCell("ProvinceCell");
        if (auto name = part<ui::Label>(*cell, 100)) name->setText(record->cityName);
        const bool open = expanded(record->cityID);
        // Both marks are set each time because a reused cell still shows the state of its former
        // province.
        if (auto v = cell->contentView()->viewWithTag(101)) v->setHidden(open);
        if (auto v = cell->contentView()->viewWithTag(102)) v->setHidden(!open);
        return cell;
    }
    auto cell = table.dequeueReusableCell("CityCell");
    refill(*cell, *record);
    return cell;
}

void KSOtherOfflineCityListViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip)
{
    table.deselectRow(ip);
    const CMapOfflineCity* record = getSearchRecordAtIdx(ip.row);
    if (!record || record->cityType != kMapOfflineCityTypeProvince) return;
    provinceExtendFlagDic[record->cityID] = !expanded(record->cityID);
    // Opening or closing changes the number of rows, so the whole table is reloaded.
    table.reloadData();
}

void KSOtherOfflineCityListViewController::onGetOfflineMapState(int type, int value)
{
    if (type != kMapOfflineEventProgress) {
        tableView->reloadData();
        return;
    }
    // For progress events value is a city id. Only that city's row is refilled; a city without a
    // row is skipped, since cellForRow reads its state from the service once it is shown.
    const int row = getSearchRecordIdxByCityId(value);
    if (row < 0) return;
    auto cell = tableView->cellForRow({0, row});
    const CMapOfflineCity* record = getSearchRecordAtIdx(row);
    if (cell && record) refill(*cell, *record);
}

// Refills the one cell if it can, and falls back to a full reload when the city has no row or the
// table gives no cell.
void KSOtherOfflineCityListViewController::updateCellByCityId(int cityId)
{
    const int row = getSearchRecordIdxByCityId(cityId);
    auto cell = row >= 0 ? tableView->cellForRow({0, row}) : nullptr;
    const CMapOfflineCity* record = row >= 0 ? getSearchRecordAtIdx(row) : nullptr;
    if (cell && record)
        refill(*cell, *record);
    else
        tableView->reloadData();
}
