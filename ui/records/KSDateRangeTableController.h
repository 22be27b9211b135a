#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/StaticTableSource.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The quick choices of a date-range page: static rows, each of which opens
// the next screen at once with its preset range. The parent controller (the
// tab) pushes the screen; it is not kept.
class KSDateRangeTableController : public ui::ViewController {
public:
    std::weak_ptr<ui::ViewController> parentController;
    void setParentController(const std::shared_ptr<ui::ViewController>& parent) { parentController = parent; }

    std::shared_ptr<ui::TableView> tableView() const { return m_table; }
    int rowCount() const { return static_cast<int>(rowKeys().size()); }
    void loadView() override;
    // The row's range, then the screen.
    virtual void didSelectRow(int row) = 0;

    // Gives the screen (made from its scene) the range and pushes it,
    // animated, on the parent's navigation stack. False when it cannot.
    static bool openRange(const std::shared_ptr<ui::ViewController>& parent,
                          const std::shared_ptr<ui::ViewController>& next, double beginDate, double endDate);

protected:
    virtual std::vector<std::string> rowKeys() const = 0;
    // Wall seconds since 1970, now.
    static double now();

private:
    std::shared_ptr<ui::TableView> m_table;
    std::shared_ptr<ui::StaticTableSource> m_source;
};
