#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "platform/ui/Switch.h"
#include "ui/account/KSFormTableController.h"
#include "ui/account/KSLastMaintainDateSeled.h"
#include "ui/account/KSVehicleBuyDateSeled.h"
#include "ui/account/KSVehicleTypeSelDelegate.h"
#include "ui/shell/KSDatePickerView.h"

class KSVehicleEditController;

// The fields of the vehicle editor: its connection, the adapter's rows, the
// base facts, the total distance and the maintenance plan. Choices go into
// the shared vehicle as they are made; typed values only when every check
// passed; nothing reaches the core before the finish, except what the
// connection switch does at once.
class KSVehicleEditTableController : public KSFormTableController,
                                     public KSVehicleTypeSelDelegate,
                                     public IOLIOSGobalDelegate {
public:
    // The largest distance in km, and interval in months, whose stored value
    // (metres, seconds) fits its signed 32 bits.
    // Distances stop at what a six-digit odometer shows, a limit that reads
    // at a glance.
    static constexpr long long kMaxDistanceKm = 999999;
    static constexpr long long kMaxMonths = 828;
    // The largest engine size (litres) and fuel price a form takes.
    static constexpr double kMaxEngineLitres = 20;
    static constexpr double kMaxFuelPrice = 100000;
    static constexpr int kMonthSeconds = 2592000;

    // Rows that react to a touch.
    enum Row {
        kRowBindDevice = 1,
        kRowDeviceVersion = 3,
        kRowDeviceSelfCheck = 4,
        kRowDeviceTourFiles = 5,
        kRowVehicleType = 7,
        kRowGearBox = 8,
        kRowFuelType = 10,
        kRowBuyDate = 13,
        kRowLastMaintainDate = 18,
    };

    std::weak_ptr<KSVehicleEditController> parentController;
    std::shared_ptr<DEZUVVehicleInfo> vehicleInfo;
    bool isUpdateVehicleMiles = false;

    std::shared_ptr<KSVehicleBuyDateSeled> buyDateSeledDelegate;
    std::shared_ptr<KSLastMaintainDateSeled> lastMaintainDateSeledDelegate;
    std::shared_ptr<KSDatePickerView> datePickerView;

    std::shared_ptr<ui::Switch> deviceConnectSwitch;
    std::shared_ptr<ui::Label> deviceStatusLabel;
    // The bound adapter's name (or address) beside "Adapter"; empty when none is bound.
    std::shared_ptr<ui::Label> boundDeviceLabel;
    std::shared_ptr<ui::Label> vehicleTypeLabel;
    std::shared_ptr<ui::Label> gearBoxTypeLabel;
    std::shared_ptr<ui::TextField> vehicleEDTextField;
    std::shared_ptr<ui::Label> fuelTypeLabel;
    std::shared_ptr<ui::TextField> fuelPriceTextField;
    std::shared_ptr<ui::Label> vehicleBuyDateLabel;
    std::shared_ptr<ui::TextField> vehicleNoTextField;
    std::shared_ptr<ui::TextField> vehicleEngineNoTextField;
    // Under the engine number: what it takes.
    std::shared_ptr<ui::Label> engineNoRuleLabel;
    std::shared_ptr<ui::TextField> curDriveDistanceTextField;
    std::shared_ptr<ui::Label> lastMaintainDateLabel;
    std::shared_ptr<ui::TextField> lastMaintainDistanceTextField;
    std::shared_ptr<ui::TextField> maintainSpanTimeTextField;
    std::shared_ptr<ui::TextField> maintainSpanDistanceTextField;
    std::shared_ptr<ui::Switch> maintainAwokeSwitch;

    ~KSVehicleEditTableController() override;
    void viewDidLoad() override;

    void finishedSuperControllerLoad();
    void updateDataToUI();
    std::optional<std::string> updateDataToData() override;
    // False when the core refused one of the three parts.
    bool saveToLogic();
    void didSelectRow(int row) override;
    // The total-distance field finished an edit.
    void textFieldDidEndEditing(const std::shared_ptr<ui::TextField>& field);

    void onSelBindDevice();
    void onSelDeviceVersion();
    void onSelDeviceSelfCheck();
    void onSelDeviceTourFiles();
    void onSelVehicleType();
    void onSelGearBoxType(int row);
    void onSelFuelType(int row);
    void onSelVehicleBuyDate();
    void onSelLastMaintainDate();
    // The date a date row's sheet opens on for the day the row shows.
    static long long sheetDate(const DEZUVDate& shown);
    void seledVehicleType(uint32_t typeId) override;
    void onSeledGearBox(int tag);
    void onSeledFuelKind(int tag);

    void deviceConnectSwitchChanged();
    // The question asked before a vehicle is connected: whether it has an
    // adapter paired or not, and, when `endsOther`, that the vehicle
    // connected now is disconnected. The side menu's vehicle choice asks it
    // too.
    static std::string connectQuestion(bool unbound, bool endsOther);
    void onBindConnectOk();
    void onBindConnectCancel();
    void onDisConnectOk();
    void onDisConnectCancel();
    void updateConnectStatus();
    // The paired adapter read afresh from the core (it may have been paired
    // or changed on the adapter page meanwhile), with the connection's state.
    void refreshAdapter();
    void onVehicleStatusUpdated(const _DEZUVUuid_t& vehicle,
                                const std::shared_ptr<DEZUVConnectStatusContent>& status) override;

    // Shown values: displacement to one decimal, price to hundredths, both
    // rounded halves up; empty when they round to zero.
    static std::string edText(float value);
    static std::string priceText(float value);

protected:
    void buildRows() override;
    // "Last service at", "Service interval" and the others read whole on one
    // line: the values move right as far as the widest title needs.
    bool titlesTakeTheirRoom() const override { return true; }
    // "Service distance" with a clear gap before its figure.
    double maxTitleWidth() const override { return 172; }

private:
    // The unit of the last field row's figure, after the field at the row's
    // right end.
    void addUnitToLastField(const std::shared_ptr<ui::TextField>& field, const std::string& unitKey);
    // The connection row's state from the end of its title to the switch,
    // once the other rows' titles have taken their room.
    void layConnectionRow();
    std::shared_ptr<ui::TableViewCell> connectionCell;
    void showBoundDevice();
    void pushOnParent(const std::shared_ptr<ui::ViewController>& vc);
    bool m_listening = false;
};
