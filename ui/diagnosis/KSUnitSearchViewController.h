#pragma once

#include <memory>
#include <string>

#include "client/facade/DEZUVSearchDelegate.h"
#include "platform/mainloop/BackgroundQueue.h"
#include "platform/ui/PullToRefreshTable.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ViewController.h"
#include "ui/diagnosis/KSUnitSearchDataSource.h"
#include "ui/diagnosis/KSUnitSearchViewControllerDelegate.h"
#include "ui/shell/KSEmptyListNote.h"

// The store of shared units of one kind (0 meter boards, 1 skins,
// 2 diagnosis units, any other warning units), searched in pages of 20 in
// three sort orders. A tapped row opens the store detail; leaving tells the
// delegate when the current vehicle's count of units changed. Result
// pictures are scaled on a worker thread.
class KSUnitSearchViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public DEZUVSearchDelegate {
public:
    static constexpr int kPageSize = 20;
    static constexpr double kPicRowHeight = 128;

    KSUnitSearchViewController();
    ~KSUnitSearchViewController() override;

    int searchKind = 0;
    std::weak_ptr<KSUnitSearchViewControllerDelegate> delegate;
    std::shared_ptr<KSUnitSearchDataSource> unitSearchDataSource;
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::SegmentedControl> searchKindSegmentedCtrl;
    std::shared_ptr<ui::PullToRefreshTable> searchUnitsTable;
    // Over the list when the store's answer holds nothing.
    std::shared_ptr<KSEmptyListNote> emptyNote;
    int oldUnitCount = 0;
    bool isSearching = false;

    void setSearchKind(int kind) { searchKind = kind; }

    void loadView() override;
    void viewDidLoad() override;
    // Back from an item's page: the rows say again which items are in use,
    // one just downloaded among them.
    void viewWillAppear(bool animated) override;
    void goBack();
    void goShare();
    void onBeginSearch();
    void onLoadMore();

    // Sort kind of a segment and back: 0 -> 3, 1 -> 2, 2 -> 1, else 3.
    static int sortKindOfSegment(int segment);
    // The segment of a sort kind; -1 for a kind without one.
    static int segmentOfSortKind(int sortKind);
    int getSortKindBySegmentCtrl() const;
    void setSortKindToSegmentCtrl(int sortKind);
    // The wall time of the shown result; nothing when none.
    const DEZUVDate& lastRefreshDate() const { return m_lastRefresh; }

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

    void onFinished(int result) override;
    void onPicUpdate(int index, bool wholeFinished) override;

    // Waits until every picture asked for is scaled (their cells are filled
    // on the main loop afterwards). For tests.
    void waitPicturesScaled();

private:
    void endSearch();
    void setLastRefresh(const DEZUVDate& date);
    void loadPicture(ui::TableViewCell& cell, int row);

    DEZUVDate m_lastRefresh;
    bool m_showingRefresh = false;
    std::unique_ptr<ui::BackgroundQueue> m_pictureQueue;
};
