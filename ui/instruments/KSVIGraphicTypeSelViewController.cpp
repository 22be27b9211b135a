/*
 * Lets the user pick one of the graphic types that the services support for monitorItemId. The
 * rows are built once, in viewDidLoad, so monitorItemId must be set before the view loads; a later
 * change does not refresh them. A tap hands the type to the delegate and then leaves the page.
 */
#include "ui/instruments/KSVIGraphicTypeSelViewController.h"

#include "ui/instruments/KSMeterServices.h"
#include "ui/instruments/KSVICells.h"
#include "ui/shell/StaticTools.h"

void KSVIGraphicTypeSelViewController::loadView() {
    KSVIPageController::loadView();
    tableView = addListTable("TypeCell");
}

void KSVIGraphicTypeSelViewController::viewDidLoad() {
    KSVIPageController::viewDidLoad();
    installBar("KSVIGraphicTypeSelViewController_title");
    auto& services = KSMeterServices::shared();
    graphicTaypeValues.clear();
    for (int type = 1; type <= 5; ++type) {
        // Skipped types leave no gap, so a row's index does not give its type: with 2 unsupported,
        // row 1 holds type 3. Read the type from the array.
        if (!services.isSupportGraphicType(type, monitorItemId)) continue;
        KSVIGraphicType row;
        row.type = type;
        row.title = StaticTools::getVIMeterGraphicTypeString(type).value_or(std::string());
        graphicTaypeValues.push_back(row);
    }
    auto me = self<KSVIGraphicTypeSelViewController>();
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    tableView->reloadData();
}

int KSVIGraphicTypeSelViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(graphicTaypeValues.size());
}

std::shared_ptr<ui::TableViewCell> KSVIGraphicTypeSelViewController::cellForRow(ui::TableView& table,
                                                                               ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("TypeCell");
    if (cell && ip.row >= 0 && ip.row < static_cast<int>(graphicTaypeValues.size()))
        KSVISetCellText(*cell, 100, graphicTaypeValues[ip.row].title);
    return cell;
}

void KSVIGraphicTypeSelViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(graphicTaypeValues.size())) return;
    const int type = graphicTaypeValues[ip.row].type;
    // Keep the page alive while the delegate and the pop run.
    auto keep = shared_from_this();
    // The delegate is held weakly; if it is gone the choice is lost, but the page still closes.
    if (auto d = delegate.lock()) d->viGraphicTypeSelViewController(*this, type);
    leave();
}
