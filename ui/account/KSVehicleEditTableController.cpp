/*
 * Builds and runs the table on which one vehicle's facts are edited, between a shared vehicle
 * record and the core's services. The owner sets parentController and vehicleInfo, then calls
 * finishedSuperControllerLoad for the date sheet and updateDataToUI to fill the rows. Picks from
 * menus and pages go straight into vehicleInfo, while typed text stays in the fields until
 * updateDataToData has checked it all and copied it over. saveToLogic comes last and hands the
 * record's three parts to the core. The connection row stands apart: its switch acts on the core
 * at once, and status notices redraw it while the page lives.
 */
#include "ui/account/KSVehicleEditTableController.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "client/facade/DEZUVConnectStatusContent.h"
#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/StringFormat.h"
#include "platform/ui/TableViewCell.h"
#include "ui/account/KSAccountServices.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/account/KSVehicleDeviceBindTarget.h"
#include "ui/account/KSVehicleDeviceController.h"
#include "ui/account/KSVehicleDeviceSoftwareInfo.h"
#include "ui/account/KSVehicleEditController.h"
#include "ui/account/KSVehicleFactMenus.h"
#include "ui/account/KSVehicleServices.h"
#include "ui/account/KSVehicleTypeFacts.h"
#include "ui/shell/KSFigureInput.h"
#include "ui/shell/StaticTools.h"

namespace {

void alert(const char* key) {
    StaticTools::showAlertWithTitle(StaticTools::getUILocalString(key), "", StaticTools::getUILocalString("btn_sure"));
}

// A missing text and an empty one count alike as nothing typed, which is how the optional fields
// pass their checks.
bool hasText(const std::optional<std::string>& t) { return t && !t->empty(); }

// A whole number from 0 to max: a minus sign, a fraction or a larger value
// would not fit the stored figure.
std::optional<long long> wholeInRange(const std::optional<std::string>& text, long long max) {
    return KSFigureInput::whole(text, 0, max);
}

// Local midnight of 1980-01-01, the earliest day the date sheet offers.
long long earliestDay() {
    // tm_year counts from 1900, so 80 gives 1980, and tm_mon counts from 0. An tm_isdst of -1 lets
    // mktime find out whether summer time held on that day; a fixed value could move the result by
    // an hour.
    struct tm tm {};
    tm.tm_year = 80;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_isdst = -1;
    return static_cast<long long>(mktime(&tm));
}

}  // namespace

KSVehicleEditTableController::~KSVehicleEditTableController() {
    // m_listening is set only in viewDidLoad, so a table that was never loaded has nothing to take
    // back. The raw pointer is passed because shared_from_this no longer works once destruction
    // has begun.
    if (m_listening && KSVehicleServices::shared().removeListener) KSVehicleServices::shared().removeListener(this);
}

