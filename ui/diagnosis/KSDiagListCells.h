#pragma once

#include <memory>
#include <string>

#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

// The prototype rows of the diagnosis and warning unit lists and the texts
// they share: a unit row (title in label 100, use status in label 101), a
// group heading whose add button is tagged 100, and the two report rows.

// "UnitCell": the title in label 100 and, when asked for, a second line in 101.
void KSDiagRegisterUnitCell(ui::TableView& table, const std::string& identifier, bool withDetail);
// A group heading: its title and, when `withAddButton`, an add button tagged 100.
void KSDiagRegisterHeaderCell(ui::TableView& table, const std::string& identifier, const std::string& title,
                              bool withAddButton);
// "ReportTitleCell" (time in 100, title in 101) and "ReportNoTitleCell" (time in 100).
void KSDiagRegisterReportCells(ui::TableView& table);

// The prototype's height by its identifier (44 for one it does not know).
double KSDiagCellHeight(const std::string& identifier);

void KSDiagSetCellText(ui::TableViewCell& cell, int tag, const std::string& text);
std::string KSDiagCellText(ui::TableViewCell& cell, int tag);
std::shared_ptr<ui::Button> KSDiagCellButton(ui::TableViewCell& cell, int tag);
// Where a list's add menu opens, in `in`'s points: next to the "+" that was
// tapped while it is still shown, else the fallback (a menu opened from a
// whole table lands wherever the window has room, far from the finger).
ui::Rect KSDiagMenuAnchor(const std::weak_ptr<ui::Button>& tapped, const ui::View& in, const ui::Rect& fallback);

// The unit's title, or the text of the key when it has none.
std::string KSDiagUnitTitle(const DEZUVText& title, const char* noTitleKey);
// The key of what an untitled diagnosis unit is called in a list holding
// both kinds: "KSDiagNoTitleTraceUnit" for a recording, else `checkKey`.
const char* KSDiagNoTitleKey(const _DEZUVUuid_t& unit, const char* checkKey);
// A share message naming a diagnosis unit: the format `formatKey` with the
// unit's title, or with the text of `noTitleKey` when it has none.
std::string KSDiagUnitShareText(const char* formatKey, const _DEZUVUuid_t& unit, const char* noTitleKey);
// How many of the account's vehicles use a diagnosis (warn false) or a
// warning unit (warn true), and its text: "UnitUseStatusFormat" with the
// count, or "UnitUseNullStatus" for none.
int KSDiagUsedVehicleCount(const _DEZUVUuid_t& unit, bool warn);
std::string KSDiagUseStatusText(int vehicles);
// The vehicle's name as the side menu shows it: its plate, else "Vehicle n"
// by its place in the account's list; "" for a vehicle the account lacks.
std::string KSDiagVehicleName(const _DEZUVUuid_t& vehicle);
// A tab page's share message, naming what it lists and for which vehicle:
// the format `formatKey` with the vehicle's name, or the text of `key` when
// the account has no such vehicle.
std::string KSDiagVehicleShareText(const char* key, const char* formatKey, const _DEZUVUuid_t& vehicle);
