/*
 * Builds a form's table out of fixed cells. loadView makes the source with its single section,
 * lets the subclass add rows through buildRows, adjusts the title column, and then connects the
 * source to the table. The row helpers append to that section and register what later steps work
 * on: titles in m_titles, value views in m_values, text fields in m_fields. A view left out of
 * those lists is not moved by fitTitleRoom or closed by cancelTextEditStatus.
 */
#include "ui/account/KSFormTableController.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "ui/shell/KSTextRoom.h"
#include "ui/shell/StaticTools.h"

void KSFormTableController::loadView() {
    m_table = std::make_shared<ui::TableView>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight - 64));
    m_table->setRowHeight(44);
    m_source = std::make_shared<ui::StaticTableSource>();
    // The row helpers write to sections[0] unchecked, so the section has to exist before buildRows
    // runs.
    m_source->sections.push_back({});
    std::weak_ptr<KSFormTableController> weak = std::dynamic_pointer_cast<KSFormTableController>(shared_from_this());
    // The controller owns the source through m_source; a strong pointer in this handler would keep
    // both alive for good.
    m_source->onSelect = [weak](ui::IndexPath ip) {
        if (auto self = weak.lock()) {
            if (self->m_table) self->m_table->deselectRow(ip);
            self->didSelectRow(ip.row);
        }
    };
    setView(m_table);
    buildRows();
    // Measures the titles that buildRows registered, so it has to follow it; a title added later
    // keeps the width it was made with.
    fitTitleRoom();
    m_table->setDataSource(m_source);
    m_table->setDelegate(m_source);
    m_table->reloadData();
}

void KSFormTableController::cancelTextEditStatus() {
    for (auto& f : m_fields)
        if (f) f->resignFirstResponder();
}

// The spacer counts as a row, so the rows after it reach didSelectRow with a number one higher.
void KSFormTableController::addSpacerRow(double height) {
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setSelectionColor(std::nullopt);
    cell->setShowsSeparator(false);
    cell->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    m_source->sections[0].rows.push_back({cell, height});
}

std::optional<std::string> KSFormTableController::textRoomRefusal() const {
    // Before loadView there are no rows to look through, which counts as nothing refused.
    if (!m_source) return std::nullopt;
    for (const auto& section : m_source->sections)
        for (const auto& row : section.rows)
            if (row.cell)
                if (auto refusal = KSTextRoom::refusalIn(*row.cell)) return refusal;
    return std::nullopt;
}

void KSFormTableController::addCellRow(const std::shared_ptr<ui::TableViewCell>& cell, double height) {
    m_source->sections[0].rows.push_back({cell, height});
}

std::shared_ptr<ui::TableViewCell> KSFormTableController::lastCell() const {
    if (m_source->sections[0].rows.empty()) return nullptr;
    return m_source->sections[0].rows.back().cell;
}

void KSFormTableController::setRowHeight(const std::shared_ptr<ui::TableViewCell>& cell, double height) {
    for (auto& row : m_source->sections[0].rows) {
        // An unchanged height is skipped, so reporting the same height again costs no reload.
        if (row.cell != cell || row.height == height) continue;
        row.height = height;
        if (m_table) m_table->reloadData();
    }
}

namespace {
// A gap before the value: a title that fills its room must not run into the
// value ("Last service2026-12-15").
constexpr double kTitleGap = 6;
constexpr double kTitleX = 15;
}  // namespace

void KSFormTableController::addRowTitle(ui::TableViewCell& cell, const std::string& titleKey) {
    auto title = std::make_shared<ui::Label>(ui::Rect(kTitleX, 0, kTitleWidth - kTitleX - kTitleGap, 44));
    title->setText(StaticTools::getUILocalString(titleKey));
    cell.contentView()->addSubview(title);
    m_titles.push_back(title);
}