// The order of the calls fixes the row numbers of the Row enum, spacers included: the connection
// is 0, the adapter 1, the first spacer 2, the device version 3, and so on to the last service
// date at 18. The hint under the engine number takes no number of its own. A row added, moved or
// removed here needs the enum changed with it, or didSelectRow opens the wrong thing.
void KSVehicleEditTableController::buildRows() {
    deviceStatusLabel = addLabelRow("VehicleEdit_Connect");
    // Kept now because lastCell() moves on with the next row, while layConnectionRow needs this
    // cell after all rows are built.
    connectionCell = lastCell();
    lastCell()->setAccessory(ui::CellAccessory::None);
    lastCell()->setSelectionColor(std::nullopt);
    deviceStatusLabel->setNumberOfLines(2);
    deviceConnectSwitch = std::make_shared<ui::Switch>(ui::Rect(254, 6, 51, 31));
    lastCell()->contentView()->addSubview(deviceConnectSwitch);
    addActionRow("VehicleEdit_BindDevice");
    // This is the cell's own detail label rather than one added here, so the cell lays it out;
    // showBoundDevice has to ask for a new layout when its text changes.
    boundDeviceLabel = lastCell()->detailTextLabel();
    addSpacerRow(12);
    addActionRow("VehicleEdit_DeviceVersion");
    addActionRow("VehicleEdit_DeviceSelfCheck");
    addActionRow("VehicleEdit_DeviceTourFiles");
    addSpacerRow(12);
    vehicleTypeLabel = addLabelRow("VehicleEdit_VehicleType");
    gearBoxTypeLabel = addLabelRow("VehicleEdit_GearBox");
    vehicleEDTextField = addFieldRow("VehicleEdit_VehicleED");
    fuelTypeLabel = addLabelRow("VehicleEdit_FuelType");
    fuelPriceTextField = addFieldRow("VehicleEdit_FuelPrice");
    vehicleNoTextField = addFieldRow("VehicleEdit_VehicleNo");
    vehicleNoTextField->setRoom(DEZUVVehicleBaseInfo::kVehicleIDUnits);
    vehicleBuyDateLabel = addLabelRow("VehicleEdit_BuyDate");
    vehicleEngineNoTextField = addFieldRow("VehicleEdit_EngineNo");
    vehicleEngineNoTextField->setRoom(DEZUVVehicleBaseInfo::kEngineIDUnits);
    // What the number takes shows before it is typed, not only in the alert after ✓.
    engineNoRuleLabel = addHintToLastRow("VehicleEdit_EngineNoRule", true);
    curDriveDistanceTextField = addFieldRow("VehicleEdit_TotalDist");
    addUnitToLastField(curDriveDistanceTextField, "VehicleEdit_UnitKm");
    addSpacerRow(12);
    lastMaintainDistanceTextField = addFieldRow("VehicleEdit_LastMaintainDist");
    addUnitToLastField(lastMaintainDistanceTextField, "VehicleEdit_UnitKm");
    lastMaintainDateLabel = addLabelRow("VehicleEdit_LastMaintainDate");
    maintainSpanTimeTextField = addFieldRow("VehicleEdit_MaintainSpanTime");
    addUnitToLastField(maintainSpanTimeTextField, "VehicleEdit_UnitMonths");
    maintainSpanDistanceTextField = addFieldRow("VehicleEdit_MaintainSpanDist");
    addUnitToLastField(maintainSpanDistanceTextField, "VehicleEdit_UnitKm");
    addLabelRow("VehicleEdit_MaintainAwoke");
    lastCell()->setAccessory(ui::CellAccessory::None);
    lastCell()->setSelectionColor(std::nullopt);
    maintainAwokeSwitch = std::make_shared<ui::Switch>(ui::Rect(254, 6, 51, 31));
    lastCell()->contentView()->addSubview(maintainAwokeSwitch);
    // A long model name takes a second line rather than a smaller size,
    // beside titles that take their room.
    for (const auto& value : {vehicleTypeLabel, gearBoxTypeLabel}) value->setNumberOfLines(2);
    // Each field's return key is chained to the next field. The test is written i + 1 < size
    // because size() - 1 would wrap to a huge number for an empty list.
    for (size_t i = 0; i + 1 < m_fields.size(); ++i) chainReturn(m_fields[i], m_fields[i + 1]);
    // The last field has no successor, and null marks the end of the chain.
    if (!m_fields.empty()) chainReturn(m_fields.back(), nullptr);
}

// Must be called right after the field's own row was added, since the unit goes into lastCell().
// The field's frame is split in two: the unit takes its text's width at the right end, and the
// field gives up that width and a gap of 6. A field 150 wide with a unit of 20 ends up 124 wide.
void KSVehicleEditTableController::addUnitToLastField(const std::shared_ptr<ui::TextField>& field,
                                                      const std::string& unitKey) {
    // The unit keeps to the row's right end; the field ends before it (and
    // only the field moves when the titles take their room).
    auto unit = std::make_shared<ui::Label>();
    unit->setText(local(unitKey));
    unit->setTextColor(ui::Color::gray(0.45));
    const ui::Rect f = field->frame();
    // The field keeps at least two thirds of its room, whatever the word.
    const double width = std::min(std::ceil(unit->sizeThatFits({1e6, f.height()}).width), f.width() / 3);
    unit->setFrame(ui::Rect(f.maxX() - width, f.y(), width, f.height()));
    field->setFrame(ui::Rect(f.x(), f.y(), f.width() - width - 6, f.height()));
    lastCell()->contentView()->addSubview(unit);
}

void KSVehicleEditTableController::layConnectionRow() {
    // The row's title whole at its own size: the state begins after it, and
    // takes the room up to the switch, on two lines where a state needs them
    // ("No adapter paired"); not the titles' column, which would leave the
    // state too little room before the switch.
    double stateX = kTitleWidth;
    for (const auto& sub : connectionCell->contentView()->subviews()) {
        auto title = std::dynamic_pointer_cast<ui::Label>(sub);
        // The cell holds the switch and the state label as well; the first other label is the
        // title.
        if (!title || title == deviceStatusLabel) continue;
        const double needed = std::ceil(title->sizeThatFits({1e6, 44}).width);
        ui::Rect f = title->frame();
        f.size.width = needed;
        title->setFrame(f);
        // A clear gap: "Connection Connected" must not read as one phrase.
        stateX = std::max(stateX, f.maxX() + 12);
        break;
    }
    // The state ends 6 before the switch. With the switch at 254 and the state starting at 120, it
    // gets 254 - 120 - 6 = 128.
    deviceStatusLabel->setFrame(ui::Rect(stateX, 0, deviceConnectSwitch->frame().x() - stateX - 6, 44));
}

