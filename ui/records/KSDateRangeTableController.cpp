/*
 * Shows the quick choices as a fixed table, one row per key, and opens a screen with a date range.
 * loadView turns rowKeys into cells once, and a tap goes through the source's onSelect to
 * didSelectRow with the row's index. openRange is also the last step of the range page's analyse
 * button: it sets the dates, then pushes.
 */
#include "ui/records/KSDateRangeTableController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/records/KSDateRangeReceiver.h"
#include "ui/records/KSReportServices.h"
#include "ui/shell/StaticTools.h"

// The tour list is built beside these pages; it takes its range by its own
// setters.
#if __has_include("ui/records/KSDRToursSearchViewController.h")
#include "ui/records/KSDRToursSearchViewController.h"
#define KS_RECORDS_HAVE_TOUR_LIST 1
#endif

namespace {
constexpr double kRowHeight = 40;
}

void KSDateRangeTableController::loadView() {
    const auto keys = rowKeys();
    m_table = std::make_shared<ui::TableView>(
        ui::Rect(0, 0, ui::Screen::kWidth, kRowHeight * static_cast<double>(keys.size())));
    m_table->setRowHeight(kRowHeight);
    m_source = std::make_shared<ui::StaticTableSource>();
    m_source->sections.push_back({});
    for (const auto& key : keys) {
        auto cell = std::make_shared<ui::TableViewCell>();
        cell->textLabel()->setText(StaticTools::getUILocalString(key));
        cell->setAccessory(ui::CellAccessory::DisclosureIndicator);
        m_source->sections[0].rows.push_back({cell, -1});
    }
    std::weak_ptr<KSDateRangeTableController> weak =
        std::dynamic_pointer_cast<KSDateRangeTableController>(shared_from_this());
    // m_source belongs to this controller and holds the closure, so a strong capture would be a
    // cycle. The one section keeps the order of rowKeys, so ip.row is the key's index.
    m_source->onSelect = [weak](ui::IndexPath ip) {
        if (auto self = weak.lock()) {
            if (self->m_table) self->m_table->deselectRow(ip);
            self->didSelectRow(ip.row);
        }
    };
    setView(m_table);
    m_table->setDataSource(m_source);
    m_table->setDelegate(m_source);
    m_table->reloadData();
}

double KSDateRangeTableController::now() {
    auto& s = KSReportServices::shared();
    return s.now ? s.now() : 0;
}

// Returns false, with no date set, when there is no parent, navigation controller or next screen.
// The dates go in before the push, so the screen has its range by the time it is shown.
bool KSDateRangeTableController::openRange(const std::shared_ptr<ui::ViewController>& parent,
                                           const std::shared_ptr<ui::ViewController>& next, double beginDate,
                                           double endDate) {
    auto nav = parent ? parent->navigationController() : nullptr;
    if (!nav || !next) return false;
    if (auto receiver = std::dynamic_pointer_cast<KSDateRangeReceiver>(next)) {
        receiver->setBeginDate(beginDate);
        receiver->setEndDate(endDate);
    }
#ifdef KS_RECORDS_HAVE_TOUR_LIST
    if (auto tours = std::dynamic_pointer_cast<KSDRToursSearchViewController>(next)) {
        tours->setBeginDate(beginDate);
        tours->setEndDate(endDate);
    }
#endif
    nav->pushViewController(next, true);
    return true;
}
