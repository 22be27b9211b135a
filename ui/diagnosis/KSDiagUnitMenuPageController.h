#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSDiagUnitEditController.h"

// What the pages that show one diagnosis unit share: the content table, the
// "more" menu (edit, delete, share) behind the bar's right button, the
// removal behind its confirmation, and the editor's report. Opened without a
// vehicle (the user's units) a delete deletes the unit; opened for a vehicle
// it only leaves that vehicle's list.
class KSDiagUnitMenuPageController : public KSDiagPageController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    std::shared_ptr<DEZUVDiagUnitIdxInfo> idxInfo;
    std::shared_ptr<DEZUVDiagDashBoard> dashBoard;
    _DEZUVUuid_t vehicleUuid{};
    std::shared_ptr<ui::TableView> contentTableView;
    std::vector<ui::PopupMenu::Item> moreMenuItems;

    void loadView() override;
    void viewDidLoad() override;

    void goMore();
    void seledAction(int index);
    void goShare();
    // The share's message: the unit's kind and name ("Untitled check" and
    // its kin for none), as a shared board's names the board.
    std::string shareText() const;
    void delUnit();

protected:
    virtual std::string titleKey() const = 0;
    // What an untitled unit of the page's kind is called, as the lists call it.
    virtual const char* noTitleKey() const = 0;
    // The format of the share's message, taking the unit's name.
    virtual const char* shareFormatKey() const = 0;
    // The editor of the unit's kind, its delegate set (nullptr when unknown).
    virtual std::shared_ptr<KSDiagUnitEditController<KSDiagUnitKind>> makeEditor() = 0;
    virtual std::string deleteConfirmKey() const;
    // The facade's removal; false when it refused.
    virtual bool removeUnitFromFacade();
    // The opener is told of the removal.
    virtual void notifyDeleted(const _DEZUVUuid_t& unit) = 0;
    // The menu works only while this holds.
    virtual bool menuEnabled() const { return true; }
};
