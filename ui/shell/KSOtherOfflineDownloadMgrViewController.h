/*
 * Acts as data source and delegate of a table over the service's update list, reached through the
 * weak link to the page. The page sets offlineMapController before it asks for the view, because
 * without that link the table has no rows.
 */
#pragma once
// The cities with map data or a download under way; a row deleted in the
// table's editing mode removes the city's data.
#include <memory>

#include "platform/map/MapOfflineDefs.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"

class KSOtherOfflineMapController;

class KSOtherOfflineDownloadMgrViewController : public ui::ViewController,
                                                public ui::TableViewDataSource,
                                                public ui::TableViewDelegate {
public:
    std::weak_ptr<KSOtherOfflineMapController> offlineMapController;
    std::shared_ptr<ui::TableView> myTableView;

    void loadView() override;
    // Row of the city in the service's current list, or -1 if it isn't there or the page is gone.
    int getSearchRecordIdxByCityId(int cityId) const;
    void updateTableCell(ui::TableViewCell& cell, const CMapOfflineUpdateElement& element);
    void updateCellByCityId(int cityId);
    void onGetOfflineMapState(int type, int value);

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    bool canEditRow(ui::TableView&, ui::IndexPath) override { return true; }
    void commitDelete(ui::TableView&, ui::IndexPath ip) override;
};
