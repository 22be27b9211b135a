/*
 * Shows the current vehicle's units as table rows and opens the report list of the one that is
 * tapped. No unit is stored here: counts and rows are asked from the services on every call, and
 * KSMgrDiagUnitViewController::readUnit decides what a row stands for, so both pages split their
 * rows the same way. loadView has to run before viewDidLoad, which wires and fills the table made
 * there.
 */
#include "ui/diagnosis/KSMgrDiagReportViewController.h"

#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "ui/diagnosis/KSDiagFillingView.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagUnitReportsViewController.h"
#include "ui/diagnosis/KSMgrDiagUnitViewController.h"
#include "ui/shell/StaticTools.h"

namespace {
using RowKind = KSMgrDiagUnitViewController::RowKind;
}  // namespace

void KSMgrDiagReportViewController::loadView() {
    auto v = std::make_shared<KSDiagFillingView>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight - 110));
    v->setBackgroundColor(ui::Color::white());
    setView(v);
    myTableView = std::make_shared<ui::TableView>(v->bounds());
    KSDiagRegisterHeaderCell(*myTableView, "SectionModeCell", StaticTools::getUILocalString("KSDiagSectionModeUnits"),
                             false);
    KSDiagRegisterHeaderCell(*myTableView, "SectionTraceCell",
                             StaticTools::getUILocalString("KSDiagSectionTraceUnits"), false);
    KSDiagRegisterUnitCell(*myTableView, "UnitCell", false);
    v->addSubview(myTableView);
}

void KSMgrDiagReportViewController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSMgrDiagReportViewController>(shared_from_this());
    myTableView->setDataSource(me);
    myTableView->setDelegate(me);
    myTableView->reloadData();
}

int KSMgrDiagReportViewController::numberOfRows(ui::TableView&, int) {
    // The two extra rows are the headings, which remain when the vehicle has no units. With 3
    // units the table has 5 rows.
    return KSDiagServices::shared().getUnitCntInVehicle(KSDiagServices::shared().curSelVehicle()) + 2;
}

std::shared_ptr<ui::TableViewCell> KSMgrDiagReportViewController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    RowKind kind;
    DEZUVDiagUnitIdxInfo info;
    // readUnit sets kind for every row, so the headings can be told apart below although it
    // returns false for them.
    const bool read = KSMgrDiagUnitViewController::readUnit(ip.row, &kind, &info);
    if (kind == RowKind::ModeHeader) return table.dequeueReusableCell("SectionModeCell");
    if (kind == RowKind::TraceHeader) return table.dequeueReusableCell("SectionTraceCell");
    // A unit that went between the count and the read shows as an empty row.
    auto cell = table.dequeueReusableCell("UnitCell");
    const char* noTitle = kind == RowKind::TraceUnit ? "KSDiagNoTitleTraceUnit" : "KSDiagNoTitleUnitReport";
    KSDiagSetCellText(*cell, 100, read ? KSDiagUnitTitle(info.title, noTitle) : std::string());
    return cell;
}

double KSMgrDiagReportViewController::heightForRow(ui::TableView&, ui::IndexPath) { return KSDiagCellHeight("UnitCell"); }

void KSMgrDiagReportViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    RowKind kind;
    DEZUVDiagUnitIdxInfo info;
    // False stands for a heading as well as for a unit that cannot be read, so a tap on either
    // only clears the selection.
    if (!KSMgrDiagUnitViewController::readUnit(ip.row, &kind, &info)) return;
    auto list = ui::Scenes::shared().instantiateAs<KSDiagUnitReportsViewController>("mgr_diag",
                                                                                    "KSDiagUnitReportsViewController");
    auto nav = navigationController();
    if (!list || !nav) return;
    // Both ids are set before the push, so the list knows its vehicle and unit by the time it is
    // shown.
    list->vehicleUuid = KSDiagServices::shared().curSelVehicle();
    list->unitUuid = info.uuid;
    nav->pushViewController(list, true);
}
