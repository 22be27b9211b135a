#pragma once

#include <memory>
#include <string>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "ui/diagnosis/KSDiagTraceUnitDetailViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagUnitMenuPageController.h"

// A trace unit shown without changing it: title and description, the begin
// and the end condition and the check items, each one block of text. The
// menu behind the bar's right button edits, deletes or shares it (see the
// base).
class KSDiagTraceUnitDetailViewController : public KSDiagUnitMenuPageController,
                                            public KSDiagTraceUnitEditViewControllerDelegate {
public:
    std::weak_ptr<KSDiagTraceUnitDetailViewControllerDelegate> delegate;

    // The row's text ("" for a block without lines).
    std::string getSelStringInRowAtIndexPath(ui::IndexPath ip);
    // The lines of a condition, each but the last ending in its joining word.
    std::string condBlock(const std::shared_ptr<DEZUVDiagTraceCond>& cond);

    int numberOfSections(ui::TableView&) override { return 4; }
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    std::string titleForHeader(ui::TableView&, int section) override;
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;

    void diagTraceUnitEditViewControllerUpdated(KSDiagTraceUnitEditViewController* editor,
                                                const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                                const std::shared_ptr<DEZUVDiagDashBoard>& dashBoard) override;

protected:
    std::string titleKey() const override { return "KSDiagTraceUnitDetailViewController_title"; }
    std::shared_ptr<KSDiagUnitEditController<KSDiagUnitKind>> makeEditor() override;
    const char* noTitleKey() const override { return "KSDiagNoTitleTraceUnit"; }
    const char* shareFormatKey() const override { return "KSDiagShareTraceUnitFormat"; }
    void notifyDeleted(const _DEZUVUuid_t& unit) override;
    std::string deleteConfirmKey() const override;

private:
    DEZUVMonitorItem tmpMonitorItem;
    DEZUVMonitorValue tmpMonitorValue;
    DEZUVMonitorItemValue tmpMonitorItemValue;
};
