#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVMonitorItemValue.h"
#include "platform/ui/PopupMenu.h"
#include "ui/instruments/KSVIMeterDetailBaseTableViewController.h"

// The settings of a meter of an enumerated item: the title, minimum (row 1)
// and maximum (row 2) chosen among the item's states from two menus, the
// curve's seconds and divisions, the graphic type (row 5) and the five shown
// flags. A state chosen from a menu goes into the working copy at once.
class KSVIMeterDetailEnumTableViewController : public KSVIMeterDetailBaseTableViewController {
public:
    std::shared_ptr<ui::TextField> titleTextField, dynaMeterSecondXTextField, dynaMeterScaleCntXTextField;
    std::shared_ptr<ui::Label> minValueLabel, maxValueLabel;
    // The item's states in value order; nil when they cannot be read.
    DEZUVArray<DEZUVMonitorItemValue> enumItems;
    std::vector<ui::PopupMenu::Item> minValueMenuItems, maxValueMenuItems;

    void viewDidLoad() override;
    void updateDataToUI() override;
    std::optional<std::string> updateDataToLogic() override;
    void didSelectRow(int row) override;

    // A menu entry of that title was chosen.
    void minValueSel(const std::string& title);
    void maxValueSel(const std::string& title);

protected:
    void buildRows() override;
    int graphicTypeRow() const override { return 5; }

private:
    void buildMenus();
    // The state of that text taken as the minimum or the maximum, at once.
    void setBound(bool minimum, const std::string& title);
    void showMenu(int row, const std::vector<ui::PopupMenu::Item>& items);
    // The first state whose text is the title; nullptr when none.
    std::shared_ptr<DEZUVMonitorItemValue> stateOfTitle(const std::string& title) const;
    bool m_menusBuilt = false;
    // The meter has no title of its own and shows its item's, which the
    // field shows; kept as it was unless the field is changed.
    bool m_showsItemTitle = false;
    std::string m_itemTitle;
};
