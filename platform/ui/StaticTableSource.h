#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"

namespace ui {

// The rows of a static table (forms): cells made once, owned here, shown in
// order. The controller that owns this source hands it to its table, which
// does not keep it.
class StaticTableSource : public TableViewDataSource, public TableViewDelegate {
public:
    struct Row {
        std::shared_ptr<TableViewCell> cell;
        double height = -1;  // negative: the table's row height
    };
    struct Section {
        std::string title;
        std::vector<Row> rows;
    };

    std::vector<Section> sections;
    // Runs when a row is tapped.
    std::function<void(IndexPath)> onSelect;

    int numberOfSections(TableView&) override { return static_cast<int>(sections.size()); }
    int numberOfRows(TableView&, int section) override;
    std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath ip) override;
    std::string titleForHeader(TableView&, int section) override;
    double heightForRow(TableView&, IndexPath ip) override;
    void didSelectRow(TableView&, IndexPath ip) override {
        if (onSelect) onSelect(ip);
    }
};

}  // namespace ui
