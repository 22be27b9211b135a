#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagModeUnitDetailViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagPageController.h"

class KSDiagModeUnitDetailViewController;

// What the detail and the run page of a mode unit share: the three-section
// table (base information, start condition, the flat check list), the "more"
// menu (edit, delete, share) behind the bar's right button, the removal and
// the editor's report. The pages differ in their row widths, the removal and
// what they tell the opener.
class KSDiagModeUnitPageController : public KSDiagPageController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public KSDiagModeUnitEditViewControllerDelegate {
public:
    std::weak_ptr<KSDiagModeUnitDetailViewControllerDelegate> delegate;
    std::shared_ptr<DEZUVDiagUnitIdxInfo> idxInfo;
    std::shared_ptr<DEZUVDiagDashBoard> dashBoard;
    std::shared_ptr<ui::TableView> contentTableView;
    std::vector<ui::PopupMenu::Item> moreMenuItems;

    void loadView() override;
    void viewDidLoad() override;

    // The row's text as the table shows it (also what its height measures).
    std::string rowText(ui::IndexPath ip);
    // The text of the start-condition row ("" outside 1 to 5).
    static std::string startCondText(int startCond, uint32_t startParam);

    void goMore();
    void seledAction(int index);
    void goShare();
    void delUnit();

    int numberOfSections(ui::TableView&) override { return 3; }
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    std::string titleForHeader(ui::TableView&, int section) override;
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;

    void diagModeUnitEditViewControllerUpdated(KSDiagModeUnitEditViewController* editor,
                                               const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                               const std::shared_ptr<DEZUVDiagDashBoard>& dashBoard) override;

protected:
    struct RowMetrics {
        double fontSize, width, margin;
    };
    virtual std::string titleKey() const = 0;
    virtual RowMetrics rootRowMetrics() const = 0;
    virtual RowMetrics leafRowMetrics() const = 0;
    virtual std::string deleteConfirmKey() const = 0;
    // The facade's removal; false when it refused.
    virtual bool removeUnitFromFacade() = 0;
    // The screen named to the opener (the run page names none).
    virtual KSDiagModeUnitDetailViewController* detailScreen() { return nullptr; }
    // The menu works only while this holds.
    virtual bool menuEnabled() const { return true; }
    bool isLeafRow(ui::IndexPath ip) const;

private:
    DEZUVMonitorItem m_tmpMonitorItem;
};
