/*
 * Acts as data source and delegate of its own table and answers calls from the offline page. The
 * page hands itself over through setOfflineMapController, which loads the data; after that,
 * onGetOfflineMapState and updateCellByCityId keep the cells current.
 */
#pragma once
// Every city of the offline-map catalogue, grouped under provinces that the
// user expands and collapses.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/map/MapOfflineDefs.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"

class KSOtherOfflineMapController;

class KSOtherOfflineCityListViewController : public ui::ViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate {
public:
    // Weak, since the page adds this controller as its child and a strong link back could keep
    // both alive.
    std::weak_ptr<KSOtherOfflineMapController> offlineMapController;
    std::shared_ptr<ui::TableView> tableView;
    std::vector<CMapOfflineCity> cityDataList;
    // Keyed by a province's cityID; true means expanded. setOfflineMapController resets the flags
    // to false.
    std::map<int, bool> provinceExtendFlagDic;

    void loadView() override;
    void setOfflineMapController(const std::shared_ptr<KSOtherOfflineMapController>& page);

    // The pointer refers into cityDataList and is valid until that list is replaced.
    const CMapOfflineCity* getSearchRecordAtIdx(int row) const;
    int getSearchRecordIdxByCityId(int cityId) const;
    const CMapOfflineCity* getSearchRecordAtCityId(int cityId) const;
    void updateCellByCityId(int cityId);
    void updateTableCell(ui::TableViewCell& cell, const CMapOfflineCity& record);
    void updateTableCell(ui::TableViewCell& cell, const CMapOfflineUpdateElement& element, const CMapOfflineCity& record);
    void onGetOfflineMapState(int type, int value);

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

private:
    bool expanded(int provinceId) const;
    void refill(ui::TableViewCell& cell, const CMapOfflineCity& record);
};
