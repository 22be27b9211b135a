#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/DEZUVTourSample.h"
#include "client/facade/DEZUVTypes.h"
#include "platform/ui/PullToRefreshTable.h"
#include "platform/ui/ViewController.h"
#include "ui/records/KSDRTourTableCell.h"
#include "ui/records/KSDateRangeReceiver.h"
#include "ui/records/KSTourPoi.h"
#include "ui/shell/KSEmptyListNote.h"

// The current vehicle's tours between two days, 20 at a time, grouped by the
// day they began, each with its figures and the addresses of its two ends,
// looked up one at a time. Made from "mgr_dr" by its class name; the opener
// sets the two dates before pushing it. A tap opens the tour detail. A pull
// searches anew: the listed tours stay until its first page; a refused search
// or a failed answer keeps them, closes the header on the age it told before
// and is said.
class KSDRToursSearchViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public DEZUVSearchDelegate,
                                      public KSDateRangeReceiver {
public:
    static constexpr int kPageSize = 20;
    static constexpr double kDayRowHeight = 60;
    static constexpr double kTourRowHeight = 135;

    KSDRToursSearchViewController();
    ~KSDRToursSearchViewController() override;

    // The range: local midnight of the begin's day to the last second of the
    // end's day.
    void setBeginDate(double date) override;
    void setEndDate(double date) override;
    const DEZUVDate& getBeginDate() const { return beginDate; }
    const DEZUVDate& getEndDate() const { return endDate; }
    // The vehicle whose tours are listed; without it the current vehicle
    // when the view loads.
    void setCurVehicleId(const _DEZUVUuid_t& vehicle) {
        curVehicleId = vehicle;
        vehicleGiven = true;
    }

    _DEZUVUuid_t curVehicleId{};
    bool vehicleGiven = false;
    DEZUVDate beginDate;
    DEZUVDate endDate;
    int curIdxTour = 0;
    std::vector<std::shared_ptr<KSDRTourTableCell>> tableDayCells;
    std::vector<std::shared_ptr<KSTourPoi>> poiAddresses;
    int curSearchPoiIdx = 0;
    int searchingPoiRelCnt = 0;
    bool isStartuped = false;
    std::shared_ptr<ui::View> myNaviBarView;
    std::shared_ptr<ui::PullToRefreshTable> myTabelView;
    // Over the list when it has no rows: why (nobody signed in, or no trip
    // in the range), never a blank page.
    std::shared_ptr<KSEmptyListNote> emptyNote;

    bool beginSearch();
    bool nextSearch();
    void endSearch();
    void onBeginSearch();
    void onLoadMore();
    void goBack();
    void addTourToTabelCell(const std::shared_ptr<DEZUVTourSample>& tour);
    void beginPoiSearch();
    std::shared_ptr<KSTourPoi> getTourPoiInfoByUuid(const _DEZUVUuid_t& id) const;

    // The row's place: its group and the tour's index in it (-1 for the day
    // row); nothing beyond the rows.
    struct RowPlace {
        int group = -1;
        int tour = -1;
    };
    std::optional<RowPlace> placeOfRow(int row) const;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

    void onFinished(int result) override;

private:
    // The list's vehicle records a trip now and the list's days reach today:
    // that trip is not among the searched ones until it ends.
    bool isRecordingInRange() const;
    // An address lookup answered: the lookup it answers is named by the list
    // it was asked for, the entry and the end.
    void onPoiAnswer(int generation, int entry, bool beginEnd, int error, const std::string& address);
    // Ends the facade's search; the list stays.
    void closeSearch();
    // Empties the list and drops its lookups.
    void clearList();
    void fillTourCell(ui::TableViewCell& cell, const DEZUVTourSample& tour);
    static void alertKey(const std::string& key);
    void showSignInNote();

    // Changes whenever the list is cleared or the screen is covered: an
    // answer asked for before belongs to no current lookup.
    int m_poiGeneration = 0;
    bool m_geoActive = false;
    bool m_searchOpen = false;
    bool m_showingRefresh = false;
    // The open search's first page replaces the list.
    bool m_replaceList = false;
    // When the listed result was refreshed (-1: never), as the header tells it.
    double m_refreshedAt = -1;
};
