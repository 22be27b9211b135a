#pragma once

#include <memory>

#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "ui/instruments/KSVIPageController.h"
#include "ui/instruments/KSVIUnitDetailTableViewController.h"
#include "ui/instruments/KSVIUnitDetailViewControllerDelegate.h"

// A board's base information: title, vehicle type, description and whether
// it is shared in the store. Finish writes them through the facade, refreshes
// the caller's index entry and tells the delegate; a refused write is said
// and the page stays; a write the busy boards refuse waits for them to
// answer again and then goes through. Back writes nothing.
class KSVIUnitDetailViewController : public KSVIPageController {
public:
    std::weak_ptr<KSVIUnitDetailViewControllerDelegate> delegate;
    // The board as the caller knows it; refreshed on finish.
    std::shared_ptr<DOZERUZUnitIdxInfo> idxInfo;
    std::shared_ptr<DOZERUZUnitIdxInfo> tmpIdxInfo;
    std::shared_ptr<ui::View> baseInfoContainerView;

    void setIdxInfo(const std::shared_ptr<DOZERUZUnitIdxInfo>& info) { idxInfo = info; }
    std::shared_ptr<KSVIUnitDetailTableViewController> baseInfoController() const { return m_table.lock(); }

    void loadView() override;
    void viewDidLoad() override;
    void buildTmpIdxInfo();
    void goFinish();
    // A ✓ tapped while the boards were busy, held until they answer again.
    bool isSaveWaiting() const { return m_saveWaiting != nullptr; }

private:
    // Shares or unshares the board; false when it is not in that state after.
    bool shareAsChosen(bool shared);
    bool boardsBusy() const;
    void saveWhenReadable();

    std::shared_ptr<int> m_saveWaiting;

    std::weak_ptr<KSVIUnitDetailTableViewController> m_table;
};
