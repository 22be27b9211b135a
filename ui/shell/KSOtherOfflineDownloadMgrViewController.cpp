/*
 * Lists the cities the offline service has update info for and lets the user delete them. The list
 * isn't cached here: the row count, the cells, the id lookup and the deletion ask getAllUpdateInfo
 * afresh, and a row is simply an index into that result. The page, held weakly, supplies the
 * service and fills the status parts of a cell; without it the table is empty.
 */
#include "ui/shell/KSOtherOfflineDownloadMgrViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "ui/shell/KSOtherOfflineMapController.h"

namespace {
template <class T>
std::shared_ptr<T> part(ui::TableViewCell& cell, int tag)
{
    return std::dynamic_pointer_cast<T>(cell.contentView()->viewWithTag(tag));
}
}  // namespace

void KSOtherOfflineDownloadMgrViewController::loadView()
{
    myTableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight - 108));
    myTableView->setRowHeight(44);
    // The status label gets tag 102 and the button 103, the reverse of the city list;
    // updateTableCell below has to look them up the same way.
    myTableView->registerCell("CityCell", [] { return KSOtherOfflineMapController::makeCityCell(102, 103); });
    auto self = std::static_pointer_cast<KSOtherOfflineDownloadMgrViewController>(shared_from_this());
    myTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    myTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    setView(myTableView);
}

int KSOtherOfflineDownloadMgrViewController::numberOfRows(ui::TableView&, int)
{
    auto page = offlineMapController.lock();
    return page && page->offlineMap ? static_cast<int>(page->offlineMap->getAllUpdateInfo().size()) : 0;
}

int KSOtherOfflineDownloadMgrViewController::getSearchRecordIdxByCityId(int cityId) const
{
    auto page = offlineMapController.lock();
    if (!page || !page->offlineMap) return -1;
    const auto all = page->offlineMap->getAllUpdateInfo();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].cityID == cityId) return static_cast<int>(i);
    }
    return -1;
}

void KSOtherOfflineDownloadMgrViewController::updateTableCell(ui::TableViewCell& cell,
                                                              const CMapOfflineUpdateElement& element)
{
    auto page = offlineMapController.lock();
    if (auto name = part<ui::Label>(cell, 100)) name->setText(element.cityName);
    const CMapOfflineCity* record = page ? page->getSearchRecordAtCityId(element.cityID) : nullptr;
    // The catalogue's size is preferred; element.size stands in when the city isn't found there.
    if (auto size = part<ui::Label>(cell, 101))
        size->setText(KSOtherOfflineMapController::getDataSizeString(record ? record->size : element.size));
    if (page)
        page->fillCityStatus({part<ui::Label>(cell, 102), part<ui::ProgressView>(cell, 104), part<ui::Button>(cell, 103)},
                             element.cityID, element);
}

std::shared_ptr<ui::TableViewCell> KSOtherOfflineDownloadMgrViewController::cellForRow(ui::TableView& table,
                                                                                       ui::IndexPath ip)
{
    auto cell = table.dequeueReusableCell("CityCell");
    auto page = offlineMapController.lock();
    if (!page || !page->offlineMap) return cell;
    const auto all = page->offlineMap->getAllUpdateInfo();
    // The service's list may have shrunk since the table counted its rows, so the index is
    // checked; a row outside it leaves the cell as dequeued.
    if (ip.row >= 0 && ip.row < static_cast<int>(all.size())) updateTableCell(*cell, all[static_cast<size_t>(ip.row)]);
    return cell;
}

void KSOtherOfflineDownloadMgrViewController::commitDelete(ui::TableView& table, ui::IndexPath ip)
{
    auto page = offlineMapController.lock();
    if (!page || !page->offlineMap) return;
    const auto all = page->offlineMap->getAllUpdateInfo();
    if (ip.row < 0 || ip.row >= static_cast<int>(all.size())) return;
    const int cityId = all[static_cast<size_t>(ip.row)].cityID;
    // The service goes first because numberOfRows reads from it, so the count can already have
    // dropped when the table takes the row out.
    page->offlineMap->remove(cityId);
    table.deleteRows({ip}, true);
    // Refreshes only the city list; this table has already dropped the row.
    page->onRemoveCityId(cityId);
}

void KSOtherOfflineDownloadMgrViewController::onGetOfflineMapState(int type, int value)
{
    if (type != kMapOfflineEventProgress) return;
    const int row = getSearchRecordIdxByCityId(value);
    if (row < 0) return;
    auto cell = myTableView->cellForRow({0, row});
    auto page = offlineMapController.lock();
    if (!cell || !page) return;
    // A row of 0 or more means that getSearchRecordIdxByCityId found a service, so offlineMap
    // isn't tested again.
    if (auto element = page->offlineMap->getUpdateInfo(value)) updateTableCell(*cell, *element);
}

// Ignores the id and reloads everything, as a city whose download has just begun may not have a
// row yet.
void KSOtherOfflineDownloadMgrViewController::updateCellByCityId(int) { myTableView->reloadData(); }
