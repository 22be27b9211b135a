#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/StaticTableSource.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

// The field table a form embeds: static cells in one section, the text fields
// it owns, the checks and the values that passed them.
class KSFormTableController : public ui::ViewController {
public:
    // nullopt when every check passed (the values are then kept); else the
    // localised text of the first check that failed.
    virtual std::optional<std::string> updateDataToData() = 0;
    // Every field gives up the keyboard.
    virtual void cancelTextEditStatus();
    // The refusal of the first text of the form, rows scrolled out of sight
    // too, that holds more than the field it is kept in; none when all fit.
    std::optional<std::string> textRoomRefusal() const;

    std::shared_ptr<ui::TableView> tableView() const { return m_table; }
    void loadView() override;
    // Rows as the user touches them.
    virtual void didSelectRow(int row) { (void)row; }

protected:
    // Where a row's value begins; its title lies before it. A form whose
    // titles need more room moves its values right, up to kMaxTitleWidth.
    static constexpr double kTitleWidth = 110;
    static constexpr double kMaxTitleWidth = 160;
    static constexpr double kHintHeight = 16;
    // A row's title, in the room before its value.
    void addRowTitle(ui::TableViewCell& cell, const std::string& titleKey);
    // A view that stands in the value column, beside its row's title.
    void keepBesideTitle(const std::shared_ptr<ui::View>& value) { m_values.push_back(value); }
    // A row's title of the form's own making, in the titles' column.
    void keepAsTitle(const std::shared_ptr<ui::Label>& title) { m_titles.push_back(title); }
    // True for a form whose titles are longer than the room its values
    // leave them and whose values take less room than their column: its
    // values then move right as far as the widest title needs.
    virtual bool titlesTakeTheirRoom() const { return false; }
    // How far the values may move right for the titles.
    virtual double maxTitleWidth() const { return kMaxTitleWidth; }
    // Builds the rows; called once while the view is made.
    virtual void buildRows() = 0;
    // A row holding a titled text field.
    std::shared_ptr<ui::TextField> addFieldRow(const std::string& titleKey, bool secure = false);
    // A row showing a choice in a label.
    std::shared_ptr<ui::Label> addLabelRow(const std::string& titleKey);
    // A grey line under the value of the last row, saying what the value
    // must be (before anything is typed, not only after a refusal); the row
    // grows to hold it. `wholeRow`: under the whole row from its title, for
    // a form whose long titles leave its values a narrow column.
    std::shared_ptr<ui::Label> addHintToLastRow(const std::string& textKey, bool wholeRow = false);
    // A row with only its title (an action).
    void addActionRow(const std::string& titleKey);
    // An empty row that only separates groups of rows.
    void addSpacerRow(double height);
    // A row of the form's own making (a negative height takes the table's).
    void addCellRow(const std::shared_ptr<ui::TableViewCell>& cell, double height = -1);
    std::shared_ptr<ui::TableViewCell> lastCell() const;
    // A row of this form takes a new height (its text grew or shrank).
    void setRowHeight(const std::shared_ptr<ui::TableViewCell>& cell, double height);
    // Return in `from` hands the keyboard to `to` (none: only closes it).
    void chainReturn(const std::shared_ptr<ui::TextField>& from, const std::shared_ptr<ui::TextField>& to);

    // No text or an empty one (blanks count as text: nothing is trimmed).
    static bool isMissing(const std::optional<std::string>& text) { return !text || text->empty(); }
    static std::string local(const std::string& key);

    std::vector<std::shared_ptr<ui::TextField>> m_fields;

private:
    // Widens the titles' room to the widest title, once the rows are built.
    void fitTitleRoom();
    std::vector<std::shared_ptr<ui::Label>> m_titles;
    std::vector<std::shared_ptr<ui::View>> m_values;
    std::shared_ptr<ui::TableView> m_table;
    std::shared_ptr<ui::StaticTableSource> m_source;
};
