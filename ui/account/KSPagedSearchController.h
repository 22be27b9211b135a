#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/DEZUVTypes.h"
#include "platform/ui/PullToRefreshTable.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class KSEmptyListNote;

// A list of what a vehicle's service provider holds, filled by a paged search
// over the time from local midnight of 2014-06-01 to the moment of the search,
// 20 a page, in a pull-to-refresh table with load-more. A stored result of an
// earlier visit shows at once; a pull searches anew, and so does a request
// the list's own form had accepted. The list shows the
// records as read when they were listed (below the facade's count then): the
// facade's count drops to 0 when a pull restarts the search and stays so
// after a failed one, and what was listed stays listed until a page arrives.
// A refused search or a failed answer ends the refreshing and is said.
class KSPagedSearchController : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public DEZUVSearchDelegate {
public:
    static constexpr int kPageSize = 20;

    _DEZUVUuid_t vehicleUuid = {};
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::PullToRefreshTable> searchTableView;
    // Where the rows would be, once a search answered with none: what the
    // list holds and how to add to it (none for a list without a note key).
    std::shared_ptr<KSEmptyListNote> emptyNote;

    ~KSPagedSearchController() override;

    // Local midnight at the start of 2014-06-01, in seconds since 1970.
    static double searchRangeBegin();
    // The date of the stored result the header's age is told from.
    const DEZUVDate& lastRefreshDate() const { return m_lastRefresh; }

    void loadView() override;
    void viewDidLoad() override;
    void goBack();
    // The table's triggers.
    void onRefresh();
    void onLoadMore();
    // Searches anew as a pull does, the header loading: for a change the
    // list's own screens made at the provider (a request it accepted).
    void searchAgain();

    void onFinished(int result) override;
    void onPicUpdate(int index, bool wholeFinished) override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath ip) override;

    // The facade's calls of one kind of search, bound to the vehicle by the
    // screen that is made. Kept as functions so the destructor can end the
    // search without calling into a half-destroyed subclass.
    struct Search {
        std::function<bool(const _DEZUVUuid_t&, const DEZUVDate&, const DEZUVDate&, DEZUVSearchDelegate*)> begin;
        std::function<bool(const _DEZUVUuid_t&)> next;
        std::function<bool(const _DEZUVUuid_t&)> end;
        std::function<int(const _DEZUVUuid_t&)> count;
        std::function<DEZUVDate(const _DEZUVUuid_t&)> lastDate;
    };

protected:
    KSPagedSearchController(std::string titleKey, std::string noResultKey, std::string cellId, double rowHeight,
                            Search search);

    // A listed record, of the kind the subclass reads.
    using Record = std::any;
    // A new cell of the reuse identifier with its tagged parts.
    virtual std::shared_ptr<ui::TableViewCell> makeCell() const = 0;
    // Record `row` (below the count) as the facade holds it now; empty when
    // it cannot be read.
    virtual Record readRecord(int row) = 0;
    // Writes a listed record (never empty) into the cell.
    virtual void fillCell(ui::TableViewCell& cell, const Record& record) = 0;
    // A listed record (never empty) was touched.
    virtual void openRecord(const Record& record) = 0;
    // The note an empty list shows, by its string-table key; set before the
    // view loads.
    void setEmptyNoteKey(std::string key) { m_emptyNoteKey = std::move(key); }
    // Views of the screen beyond the bar and the table.
    virtual void addExtraViews(ui::View& root) { (void)root; }
    // Clears what fillCell writes, for a row past the count.
    virtual void clearCell(ui::TableViewCell& cell) const;

    int recordCount() const;
    bool beginSearch();

private:
    void setLastRefresh(const DEZUVDate& date);
    void stopRefreshing();
    // Lists what the facade holds now.
    void listFromFacade();
    // The listed record of the row; null past the list or for one that could
    // not be read.
    const Record* rowRecord(int row) const;
    void alertKey(const char* key);
    // The empty note shows while nothing is listed after an answer, and not
    // while a search runs.
    void updateEmptyNote();

    std::string m_titleKey;
    std::string m_noResultKey;
    std::string m_emptyNoteKey;
    std::string m_cellId;
    double m_rowHeight;
    Search m_search;
    DEZUVDate m_lastRefresh;
    std::vector<Record> m_rows;
};
