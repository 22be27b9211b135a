#pragma once

#include <memory>
#include <string>

#include "client/facade/DEZUVMonitorItem.h"
#include "ui/diagnosis/KSDiagModeUnitDetailViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagUnitMenuPageController.h"

class KSDiagModeUnitDetailViewController;

// What the detail and the run page of a mode unit share: the three-section
// table (base information, start condition, the flat check list) and the
// editor's report; the menu and the removal are the base's. The pages differ
// in their row widths, the removal and what they tell the opener.
class KSDiagModeUnitPageController : public KSDiagUnitMenuPageController,
                                     public KSDiagModeUnitEditViewControllerDelegate {
public:
    std::weak_ptr<KSDiagModeUnitDetailViewControllerDelegate> delegate;

    // The row's text as the table shows it (also what its height measures).
    std::string rowText(ui::IndexPath ip);
    // The text of the start-condition row ("" outside 1 to 5).
    static std::string startCondText(int startCond, uint32_t startParam);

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
    virtual RowMetrics rootRowMetrics() const = 0;
    virtual RowMetrics leafRowMetrics() const = 0;
    // The screen named to the opener (the run page names none).
    virtual KSDiagModeUnitDetailViewController* detailScreen() { return nullptr; }
    std::shared_ptr<KSDiagUnitEditController<KSDiagUnitKind>> makeEditor() override;
    const char* noTitleKey() const override { return "KSDiagNoTitleUnit"; }
    const char* shareFormatKey() const override { return "KSDiagShareModeUnitFormat"; }
    void notifyDeleted(const _DEZUVUuid_t& unit) override;
    bool isLeafRow(ui::IndexPath ip) const;

private:
    DEZUVMonitorItem m_tmpMonitorItem;
};
