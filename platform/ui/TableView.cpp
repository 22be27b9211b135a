/*
 * Shows the rows of a data source in a scroll view, keeping cells only for rows in sight.
 * computeGeometry asks the data source and delegate for titles, counts and heights and stores
 * where headers and rows lie; layoutSubviews compares that with the visible bounds, recycles the
 * cells that left and asks for the ones that came in. reloadData drops cells, headers and
 * selection and marks the geometry stale, and the next layout or query builds it again. Visible
 * cells and the selection are keyed by index path, so a change in row numbers has to renumber them
 * or drop them.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Strings.h"
#include "systemlib/system/systemapi.h"

namespace ui {

namespace {
// Marks the delete button so that updateEditControls finds it again in a cell; a cell's own views
// must not use this tag.
constexpr int kDeleteButtonTag = -0x7e1;
constexpr double kDeleteButtonWidth = 74;
constexpr double kDefaultHeaderHeight = 28;
// Rows and sections beyond these are not shown; the counts come from screen code.
constexpr int kMaxSections = 10000;
constexpr int kMaxRows = 1000000;

// Replaces a negative, infinite or NaN height, any of which would spoil the running sum of
// positions; zero is accepted.
double sane(double h, double fallback) { return std::isfinite(h) && h >= 0 ? h : fallback; }
}  // namespace

// Looks at the row's cell, so a row that is out of sight, and has no cell, answers false.
bool TableViewDelegate::rowIsChoice(TableView& table, IndexPath ip) {
    auto cell = table.cellForRow(ip);
    return cell && cell->selectionColor().has_value();
}

TableView::TableView(const Rect& frame) : ScrollView(frame) { setBackgroundColor(Color::white()); }

// The table holds the source weakly, so someone else has to keep it alive; once it is gone the
// table counts no sections.
void TableView::setDataSource(std::weak_ptr<TableViewDataSource> ds) {
    m_dataSource = std::move(ds);
    reloadData();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> d) {
    m_tableDelegate = d;
    // The scroll view part gets the same object as its own delegate, so a single call sets both.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
    reloadData();
}

void TableView::setRowHeight(double h) {
    m_rowHeight = sane(h, 44);
    reloadData();
}

void TableView::setSectionHeaderHeight(double h) {
    // Zero stands for no height set: computeGeometry then picks the default for titled sections
    // and nothing for untitled ones.
    m_headerHeight = sane(h, 0);
    reloadData();
}

void TableView::registerCell(const std::string& identifier, CellFactory factory) {
    m_factories[identifier] = std::move(factory);
}

// Takes the cell pooled last, with selection and highlight cleared before its own prepareForReuse
// runs, or has the registered factory make a new one. Null when the pool is empty and no factory
// is registered.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    auto& pool = m_pool[identifier];
    if (!pool.empty()) {
        auto cell = pool.back();
        pool.pop_back();
        cell->setSelected(false);
        cell->setHighlighted(false);
        cell->prepareForReuse();
        return cell;
    }
    auto it = m_factories.find(identifier);
    if (it == m_factories.end() || !it->second) return nullptr;
    return it->second();
}

size_t TableView::pooledCells(const std::string& identifier) const {
    auto it = m_pool.find(identifier);
    return it == m_pool.end() ? 0 : it->second.size();
}

// Runs one y through all sections, header first and then the rows. With a titled section of three
// rows at 44 and the default header, the rows lie at 28, 72 and 116 and the next section begins at
// 160. The source is asked about each row here, not just the visible ones, so heightForRow should
// be quick.
void TableView::computeGeometry() {
    m_sections.clear();
    auto ds = dataSource();
    auto del = tableDelegate();
    double y = 0;
    if (ds) {
        const int sections = std::clamp(ds->numberOfSections(*this), 0, kMaxSections);
        for (int s = 0; s < sections; ++s) {
            SectionGeometry g;
            g.title = ds->titleForHeader(*this, s);
            double hh = del ? del->heightForHeader(*this, s) : -1;
            // The delegate's height comes first, then the table's own setting, then 28 for a
            // section with a title and 0 for one without. The -1 used when there is no delegate
            // falls through to these defaults.
            if (!(std::isfinite(hh) && hh >= 0)) hh = m_headerHeight > 0 ? m_headerHeight : (g.title.empty() ? 0 : kDefaultHeaderHeight);
            g.headerY = y;
            g.headerHeight = hh;
            y += hh;
            const int rows = std::clamp(ds->numberOfRows(*this, s), 0, kMaxRows);
            g.rowY.reserve(static_cast<size_t>(rows));
            g.rowHeight.reserve(static_cast<size_t>(rows));
            for (int r = 0; r < rows; ++r) {
                double h = del ? del->heightForRow(*this, {s, r}) : -1;
                if (!(std::isfinite(h) && h >= 0)) h = m_rowHeight;
                g.rowY.push_back(y);
                g.rowHeight.push_back(h);
                y += h;
            }
            m_sections.push_back(std::move(g));
        }
    }
    // Set before the content size, so that a geometry query arising from that call would not start
    // the computation again.
    m_geometryValid = true;
    setContentSize({bounds().width(), y});
}

void TableView::ensureGeometry() {
    if (!m_geometryValid) computeGeometry();
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    // Cells are pooled under their own identifier, not the one they were dequeued with, so a
    // factory has to give its cells the name it is registered under. A cell without an identifier
    // is let go.
    if (!cell->reuseIdentifier().empty()) m_pool[cell->reuseIdentifier()].push_back(cell);
}

// Nothing is asked of the data source here; several calls in a row therefore cost a single
// computation, at the next layout or query.
void TableView::reloadData() {
    for (auto& [ip, cell] : m_visible) recycle(cell);
    m_visible.clear();
    for (auto& [s, header] : m_headers) header->removeFromSuperview();
    m_headers.clear();
    m_selected.reset();
    m_geometryValid = false;
    setNeedsLayout();
}

int TableView::numberOfSections() {
    // Counts come from the stored geometry, so they stay the old ones after the data has changed
    // until the table is told of it.
    ensureGeometry();
    return static_cast<int>(m_sections.size());
}

int TableView::numberOfRows(int section) {
    ensureGeometry();
    if (section < 0 || static_cast<size_t>(section) >= m_sections.size()) return 0;
    return static_cast<int>(m_sections[static_cast<size_t>(section)].rowY.size());
}

Rect TableView::rectForRow(IndexPath ip) {
    ensureGeometry();
    if (ip.section < 0 || static_cast<size_t>(ip.section) >= m_sections.size()) return {};
    const auto& g = m_sections[static_cast<size_t>(ip.section)];
    if (ip.row < 0 || static_cast<size_t>(ip.row) >= g.rowY.size()) return {};
    return Rect(0, g.rowY[static_cast<size_t>(ip.row)], bounds().width(), g.rowHeight[static_cast<size_t>(ip.row)]);
}

std::optional<IndexPath> TableView::indexPathForRowAt(Point p) {
    ensureGeometry();
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const auto& g = m_sections[s];
        if (g.rowY.empty()) continue;
        // Finds the first row that starts below the point; the row before it is the candidate.
        // With rows at 28, 72 and 116, y = 80 stops at 116 and so gives row 1.
        auto it = std::upper_bound(g.rowY.begin(), g.rowY.end(), p.y);
        if (it == g.rowY.begin()) continue;
        const size_t r = static_cast<size_t>(it - g.rowY.begin()) - 1;
        // A point past the candidate's end lies in a later section or below the last row, so the
        // search goes on.
        if (p.y < g.rowY[r] + g.rowHeight[r] && p.x >= 0 && p.x < bounds().width())
            return IndexPath{static_cast<int>(s), static_cast<int>(r)};
    }
    return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath ip) const {
    auto it = m_visible.find(ip);
    return it == m_visible.end() ? nullptr : it->second;
}

// A view inside a cell is accepted too, so a control can find the row it sits in. Only visible
// cells are searched.
std::optional<IndexPath> TableView::indexPathForCell(const View& cell) const {
    for (const auto& [ip, c] : m_visible)
        if (c.get() == &cell || cell.isDescendantOf(*c)) return ip;
    return std::nullopt;
}

std::vector<IndexPath> TableView::visibleIndexPaths() const {
    std::vector<IndexPath> out;
    for (const auto& [ip, c] : m_visible) out.push_back(ip);
    return out;
}

void TableView::scrollToRow(IndexPath ip, bool animated) {
    const Rect r = rectForRow(ip);
    Point p{contentOffset().x, r.y()};
    // Rows near the end cannot reach the top of the view; the offset stops where the content ends.
    p.y = std::clamp(p.y, 0.0, maxOffset().y);
    setContentOffset(p, animated);
}

// Works in four steps whose order matters: list the rows and headers in sight, recycle what left,
// fill in missing cells, then do the same for headers. The origin of bounds is the scroll offset,
// so bounds can be compared directly with the stored positions.
void TableView::layoutSubviews() {
    ensureGeometry();
    if (contentSize().width != bounds().width()) setContentSize({bounds().width(), contentSize().height});
    auto ds = dataSource();
    auto del = tableDelegate();
    const Rect visible = bounds();
    const double w = bounds().width();
    std::vector<IndexPath> wanted;
    std::vector<int> wantedHeaders;
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const auto& g = m_sections[s];
        if (g.headerHeight > 0 && Rect(0, g.headerY, w, g.headerHeight).intersects(visible))
            wantedHeaders.push_back(static_cast<int>(s));
        if (g.rowY.empty()) continue;
        // First row that ends below the top of the visible part.
        auto first = std::upper_bound(g.rowY.begin(), g.rowY.end(), visible.minY());
        // Steps back one row, because the row crossing the top edge starts above it. With rows at
        // 0, 44 and 88 and the top at 50, the search stops at 88 and r becomes 1, the row from 44
        // to 88.
        size_t r = first == g.rowY.begin() ? 0 : static_cast<size_t>(first - g.rowY.begin()) - 1;
        for (; r < g.rowY.size() && g.rowY[r] < visible.maxY(); ++r) {
            // Leaves out a row that only touches the top edge and rows without height, which would
            // need a cell for nothing.
            if (g.rowY[r] + g.rowHeight[r] <= visible.minY() || g.rowHeight[r] <= 0) continue;
            // Rows are added in ascending order of section and row, which the binary_search below
            // depends on.
            wanted.push_back({static_cast<int>(s), static_cast<int>(r)});
        }
    }
    // Cells that left the visible part go back to the pool first, so the
    // data source can have them again for the rows that came in.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            recycle(it->second);
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (const IndexPath& ip : wanted) {
        const Rect frame = rectForRow(ip);
        auto it = m_visible.find(ip);
        if (it != m_visible.end()) {
            // A cell already shown only gets its frame; its content is not asked for again, so
            // changed data needs a reload to appear.
            it->second->setFrame(frame);
            continue;
        }
        std::shared_ptr<TableViewCell> cell = ds ? ds->cellForRow(*this, ip) : nullptr;
        if (!cell) {
            SysLog("table: no cell for row %d of section %d\n", ip.row, ip.section);
            // An empty cell takes the row's place, so the source is not asked again at each layout
            // while the row stays in sight.
            cell = std::make_shared<TableViewCell>();
        }
        cell->setFrame(frame);
        // Selection is kept by index path, so a selected row that scrolled away is marked again on
        // return. It is set before willDisplayCell, which lets the delegate change the look last.
        cell->setSelected(m_selected && *m_selected == ip);
        if (del) del->willDisplayCell(*this, *cell, ip);
        // Index 0 puts the cell behind the other subviews, so the headers stay in front of the
        // rows.
        insertSubview(cell, 0);
        updateEditControls(*cell, ip);
        m_visible[ip] = cell;
    }
    for (auto it = m_headers.begin(); it != m_headers.end();) {
        if (std::find(wantedHeaders.begin(), wantedHeaders.end(), it->first) == wantedHeaders.end()) {
            it->second->removeFromSuperview();
            it = m_headers.erase(it);
        } else {
            ++it;
        }
    }
    for (int s : wantedHeaders) {
        const auto& g = m_sections[static_cast<size_t>(s)];
        const Rect frame(0, g.headerY, w, g.headerHeight);
        // A reference to the map's slot: assigning to it below stores the header, and an empty
        // slot means the section has none yet.
        auto& header = m_headers[s];
        if (!header) {
            header = del ? del->viewForHeader(*this, s) : nullptr;
            if (!header) {
                auto view = std::make_shared<View>();
                view->setBackgroundColor(Color::gray(0.94));
                auto label = std::make_shared<Label>(Rect(15, 0, w - 30, g.headerHeight), g.title);
                label->setFont(Font::system(14));
                label->setTextColor(Color::gray(0.45));
                view->addSubview(label);
                header = view;
            }
            addSubview(header);
        }
        header->setFrame(frame);
    }
}

// Brings one cell in line with the editing state, whatever it carried before: a pooled cell may
// come back with a delete button from its earlier row. The cell needs its final frame first, since
// the button is placed from its bounds.
void TableView::updateEditControls(TableViewCell& cell, IndexPath ip) {
    auto old = cell.viewWithTag(kDeleteButtonTag);
    auto ds = dataSource();
    const bool editable = m_editing && ds && ds->canEditRow(*this, ip);
    if (!editable) {
        if (old) old->removeFromSuperview();
        cell.setEditControlWidth(0);
        return;
    }
    cell.setEditControlWidth(kDeleteButtonWidth);
    if (old) {
        old->setFrame(Rect(cell.bounds().width() - kDeleteButtonWidth, 0, kDeleteButtonWidth, cell.bounds().height()));
        return;
    }
    auto button = std::make_shared<Button>(
        Rect(cell.bounds().width() - kDeleteButtonWidth, 0, kDeleteButtonWidth, cell.bounds().height()));
    button->setTag(kDeleteButtonTag);
    button->setBackgroundColor(Color::rgb255(255, 59, 48));
    button->setTitle(Strings::shared().text("Delete"));
    button->setTitleColor(Color::white());
    // shared_from_this needs the table to be owned by a shared_ptr. The action holds weak
    // pointers, because a strong one to the cell, kept by a button inside that cell, would keep
    // both alive for good.
    std::weak_ptr<TableView> weakTable = std::static_pointer_cast<TableView>(shared_from_this());
    std::weak_ptr<View> weakCell = cell.shared_from_this();
    button->addAction(ControlEvent::TouchUpInside, Action(weakTable, [weakTable, weakCell] {
                          auto table = weakTable.lock();
                          auto c = weakCell.lock();
                          if (!table || !c) return;
                          // The row is looked up at the press, not when the button is made,
                          // because deletions above may have moved the cell to another row.
                          auto where = table->indexPathForCell(*c);
                          auto source = table->dataSource();
                          if (where && source) source->commitDelete(*table, *where);
                      }));
    cell.addSubview(button);
}

void TableView::setEditing(bool on) {
    if (on == m_editing) return;
    m_editing = on;
    // Rows out of sight need nothing here; layoutSubviews sets their controls when they get a
    // cell.
    for (auto& [ip, cell] : m_visible) updateEditControls(*cell, ip);
}

// The paths use the numbering before the deletion, while the data source must already have dropped
// the rows. If the two do not add up the table reloads; otherwise it keeps the remaining cells and
// renumbers them.
void TableView::deleteRows(const std::vector<IndexPath>& rows, bool) {
    ensureGeometry();
    auto ds = dataSource();
    std::vector<IndexPath> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    // A path given twice would be counted twice in the check and in the shifts below.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    bool consistent = ds != nullptr && ds->numberOfSections(*this) == static_cast<int>(m_sections.size());
    for (size_t s = 0; consistent && s < m_sections.size(); ++s) {
        int removed = 0;
        for (const auto& ip : sorted) {
            if (ip.section != static_cast<int>(s)) continue;
            if (ip.row < 0 || static_cast<size_t>(ip.row) >= m_sections[s].rowY.size()) consistent = false;
            ++removed;
        }
        // A section that had five rows and loses two has to report three now.
        if (ds->numberOfRows(*this, static_cast<int>(s)) != static_cast<int>(m_sections[s].rowY.size()) - removed)
            consistent = false;
    }
    if (!consistent) {
        SysLog("table: rows deleted that the data source does not agree with; reloading\n");
        reloadData();
        return;
    }
    // Cells of the deleted rows go; the others move up to their new rows.
    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    for (auto& [ip, cell] : m_visible) {
        if (std::binary_search(sorted.begin(), sorted.end(), ip)) {
            recycle(cell);
            continue;
        }
        // The shift is the number of deleted rows above this one in its section: with rows 1 and 3
        // deleted, row 4 becomes row 2 and row 0 stays.
        int shift = 0;
        for (const auto& d : sorted)
            if (d.section == ip.section && d.row < ip.row) ++shift;
        moved[{ip.section, ip.row - shift}] = cell;
    }
    m_visible.swap(moved);
    // The selection follows its row by the same shift, or is cleared when that row was deleted.
    if (m_selected) {
        if (std::binary_search(sorted.begin(), sorted.end(), *m_selected)) {
            m_selected.reset();
        } else {
            int shift = 0;
            for (const auto& d : sorted)
                if (d.section == m_selected->section && d.row < m_selected->row) ++shift;
            m_selected->row -= shift;
        }
    }
    // Runs after the renumbering, so a delegate that asks for a cell while giving heights finds it
    // under its new path.
    computeGeometry();
    // The content is shorter now, and the old offset may lie beyond its end.
    const Point c{contentOffset().x, std::clamp(contentOffset().y, 0.0, maxOffset().y)};
    setContentOffset(c);
    // Whether a row can be edited is asked by index path, and the paths have changed.
    for (auto& [ip, cell] : m_visible) updateEditControls(*cell, ip);
    setNeedsLayout();
}

// Only the number of new rows per section is compared with the data source, not their positions. A
// mismatch is logged, but the table reloads in both cases.
void TableView::insertRows(const std::vector<IndexPath>& rows, bool) {
    ensureGeometry();
    auto ds = dataSource();
    bool consistent = ds != nullptr;
    for (size_t s = 0; consistent && s < m_sections.size(); ++s) {
        int added = 0;
        for (const auto& ip : rows)
            if (ip.section == static_cast<int>(s)) ++added;
        if (ds->numberOfRows(*this, static_cast<int>(s)) != static_cast<int>(m_sections[s].rowY.size()) + added)
            consistent = false;
    }
    if (!consistent) SysLog("table: rows inserted that the data source does not agree with; reloading\n");
    // Rows after the insertion show other data now: ask for every visible cell again.
    const Point offset = contentOffset();
    // This clears the selection as well. The geometry is computed right after it, so that the old
    // offset is clamped against the new height.
    reloadData();
    computeGeometry();
    setContentOffset({offset.x, std::clamp(offset.y, 0.0, maxOffset().y)});
}

void TableView::selectRow(IndexPath ip) {
    if (m_selected)
        if (auto old = cellForRow(*m_selected)) old->setSelected(false);
    // The row may be out of sight; its cell is then marked when layoutSubviews brings it in. The
    // delegate is not told here, only in chooseRow.
    m_selected = ip;
    if (auto cell = cellForRow(ip)) cell->setSelected(true);
}

void TableView::deselectRow(IndexPath ip) {
    if (auto cell = cellForRow(ip)) cell->setSelected(false);
    if (m_selected && *m_selected == ip) m_selected.reset();
}

void TableView::tapped(Point p, int) {
    if (auto ip = indexPathForRowAt(p)) chooseRow(*ip);
}

void TableView::chooseRow(IndexPath ip) {
    // The delegate may drop the table while handling the choice; this reference keeps it alive
    // until the call returns.
    auto self = weak_from_this().lock();
    // Selected before the delegate is told, so that didSelectRow can deselect the row again at
    // once.
    selectRow(ip);
    if (auto del = tableDelegate()) del->didSelectRow(*this, ip);
}

}  // namespace ui