// Needs the rows to exist already, as it wires the switch and the distance field. Registration
// happens here and not in a constructor because shared_from_this needs an owning shared_ptr.
void KSVehicleEditTableController::viewDidLoad() {
    isUpdateVehicleMiles = false;
    layConnectionRow();
    auto me = std::dynamic_pointer_cast<KSVehicleEditTableController>(shared_from_this());
    // The switch belongs to this table and keeps its action, so a strong capture would make a
    // cycle and the table would never be destroyed.
    std::weak_ptr<KSVehicleEditTableController> weak = me;
    deviceConnectSwitch->addAction(ui::ControlEvent::ValueChanged, ui::Action(weak, [weak] {
                                       if (auto s = weak.lock()) s->deviceConnectSwitchChanged();
                                   }));
    // Weak for the same reason: the field stores this action, and a strong pointer in it would
    // keep the field alive through itself.
    std::weak_ptr<ui::TextField> dist = curDriveDistanceTextField;
    curDriveDistanceTextField->addAction(ui::ControlEvent::EditingDidEnd, ui::Action(weak, [weak, dist] {
                                             auto s = weak.lock();
                                             if (auto f = dist.lock(); s && f) s->textFieldDidEndEditing(f);
                                         }));
    KSVehicleServices::shared().addListener(me);
    m_listening = true;
}

void KSVehicleEditTableController::textFieldDidEndEditing(const std::shared_ptr<ui::TextField>& field) {
    // The flag decides whether the typed total replaces the stored one in updateDataToData and
    // which trip figures saveToLogic sends. It is cleared only in viewDidLoad.
    if (field == curDriveDistanceTextField) isUpdateVehicleMiles = true;
}

// Call it once the labels exist and vehicleInfo is set: both date delegates are given the label
// and the vehicle pointer as they are at this moment. Without a parent nothing is made,
// datePickerView stays null and the two date rows do nothing.
void KSVehicleEditTableController::finishedSuperControllerLoad() {
    auto parent = parentController.lock();
    if (!parent) return;
    buyDateSeledDelegate = std::make_shared<KSVehicleBuyDateSeled>(vehicleBuyDateLabel, vehicleInfo);
    lastMaintainDateSeledDelegate = std::make_shared<KSLastMaintainDateSeled>(lastMaintainDateLabel, vehicleInfo);
    const long long now = static_cast<long long>(std::floor(KSVehicleServices::nowSeconds()));
    // The sheet runs from the start of 1980 to the present moment, so neither a purchase nor a
    // service can be dated in the future.
    datePickerView = KSDatePickerView::createPickViewWithFrame(
        parent->view()->bounds(), local("VehicleSelBuyDateTitle"), local("btn_sure"), local("btn_cancel"),
        earliestDay(), now);
    datePickerView->setHidden(true);
    // It is added to the parent's view, whose bounds it was given, so it lies over the page and
    // does not scroll with the rows.
    parent->view()->addSubview(datePickerView);
}

std::string KSVehicleEditTableController::edText(float value) {
    const long long tenths = static_cast<long long>(std::floor(static_cast<double>(value) * 10.0 + 0.5));
    if (tenths == 0) return {};
    return std::to_string(tenths / 10) + "." + std::to_string(std::llabs(tenths % 10));
}

