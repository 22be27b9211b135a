/*
 * Answers the table straight from the public sections vector, checking each index first, so a
 * stale or wrong index path gets an empty answer instead of reading past the end of a vector.
 */
#include "platform/ui/StaticTableSource.h"

namespace ui {

int StaticTableSource::numberOfRows(TableView&, int section) {
    if (section < 0 || static_cast<size_t>(section) >= sections.size()) return 0;
    return static_cast<int>(sections[static_cast<size_t>(section)].rows.size());
}

std::shared_ptr<TableViewCell> StaticTableSource::cellForRow(TableView&, IndexPath ip) {
    if (ip.section < 0 || static_cast<size_t>(ip.section) >= sections.size()) return nullptr;
    const auto& rows = sections[static_cast<size_t>(ip.section)].rows;
    if (ip.row < 0 || static_cast<size_t>(ip.row) >= rows.size()) return nullptr;
    return rows[static_cast<size_t>(ip.row)].cell;
}

std::string StaticTableSource::titleForHeader(TableView&, int section) {
    if (section < 0 || static_cast<size_t>(section) >= sections.size()) return {};
    return sections[static_cast<size_t>(section)].title;
}

// A negative answer leaves the height to the table's own row height, and that is the result both
// for a bad index and for a Row whose height was left at -1.
double StaticTableSource::heightForRow(TableView&, IndexPath ip) {
    if (ip.section < 0 || static_cast<size_t>(ip.section) >= sections.size()) return -1;
    const auto& rows = sections[static_cast<size_t>(ip.section)].rows;
    if (ip.row < 0 || static_cast<size_t>(ip.row) >= rows.size()) return -1;
    return rows[static_cast<size_t>(ip.row)].height;
}

}  // namespace ui
