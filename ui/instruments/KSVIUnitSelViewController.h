#pragma once

#include <memory>
#include <vector>

#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/instruments/KSVIUnitSelViewControllerDelegate.h"
#include "ui/shell/KSEmptyListNote.h"

// Picks one of the account's boards that the vehicle does not have yet.
class KSVIUnitSelViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    _DEZUVUuid_t curVehicleUuid{};
    std::weak_ptr<KSVIUnitSelViewControllerDelegate> delegate;
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::TableView> unitTableView;
    std::vector<std::shared_ptr<DOZERUZUnitIdxInfo>> unitArray;
    // Over an empty list: no board is left to add, and how to get one.
    std::shared_ptr<KSEmptyListNote> emptyNote;

    void loadView() override;
    void viewDidLoad() override;
    void goBack();
    // The boards offered, read anew (again when busy boards answer).
    void readBoards();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;
};
