#pragma once

#include <memory>

#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/DEZUVTypes.h"
#include "platform/ui/PullToRefreshTable.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/shell/KSEmptyListNote.h"

class DEZUVDiagReportInfo;

// The reports the cloud keeps for one unit in one vehicle, searched in pages
// of 20 from local midnight of 1 June 2014 to now, newest first; it is
// searched afresh whenever it opens (a kept result may be older than the
// reports made since), and says so when there are none. A tap opens the mode or trace
// report. The pull and the footer answer 0.2 s later, bound to the screen,
// and the screen ends its search when it goes, so neither a deferred call
// nor a page of the facade reaches a screen that is gone.
class KSDiagUnitReportsViewController : public KSDiagPageController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public DEZUVSearchDelegate {
public:
    static constexpr int kPageSize = 20;
    static constexpr double kDeferSeconds = 0.2;

    KSDiagUnitReportsViewController();
    ~KSDiagUnitReportsViewController() override;

    _DEZUVUuid_t vehicleUuid{};
    _DEZUVUuid_t unitUuid{};
    std::shared_ptr<ui::PullToRefreshTable> reportTableView;
    std::shared_ptr<DEZUVDiagReportInfo> tmpReportInfo;
    // "No reports yet", over the list when a search found none.
    std::shared_ptr<KSEmptyListNote> emptyNote;

    void loadView() override;
    void viewDidLoad() override;
    void goBack() override;
    void goShare();

    // The search's begin: "2014-06-01" read as local midnight.
    static DEZUVDate searchBeginTime();
    bool beginSearch();
    void onBeginSearch();
    void onLoadMore();
    void endSearch();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

    void onFinished(int result) override;

private:
    bool fillReport(int row);
    void setLastRefresh(const DEZUVDate& date);
    bool m_startingRefresh = false;
    // A search this screen began and has not ended.
    bool m_searchOpen = false;
};
