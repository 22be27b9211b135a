#pragma once

#include <functional>
#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Action.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/StaticTableSource.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"

// The side menu's rows: the current vehicle with its connection and the
// connect button, then the vehicles, the service provider, the map, the
// settings, feedback, help and about.
class KSRootMeunTableController : public ui::ViewController {
public:
    enum Row { kRowVehicleStatus = 0, kRowVehicles, kRowService, kRowMap, kRowSetting, kRowFeedback, kRowHelp, kRowAbout,
               kRowCount };
    static constexpr double kStatusRowHeight = 64;
    static constexpr double kRowHeight = 44;

    KSRootMeunTableController();

    void loadView() override;

    void updateVehicleStatus();
    void connectOrDisconnectVehicle();
    void changeVehicleClick();
    void selVehicleBack();
    void onDisconnectOK();
    void onNoBindConnectOk();
    void didSelectRow(ui::IndexPath ip);

    // The vehicle picker with its back target, and the service provider's
    // page of a vehicle, made by the screens that own them; the app's wiring
    // sets both (this folder cannot link the screens that build on it). Unset:
    // the plain scene.
    static std::function<std::shared_ptr<ui::ViewController>(ui::Action)>& vehiclePickerFactory();
    static std::function<std::shared_ptr<ui::ViewController>(const _DEZUVUuid_t&)>& servicePageFactory();

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::TableViewCell> vehicleStatusCell;
    std::shared_ptr<ui::Label> vehicleNameLabel;
    std::shared_ptr<ui::Label> vehicleStatusLabel;
    std::shared_ptr<ui::Button> connectVehicleBtn;
    std::shared_ptr<ui::Button> changeVehicleBtn;

    // How long after a connection began its button takes no tap: a double
    // click's second tap comes within it.
    static constexpr double kDoubleTapSeconds = 0.5;

private:
    // A connection began: the second tap of the same double tap would ask
    // to disconnect what it just connected.
    void connectionBegan();
    std::shared_ptr<ui::StaticTableSource> m_source;
    bool m_connectJustBegan = false;
};