void KSFormTableController::fitTitleRoom() {
    if (!titlesTakeTheirRoom()) return;
    double widest = 0;
    for (const auto& t : m_titles) widest = std::max(widest, std::ceil(t->sizeThatFits({1e6, 44}).width));
    // A widest title of 120 needs 15 + 120 + 6 = 141, so the values move 31 to the right; one of
    // 200 stops at 160 under the default cap. The inner max keeps the upper bound from falling
    // below the lower one, which std::clamp does not allow.
    const double room = std::clamp(kTitleX + widest + kTitleGap, kTitleWidth, std::max(kTitleWidth, maxTitleWidth()));
    const double moved = room - kTitleWidth;
    if (moved <= 0) return;
    for (const auto& t : m_titles) {
        ui::Rect f = t->frame();
        f.size.width += moved;
        t->setFrame(f);
    }
    for (const auto& v : m_values) {
        ui::Rect f = v->frame();
        f.origin.x += moved;
        // The width shrinks by the distance moved, so the right edge stays in place until the
        // width reaches zero.
        f.size.width = std::max(0.0, f.size.width - moved);
        v->setFrame(f);
    }
}

std::shared_ptr<ui::TextField> KSFormTableController::addFieldRow(const std::string& titleKey, bool secure) {
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setSelectionColor(std::nullopt);
    addRowTitle(*cell, titleKey);
    auto field = std::make_shared<ui::TextField>(ui::Rect(kTitleWidth, 7, ui::Screen::kWidth - kTitleWidth - 15, 30));
    field->setSecureTextEntry(secure);
    field->setTag(100);
    cell->contentView()->addSubview(field);
    keepBesideTitle(field);
    m_source->sections[0].rows.push_back({cell, -1});
    m_fields.push_back(field);
    return field;
}

std::shared_ptr<ui::Label> KSFormTableController::addLabelRow(const std::string& titleKey) {
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setAccessory(ui::CellAccessory::DisclosureIndicator);
    addRowTitle(*cell, titleKey);
    auto value = std::make_shared<ui::Label>(ui::Rect(kTitleWidth, 0, ui::Screen::kWidth - kTitleWidth - 35, 44));
    value->setTag(100);
    cell->contentView()->addSubview(value);
    keepBesideTitle(value);
    m_source->sections[0].rows.push_back({cell, -1});
    return value;
}

// Needs a row to be there already, since back() is undefined on an empty list.
std::shared_ptr<ui::Label> KSFormTableController::addHintToLastRow(const std::string& textKey, bool wholeRow) {
    auto& row = m_source->sections[0].rows.back();
    auto cell = row.cell;
    // A plain row stores -1 and counts as 44 here: the hint runs from 37 to 53 and the row becomes
    // 44 - 7 + 16 + 5 = 58 high.
    const double rowHeight = row.height > 0 ? row.height : 44;
    // Under the field, whose box ends 7 points above the row's plain foot;
    // or under the whole row, from its title, where long titles leave the
    // values a column too narrow for the line.
    const double x = wholeRow ? kTitleX : kTitleWidth;
    auto hint = std::make_shared<ui::Label>(ui::Rect(x, rowHeight - 7, ui::Screen::kWidth - x - 15, kHintHeight));
    hint->setText(StaticTools::getUILocalString(textKey));
    hint->setFont(ui::Font::system(12));
    hint->setTextColor(ui::Color::gray(0.45));
    cell->contentView()->addSubview(hint);
    // A hint that starts at the title must not move when the value column does.
    if (!wholeRow) keepBesideTitle(hint);
    row.height = rowHeight - 7 + kHintHeight + 5;
    return hint;
}

void KSFormTableController::addActionRow(const std::string& titleKey) {
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setAccessory(ui::CellAccessory::DisclosureIndicator);
    cell->textLabel()->setText(StaticTools::getUILocalString(titleKey));
    m_source->sections[0].rows.push_back({cell, -1});
}

void KSFormTableController::chainReturn(const std::shared_ptr<ui::TextField>& from,
                                        const std::shared_ptr<ui::TextField>& to) {
    // The handler is stored in `from`, so a strong pointer to `from` inside it would keep the
    // field alive through itself.
    std::weak_ptr<ui::TextField> wf = from, wt = to;
    from->setOnReturn(ui::Action(std::weak_ptr<ui::ViewController>(weak_from_this()), [wf, wt] {
        if (auto f = wf.lock()) f->resignFirstResponder();
        if (auto t = wt.lock()) t->becomeFirstResponder();
    }));
}

std::string KSFormTableController::local(const std::string& key) { return StaticTools::getUILocalString(key); }