// The same method in hundredths. A remainder below 10 needs its leading zero: 7.05 becomes 705, so
// 7 and 5, and is joined as "7.05" where plain joining would read "7.5".
std::string KSVehicleEditTableController::priceText(float value) {
    const long long hundredths = static_cast<long long>(std::floor(static_cast<double>(value) * 100.0 + 0.5));
    if (hundredths == 0) return {};
    const long long cents = std::llabs(hundredths % 100);
    return std::to_string(hundredths / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
}

// Overwrites the typed fields with the record's values, so calling it in the middle of an edit
// loses what was typed. Parts the record lacks leave their rows as they are. refreshAdapter exists
// for the narrower case of coming back from the adapter page.
void KSVehicleEditTableController::updateDataToUI() {
    updateConnectStatus();
    if (!vehicleInfo) return;
    auto& v = *vehicleInfo;
    if (v.baseInfo) {
        const auto& b = *v.baseInfo;
        vehicleTypeLabel->setText(KSAccountServices::shared().getVehicleTypeDesc(b.vehicleType));
        // Kind 0 means no gearbox was chosen and shows as blank, without asking for a text.
        gearBoxTypeLabel->setText(b.gearBoxKind == 0 ? std::string()
                                                     : StaticTools::getGearBoxContent(b.gearBoxKind).value_or(""));
        vehicleEDTextField->setText(edText(b.vehicleED));
        fuelPriceTextField->setText(priceText(b.gasPrice));
        vehicleNoTextField->setText(b.vehicleID.value_or(""));
        vehicleEngineNoTextField->setText(b.engineID.value_or(""));
        fuelTypeLabel->setText(KSVehicleFactMenus::fuelGradeText(b.gasKind));
        vehicleBuyDateLabel->setText(KSVehicleDateSeled::dayText(b.buyDate));
    }
    showBoundDevice();
    // Stored in metres and shown in whole kilometres, with the rest cut off: 12345678 m shows as
    // 12345.
    if (v.dynaInfo) curDriveDistanceTextField->setText(std::to_string(v.dynaInfo->totalDist / 1000));
    if (v.maintainInfo) {
        const auto& m = *v.maintainInfo;
        if (m.lastDist != 0) lastMaintainDistanceTextField->setText(std::to_string(m.lastDist / 1000));
        // The interval is stored in seconds, with a month counted as 30 days: 15552000 / 2592000
        // shows as 6. An interval under one month, or a distance under one kilometre, leaves its
        // field blank.
        const int months = m.timeSpan / kMonthSeconds;
        maintainSpanTimeTextField->setText(months >= 1 ? std::to_string(months) : std::string());
        const int km = m.distSpan / 1000;
        maintainSpanDistanceTextField->setText(km >= 1 ? std::to_string(km) : std::string());
        lastMaintainDateLabel->setText(KSVehicleDateSeled::dayText(m.lastDate));
        maintainAwokeSwitch->setOn(m.isAwoked);
    }
}

// Returns the message for the first rule that fails, or nothing on success. Every check comes
// before the first write, so a refused form leaves the shared vehicle untouched by the typed
// values. Engine size, price and total distance are required; the other fields may be left empty.
std::optional<std::string> KSVehicleEditTableController::updateDataToData() {
    // An engine size and a price are above 0: a negative price would turn
    // every cost and the totals negative.
    const auto ed = KSFigureInput::positive(vehicleEDTextField->text(), kMaxEngineLitres);
    if (!ed) return local("VehicleInputError_VehicleEDRegule");
    const auto price = KSFigureInput::positive(fuelPriceTextField->text(), kMaxFuelPrice);
    if (!price) return local("VehicleInputError_FuelPriceRegule");
    const auto& plate = vehicleNoTextField->text();
    if (hasText(plate) && !StaticTools::isCarNo(plate)) return local("VehicleInputError_VehicleNoRegule");
    const auto& engine = vehicleEngineNoTextField->text();
    if (hasText(engine) && !StaticTools::isEngineNo(engine)) return local("VehicleInputError_EngineNoRegule");
    // Values whose stored figure (metres, seconds) would not fit its signed
    // 32 bits, and negative ones, are refused with their field's rule.
    const auto total = wholeInRange(curDriveDistanceTextField->text(), kMaxDistanceKm);
    if (!total) return local("VehicleInputError_DistRegule");
    const auto& lastText = lastMaintainDistanceTextField->text();
    const auto last = wholeInRange(lastText, kMaxDistanceKm);
    // An empty field passes even though no figure was read from it; only text that gives no figure
    // is refused. The two intervals below follow the same rule.
    if (hasText(lastText) && !last) return local("VehicleInputError_LastMaintainRegule");
    const auto& timeText = maintainSpanTimeTextField->text();
    const auto months = wholeInRange(timeText, kMaxMonths);
    if (hasText(timeText) && !months) return local("VehicleInputError_MaintainTimeSpanRegule");
    const auto& spanText = maintainSpanDistanceTextField->text();
    const auto span = wholeInRange(spanText, kMaxDistanceKm);
    if (hasText(spanText) && !span) return local("VehicleInputError_MaintainDistSpanRegule");

    if (!vehicleInfo) return local("DEZUV_Ret_failed");
    auto& v = *vehicleInfo;
    // Parts the record lacks are created, so the writes below, and saveToLogic after them, have an
    // object to work with.
    if (!v.baseInfo) v.baseInfo = std::make_shared<DEZUVVehicleBaseInfo>();
    if (!v.dynaInfo) v.dynaInfo = std::make_shared<DEZUVVehicleDynaInfo>();
    if (!v.maintainInfo) v.maintainInfo = std::make_shared<DEZUVVehicleMaintainInfo>();
    v.baseInfo->vehicleED = static_cast<float>(*ed);
    v.baseInfo->gasPrice = static_cast<float>(*price);
    v.baseInfo->vehicleID = plate.value_or("");
    v.baseInfo->engineID = engine.value_or("");
    // Skipped unless the field was edited, because the shown figure has lost its metres: writing
    // 12345 km back over 12345678 m would drop 678 m. At the limit, 999999 * 1000 is 999999000,
    // which still fits an int.
    if (isUpdateVehicleMiles) v.dynaInfo->totalDist = static_cast<int>(*total * 1000);
    // For these three, no figure read means the stored value stays as it was.
    if (last) v.maintainInfo->lastDist = static_cast<int>(*last * 1000);
    if (span) v.maintainInfo->distSpan = static_cast<int>(*span * 1000);
    // Here the month limit matters: 828 * 2592000 is 2146176000, just below the int maximum of
    // 2147483647, while 829 months would pass it.
    if (months) v.maintainInfo->timeSpan = static_cast<int>(*months * kMonthSeconds);
    // The reminder switch is the user's choice like any other field.
    v.maintainInfo->isAwoked = maintainAwokeSwitch->isOn();
    return std::nullopt;
}

// Runs after updateDataToData has accepted the form. The vehicle is read again first, since its
// driving figures may have moved on while the page was open; if that read fails or has no driving
// part, false is returned before anything is sent.
bool KSVehicleEditTableController::saveToLogic() {
    if (!vehicleInfo) return false;
    auto& services = KSVehicleServices::shared();
    auto& v = *vehicleInfo;
    DEZUVVehicleInfo fresh;
    if (!services.getVehicleById(&fresh, v.uuid) || !fresh.dynaInfo) return false;
    if (isUpdateVehicleMiles && v.dynaInfo) {
        // The user's total is kept, but the trip figures and the last position come from the fresh
        // copy, so that saving does not set them back to their state at loading.
        v.dynaInfo->driveDist = fresh.dynaInfo->driveDist;
        v.dynaInfo->driveTime = fresh.dynaInfo->driveTime;
        v.dynaInfo->lastPos = fresh.dynaInfo->lastPos;
    } else {
        // With the total not edited, the whole driving part is the core's own current one.
        v.dynaInfo = fresh.dynaInfo;
    }
    // The parts are sent in this order, and a refusal stops those after it.
    return services.modifyVehicleBase(v.uuid, v.baseInfo.get()) &&
           services.modifyVehicleDyna(v.uuid, v.dynaInfo.get()) &&
           services.modifyVehicleMaintain(v.uuid, v.maintainInfo.get());
}

void KSVehicleEditTableController::didSelectRow(int row) {
    switch (row) {
        case kRowBindDevice: onSelBindDevice(); break;
        case kRowDeviceVersion: onSelDeviceVersion(); break;
        case kRowDeviceSelfCheck: onSelDeviceSelfCheck(); break;
        case kRowDeviceTourFiles: onSelDeviceTourFiles(); break;
        case kRowVehicleType: onSelVehicleType(); break;
        case kRowGearBox: onSelGearBoxType(row); break;
        case kRowFuelType: onSelFuelType(row); break;
        case kRowBuyDate: onSelVehicleBuyDate(); break;
        case kRowLastMaintainDate: onSelLastMaintainDate(); break;
        // Text fields, spacers and the two switch rows have no entry in the enum and need no
        // action on a touch.
        default: break;
    }
}

// Pages are pushed on the parent's navigation controller, as this table is only the content of the
// parent's page. A null page, or a parent that is gone or not on a navigation stack, makes this do
// nothing.
void KSVehicleEditTableController::pushOnParent(const std::shared_ptr<ui::ViewController>& vc) {
    auto parent = parentController.lock();
    auto nav = parent ? parent->navigationController() : nullptr;
    if (nav && vc) nav->pushViewController(vc, true);
}

void KSVehicleEditTableController::onSelBindDevice() {
    cancelTextEditStatus();
    auto device = ui::Scenes::shared().instantiateAs<KSVehicleDeviceController>("mgr_vehicle",
                                                                               "KSVehicleDeviceController");
    if (!device || !vehicleInfo) return;
    // The adapter page gets only the id, not the shared record, so a pairing made there comes back
    // through refreshAdapter.
    device->vehicleUuid = vehicleInfo->uuid;
    pushOnParent(device);
}

// The tests run from the most basic to the most specific, so the alert names the first thing in
// the way: no adapter record, then another vehicle being the chosen one, then a connect status
// other than 3.
void KSVehicleEditTableController::onSelDeviceVersion() {
    auto& services = KSVehicleServices::shared();
    if (!vehicleInfo || !vehicleInfo->deviceInfo) return alert("KSVehicleDeviceNoDeviceVersionCheck");
    if (!services.isConnectVehicleById(vehicleInfo->uuid))
        return alert("KSVehicleDeviceNoSeledNoVersionCheck");
    if (services.getVehicleConnectStatus(vehicleInfo->uuid) != 3)
        return alert("KSVehicleDeviceNoConnectedNoVersionCheck");
    cancelTextEditStatus();
    auto page = ui::Scenes::shared().instantiateAs<KSVehicleDeviceSoftwareInfo>("mgr_vehicle",
                                                                               "KSVehicleDeviceSoftwareInfo");
    if (!page) return;
    page->setDeviceInfo(vehicleInfo->deviceInfo);
    pushOnParent(page);
}

// Needs only an adapter record; unlike the version and tour file rows, it does not look at the
// connection here.
void KSVehicleEditTableController::onSelDeviceSelfCheck() {
    if (!vehicleInfo || !vehicleInfo->deviceInfo) return alert("KSVehicleDeviceNoDeviceSelfCheck");
    KSVehicleDeviceBindTarget::selfCheck(vehicleInfo->deviceInfo.get());
}

void KSVehicleEditTableController::onSelDeviceTourFiles() {
    auto& services = KSVehicleServices::shared();
    if (!vehicleInfo || !vehicleInfo->deviceInfo) return alert("KSVehicleDeviceNoDeviceVersionCheck");
    if (!services.isConnectVehicleById(vehicleInfo->uuid))
        return alert("KSVehicleDeviceNoSeledNoSyncFile");
    if (services.getVehicleConnectStatus(vehicleInfo->uuid) != 3)
        return alert("KSVehicleDeviceNoConnectedNoSyncFile");
    cancelTextEditStatus();
    pushOnParent(ui::Scenes::shared().instantiate("other", "KSOtherDeviceTourSyncViewController"));
}

void KSVehicleEditTableController::onSelVehicleType() {
    cancelTextEditStatus();
    auto parent = parentController.lock();
    auto brand = ui::Scenes::shared().instantiateAs<KSVehicleBrandController>("mgr_vehicle", "KSVehicleBrandController");
    if (!parent || !brand) return;
    // The chosen type comes back through seledVehicleType.
    brand->selDelegate = std::dynamic_pointer_cast<KSVehicleTypeSelDelegate>(shared_from_this());
    brand->rootLevelController = parent;
    pushOnParent(brand);
}

void KSVehicleEditTableController::onSelGearBoxType(int row) {
    cancelTextEditStatus();
    auto parent = parentController.lock();
    if (!parent) return;
    // The menu's callback can run after this page has been left, so it holds the table weakly and
    // does nothing when it is gone.
    std::weak_ptr<KSVehicleEditTableController> weak =
        std::dynamic_pointer_cast<KSVehicleEditTableController>(shared_from_this());
    KSVehicleFactMenus::show(*parent->view(), *tableView(), row, KSVehicleFactMenus::gearBoxTitles(), weak,
                             [weak](int tag) {
                                 if (auto s = weak.lock()) s->onSeledGearBox(tag);
                             });
}

void KSVehicleEditTableController::onSelFuelType(int row) {
    cancelTextEditStatus();
    auto parent = parentController.lock();
    if (!parent) return;
    std::weak_ptr<KSVehicleEditTableController> weak =
        std::dynamic_pointer_cast<KSVehicleEditTableController>(shared_from_this());
    KSVehicleFactMenus::show(*parent->view(), *tableView(), row, KSVehicleFactMenus::fuelTitles(), weak,
                             [weak](int tag) {
                                 if (auto s = weak.lock()) s->onSeledFuelKind(tag);
                             });
}

void KSVehicleEditTableController::onSelVehicleBuyDate() {
    cancelTextEditStatus();
    if (!datePickerView) return;
    // Both date rows share this sheet, so the delegate and title have to be set before each
    // showing; otherwise the picked day would go to the row that used it last.
    datePickerView->setDelegate(buyDateSeledDelegate);
    datePickerView->titleLabel()->setText(local("VehicleSelBuyDateTitle"));
    datePickerView->flag = 0;
    // The conditional yields a temporary shared_ptr, and binding it to a const reference keeps it
    // alive to the end of the function.
    const auto& b = vehicleInfo ? vehicleInfo->baseInfo : nullptr;
    datePickerView->showWithDate(sheetDate(b ? b->buyDate : DEZUVDate()));
}

void KSVehicleEditTableController::onSelLastMaintainDate() {
    cancelTextEditStatus();
    if (!datePickerView) return;
    datePickerView->setDelegate(lastMaintainDateSeledDelegate);
    datePickerView->titleLabel()->setText(local("VehicleSelLastMaintainDateTitle"));
    datePickerView->flag = 1;
    const auto& m = vehicleInfo ? vehicleInfo->maintainInfo : nullptr;
    datePickerView->showWithDate(sheetDate(m ? m->lastDate : DEZUVDate()));
}

long long KSVehicleEditTableController::sheetDate(const DEZUVDate& shown) {
    // The one sheet serves both rows: it opens on the day of the row that
    // opened it (the sheet keeps it within its limits), and a row that shows
    // no day opens it on today, not on the other row's day.
    if (shown && std::isfinite(*shown) && *shown > -1e15 && *shown < 1e15)
        return static_cast<long long>(std::floor(*shown));
    return static_cast<long long>(std::floor(KSVehicleServices::nowSeconds()));
}

// The type and gearbox go into the record at once, but the engine size goes only into its text
// field and reaches the record through updateDataToData, like a typed one. A fact the model's name
// does not give leaves the present choice alone.
void KSVehicleEditTableController::seledVehicleType(uint32_t typeId) {
    if (!vehicleInfo || !vehicleInfo->baseInfo) return;
    vehicleInfo->baseInfo->vehicleType = typeId;
    vehicleTypeLabel->setText(KSAccountServices::shared().getVehicleTypeDesc(typeId));
    // What the model's name tells of gearbox and engine goes in with it.
    const auto facts = KSVehicleTypeFacts::ofType(typeId);
    if (facts.gearBoxKind) {
        vehicleInfo->baseInfo->gearBoxKind = *facts.gearBoxKind;
        gearBoxTypeLabel->setText(StaticTools::getGearBoxContent(*facts.gearBoxKind).value_or(""));
    }
    if (facts.engineLitres) vehicleEDTextField->setText(edText(*facts.engineLitres));
}

void KSVehicleEditTableController::onSeledGearBox(int tag) {
    std::string text;
    const int kind = KSVehicleFactMenus::gearBoxKindForTag(tag, &text);
    if (vehicleInfo && vehicleInfo->baseInfo) vehicleInfo->baseInfo->gearBoxKind = kind;
    gearBoxTypeLabel->setText(text);
}

void KSVehicleEditTableController::onSeledFuelKind(int tag) {
    std::string text;
    const auto grade = KSVehicleFactMenus::fuelGradeForTag(tag, &text);
    // A tag without a grade changes neither the record nor the label.
    if (!grade) return;
    if (vehicleInfo && vehicleInfo->baseInfo) vehicleInfo->baseInfo->gasKind = *grade;
    fuelTypeLabel->setText(text);
}

// Runs after the switch has already flipped, so isOn() is the state the user asks for. The core is
// acted on only after a confirmation, or directly when there is nothing to ask; the cancel
// handlers put the switch back.
void KSVehicleEditTableController::deviceConnectSwitchChanged() {
    if (!vehicleInfo) return;
    auto& services = KSVehicleServices::shared();
    std::weak_ptr<KSVehicleEditTableController> weak =
        std::dynamic_pointer_cast<KSVehicleEditTableController>(shared_from_this());
    auto me = weak.lock();
    if (deviceConnectSwitch->isOn()) {
        DEZUVVehicleInfo fresh;
        services.getVehicleById(&fresh, vehicleInfo->uuid);
        // An adapter counts as paired when it has an address or a name. If the read leaves the
        // record empty, the vehicle counts as unpaired and the question is asked.
        const bool unbound = !fresh.deviceInfo || (fresh.deviceInfo->btAddr.value_or("").empty() &&
                                                   fresh.deviceInfo->btName.value_or("").empty());
        // Connecting this vehicle ends the connection of the one connected
        // now: asked first, whether this one has an adapter paired or not.
        const bool endsOther = services.isConnectVehicle() && !(services.getCurSelVehicle() == vehicleInfo->uuid);
        // Only a paired vehicle that ends no other connection goes ahead unasked.
        if (!unbound && !endsOther) return onBindConnectOk();
        StaticTools::showAlertWithContent(
            connectQuestion(unbound, endsOther), me,
            [weak] {
                if (auto s = weak.lock()) s->onBindConnectOk();
            },
            [weak] {
                if (auto s = weak.lock()) s->onBindConnectCancel();
            });
    } else {
        StaticTools::showAlertWithContent(
            local("KSVehicleDisConnectTishi"), me,
            [weak] {
                if (auto s = weak.lock()) s->onDisConnectOk();
            },
            [weak] {
                if (auto s = weak.lock()) s->onDisConnectCancel();
            });
    }
}

// The first line depends on the pairing alone, and the second is added only when another vehicle
// loses its connection, naming that vehicle. It must be asked before selCurVehicle runs, because
// the name is taken from the current choice.
std::string KSVehicleEditTableController::connectQuestion(bool unbound, bool endsOther) {
    std::string ask = local(unbound ? "KSVehicleNoBindConnectTishi" : "KSVehicleConnectTishi");
    if (endsOther)
        ask += "\n" + ui::format("KSVehicleConnectEndsOther",
                                 KSVehicleDeviceController::vehicleTitle(KSVehicleServices::shared().getCurSelVehicle()));
    return ask;
}

void KSVehicleEditTableController::onBindConnectOk() {
    auto& services = KSVehicleServices::shared();
    // A refused choice or connection is said, and the switch shows the state
    // the vehicle is in.
    if (!services.selCurVehicle(vehicleInfo->uuid) || !services.connectVehicle()) {
        StaticTools::showAlertWithTitle(local("DEZUV_Ret_failed"), "", local("btn_sure"));
        updateConnectStatus();
    }
}

void KSVehicleEditTableController::onBindConnectCancel() { deviceConnectSwitch->setOn(false); }

void KSVehicleEditTableController::onDisConnectOk() {
    if (!KSVehicleServices::shared().disconnectVehicle())
        StaticTools::showAlertWithTitle(local("DEZUV_Ret_failed"), "", local("btn_sure"));
    // Runs after success and failure alike, so a refused disconnection turns the switch on again
    // if the status is still not 0.
    updateConnectStatus();
}

void KSVehicleEditTableController::onDisConnectCancel() { deviceConnectSwitch->setOn(true); }

void KSVehicleEditTableController::updateConnectStatus() {
    if (!vehicleInfo) return;
    DEZUVConnectStatusContent content;
    KSVehicleServices::shared().getVehicleConnectStatusContent(&content, vehicleInfo->uuid);
    // Any status other than 0 shows the switch on, with the core's own wording beside it. At 0 the
    // text is chosen here, by whether an adapter is paired.
    if (content.status != 0) {
        deviceStatusLabel->setText(content.statusContent.value_or(""));
        deviceConnectSwitch->setOn(true);
        return;
    }
    deviceConnectSwitch->setOn(false);
    const auto& d = vehicleInfo->deviceInfo;
    const bool bound = d && (!d->btAddr.value_or("").empty() || !d->btName.value_or("").empty());
    deviceStatusLabel->setText(local(bound ? "KestrovaneDeviceBindNoConnect" : "KestrovaneDeviceNoBind"));
}

void KSVehicleEditTableController::refreshAdapter() {
    if (!vehicleInfo) return;
    // The adapter is paired on a page of its own: the core's copy is the
    // one to show. The other fields keep what the person changed.
    DEZUVVehicleInfo fresh;
    // The record's adapter is replaced only when the read succeeds and brings one; otherwise the
    // old one stays. This comes before the two calls below because both read
    // vehicleInfo->deviceInfo.
    if (KSVehicleServices::shared().getVehicleById(&fresh, vehicleInfo->uuid) && fresh.deviceInfo)
        vehicleInfo->deviceInfo = fresh.deviceInfo;
    showBoundDevice();
    updateConnectStatus();
}

void KSVehicleEditTableController::showBoundDevice() {
    std::string bound;
    const auto& d = vehicleInfo ? vehicleInfo->deviceInfo : nullptr;
    // The name is preferred, and the address stands in when the name is missing or empty.
    if (d) bound = d->btName.value_or(std::string());
    if (bound.empty() && d) bound = d->btAddr.value_or(std::string());
    if (boundDeviceLabel->text() == bound) return;
    boundDeviceLabel->setText(bound);
    // The cell sizes its detail to the text: a name paired while the page
    // was covered gets its room.
    for (auto v = boundDeviceLabel->superview(); v; v = v->superview()) {
        // The label sits somewhere inside the cell, so the walk goes upwards and stops at the
        // first cell it meets.
        if (dynamic_cast<ui::TableViewCell*>(v.get())) {
            v->setNeedsLayout();
            break;
        }
    }
}

void KSVehicleEditTableController::onVehicleStatusUpdated(const _DEZUVUuid_t& vehicle,
                                                          const std::shared_ptr<DEZUVConnectStatusContent>&) {
    // Notices arrive for other vehicles too and are dropped here. The status that comes with one
    // is not used; updateConnectStatus asks the services for the current one.
    if (vehicleInfo && vehicle == vehicleInfo->uuid) updateConnectStatus();
}
