#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/shell/KSNaviBarView.h"

// The account's vehicles: adds one (then asks for its facts), deletes under
// the list's rules (never the first vehicle, never the last one left), and
// opens the editor of a touched row. A global listener for its life.
class KSKestrovaneController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public IOLIOSGobalDelegate {
public:
    // The option menu's items.
    enum { kOptDel = 0, kOptAdd = 1 };

    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::TableView> vehicleTable;
    std::shared_ptr<KSNaviBarView> naviBarView;
    // The vehicle asked about, and its row, until the answer.
    _DEZUVUuid_t curSelDelVehicleId = {};
    std::optional<ui::IndexPath> curSelIndexPath;

    ~KSKestrovaneController() override;
    void loadView() override;
    void viewDidLoad() override;

    void goBack();
    void onSelOpt();
    void onSeledOpt(int item);
    void finishEdit();
    void confirmDelVehicle();
    bool isDeleteMode() const { return vehicleTable && vehicleTable->editing(); }

    void vehicleInfoChanged();
    void addVehicleUpdatedInfo();
    // The vehicle form left by its return button: the vehicle added for it
    // goes again.
    void addVehicleCancelled(const _DEZUVUuid_t& added);
    void onVehicleSelChanged() override;
    // A connection that began or ended, here or on a page above the list
    // (the vehicle's page, its adapter page): every row says it as it is now.
    void onVehicleStatusUpdated(const _DEZUVUuid_t& vehicle,
                                const std::shared_ptr<DEZUVConnectStatusContent>& status) override;
    void viewWillAppear(bool animated) override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    bool canEditRow(ui::TableView&, ui::IndexPath ip) override;
    void commitDelete(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

    DEZUVVehicleInfo& getTmpeVehicleInfo();

private:
    void setRightButton(const char* normal, const char* pressed, void (KSKestrovaneController::*action)());
    std::shared_ptr<DEZUVVehicleInfo> m_tmpVehicle;
    bool m_listening = false;
};
