#pragma once

#include <memory>
#include <vector>

#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/instruments/KSVICells.h"
#include "ui/instruments/KSVIMeterBoardEditViewControllerDelegate.h"
#include "ui/instruments/KSVIUnitsViewControllerDelegate.h"
#include "ui/shell/KSNaviBarView.h"

// The account's boards (no vehicle) or those of one vehicle: add a board
// through the editor, delete boards, open a board in the editor. Leaving
// tells the delegate once when anything changed.
class KSVIUnitsViewController : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public KSVIMeterBoardEditViewControllerDelegate {
public:
    _DEZUVUuid_t vehicleUuid{};
    std::weak_ptr<KSVIUnitsViewControllerDelegate> delegate;
    bool isEdited = false;
    std::vector<std::shared_ptr<DOZERUZUnitIdxInfo>> unitArray;
    std::weak_ptr<KSNaviBarView> barView;
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::TableView> unitTableView;
    std::vector<ui::PopupMenu::Item> moreMenuItems;

    void loadView() override;
    void viewDidLoad() override;
    void goBack();
    void goMore();
    // The menu's entry: 0 add, 1 delete.
    void seledUnit(int index);
    void finishEdit();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;
    // The account's rows carry a detail line under the title.
    double heightForRow(ui::TableView&, ui::IndexPath) override { return KSVITitleCellHeight(!isVehicleList()); }
    bool canEditRow(ui::TableView&, ui::IndexPath) override { return true; }
    void commitDelete(ui::TableView&, ui::IndexPath ip) override;

    void viMeterBoardEditViewControllerAddedUnit(KSVIMeterBoardEditViewController& sender,
                                                 const _DEZUVUuid_t& unitUuid) override;
    void viMeterBoardEditViewControllerUpdatedUnit(KSVIMeterBoardEditViewController& sender,
                                                   const _DEZUVUuid_t& unitUuid) override;

private:
    bool isVehicleList() const;
    void openEditor(const _DEZUVUuid_t* unitUuid);
    void setRightButton(const char* normal, const char* selected, void (KSVIUnitsViewController::*action)());

private:
    // A delete the busy boards refused, made again once they answer.
    void deleteWhenReadable(const _DEZUVUuid_t& id);
    // A board made in the editor, into the vehicle and the list; an insert
    // the busy boards refused, again once they answer.
    void addMadeBoard(const _DEZUVUuid_t& unitUuid);
    // The waits for the boards to answer, one token each.
    std::vector<std::shared_ptr<void>> m_boardWaits;
};
