#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {

class TableView;

// Not retained by the table.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRows(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath ip) = 0;
    virtual std::string titleForHeader(TableView&, int /*section*/) { return {}; }
    virtual bool canEditRow(TableView&, IndexPath) { return false; }
    // The user asked to delete the row: the source drops its datum, then calls deleteRows.
    virtual void commitDelete(TableView&, IndexPath) {}
};

// Not retained by the table.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // A negative answer takes the table's rowHeight / sectionHeaderHeight.
    virtual double heightForRow(TableView&, IndexPath) { return -1; }
    virtual double heightForHeader(TableView&, int /*section*/) { return -1; }
    virtual std::shared_ptr<View> viewForHeader(TableView&, int /*section*/) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, IndexPath) {}
    virtual void didSelectRow(TableView&, IndexPath) {}
    // Whether a tap on the row chooses it, so that Tab stops at it and
    // Return or Space choose it too: by default a row that shows its choice
    // in a selection colour; a list whose rows are ticked without one says so.
    virtual bool rowIsChoice(TableView& table, IndexPath ip);
};

// A table that makes cells for the visible rows only and hands cells that
// scroll out back by their reuse identifier.
class TableView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<TableViewCell>()>;

    explicit TableView(const Rect& frame = {});

    void setDataSource(std::weak_ptr<TableViewDataSource> ds);
    void setDelegate(std::weak_ptr<TableViewDelegate> d);
    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return m_tableDelegate.lock(); }

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double h);
    // 0: headers show only for sections with a title, 28 points high.
    double sectionHeaderHeight() const { return m_headerHeight; }
    void setSectionHeaderHeight(double h);

    // Prototype cells: dequeue answers a pooled cell of the identifier, or a
    // new one from the registered factory, or nullptr.
    void registerCell(const std::string& identifier, CellFactory factory);
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    size_t pooledCells(const std::string& identifier) const;

    void reloadData();
    // The data source has already dropped / added the rows. When its counts
    // do not agree with the change, the table reloads everything instead.
    void deleteRows(const std::vector<IndexPath>& rows, bool animated = false);
    void insertRows(const std::vector<IndexPath>& rows, bool animated = false);

    int numberOfSections();
    int numberOfRows(int section);
    std::shared_ptr<TableViewCell> cellForRow(IndexPath ip) const;
    std::optional<IndexPath> indexPathForCell(const View& cell) const;
    std::optional<IndexPath> indexPathForRowAt(Point p);
    std::vector<IndexPath> visibleIndexPaths() const;
    Rect rectForRow(IndexPath ip);
    void scrollToRow(IndexPath ip, bool animated = false);

    // The row is chosen as a tap on it chooses it: selected, and the delegate told.
    void chooseRow(IndexPath ip);
    void selectRow(IndexPath ip);
    void deselectRow(IndexPath ip);
    std::optional<IndexPath> selectedRow() const { return m_selected; }

    bool editing() const { return m_editing; }
    void setEditing(bool on);

    void layoutSubviews() override;

protected:
    void tapped(Point p, int tapCount) override;

private:
    struct SectionGeometry {
        double headerY = 0;
        double headerHeight = 0;
        std::string title;
        std::vector<double> rowY;
        std::vector<double> rowHeight;
    };
    void computeGeometry();
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    void updateEditControls(TableViewCell& cell, IndexPath ip);
    void ensureGeometry();

    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_tableDelegate;
    double m_rowHeight = 44;
    double m_headerHeight = 0;
    std::vector<SectionGeometry> m_sections;
    bool m_geometryValid = false;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> m_visible;
    std::map<int, std::shared_ptr<View>> m_headers;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> m_pool;
    std::map<std::string, CellFactory> m_factories;
    std::optional<IndexPath> m_selected;
    bool m_editing = false;
};

}  // namespace ui
