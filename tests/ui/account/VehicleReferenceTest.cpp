// Pictures of the vehicle screens, compared with reviewed references.
#include "VehicleFixture.h"
#include "ui/account/KSVehicleDeviceController.h"
#include "ui/account/KSVehicleEditController.h"

namespace {

// Puts fixed texts and one fully filled vehicle behind the screens, so that a picture changes only
// when the drawing does.
struct VehiclePictures : VehicleScreens {
    void SetUp() override {
        VehicleScreens::SetUp();
        // These keys go into the string table that all screens share. A text changed here changes
        // the pictures, so the references have to follow.
        const std::pair<const char*, const char*> texts[] = {
            {"KSVehicleEditController_title", "Vehicle"},
            {"VehicleEdit_Connect", "Adapter"},
            {"VehicleEdit_BindDevice", "Bind an adapter"},
            {"VehicleEdit_DeviceVersion", "Adapter software"},
            {"VehicleEdit_DeviceSelfCheck", "Adapter self-check"},
            {"VehicleEdit_DeviceTourFiles", "Tours on the adapter"},
            {"VehicleEdit_VehicleType", "Type"},
            {"VehicleEdit_GearBox", "Gear box"},
            {"VehicleEdit_VehicleED", "Engine (l)"},
            {"VehicleEdit_FuelType", "Fuel"},
            {"VehicleEdit_FuelPrice", "Fuel price"},
            {"VehicleEdit_VehicleNo", "Plate"},
            {"KestrovaneDeviceBindNoConnect", "Not connected"},
            {"Vehicle_GearBoxKind_AUTO", "Automatic"},
            {"KSVehicleDeviceController_title", "Adapter"},
            {"KSVehicleDeviceController_Search", "Search"},
            {"KSVehicleDeviceController_Buy", "Buy"},
            {"KSVehicleDeviceController_Bind", "Bind"},
            {"KSVehicleDeviceController_SelfCheck", "Check"},
        };
        for (auto [key, text] : texts) ui::Strings::shared().set(key, text);
        // The only vehicle added here. Both tests reach it as FakeVehicles::id(0).
        auto& v = cars.add("B-KV 1");
        v.baseInfo->vehicleType = FakeAccount::groupId(0);
        v.baseInfo->gearBoxKind = 2;
        v.baseInfo->vehicleED = 1.6f;
        v.baseInfo->gasPrice = 7.35f;
        v.baseInfo->gasKind = 95;
        // The same address as the first adapter handed to the binding screen below, so that one
        // listed row is the bound adapter and the other, ending in 22, is not.
        v.deviceInfo->btAddr = "01-02-0A-0B-C0-21";
        v.deviceInfo->btName = "YARX";
    }
    void TearDown() override {
        // The table outlives the fixture, so texts left in it would show up in later tests.
        ui::Strings::shared().clear();
        VehicleScreens::TearDown();
    }
    // On a mismatch the reason from the host is printed. The check does not stop the test.
    void expectReference(const char* name) {
        std::string why;
        EXPECT_TRUE(host.matchesReference(name, &why)) << why;
    }
};

}  // namespace

TEST_F(VehiclePictures, Editor) {
    auto editor = ui::Scenes::shared().instantiateAs<KSVehicleEditController>("mgr_vehicle", "KSVehicleEditController");
    // Set before the push, so that the screen knows its vehicle by the time it is shown.
    editor->vehicleUuid = FakeVehicles::id(0);
    nav->pushViewController(editor, false);
    // Lets the screen settle before it is compared.
    host.advance(1);
    expectReference("vehicle_editor");
}

TEST_F(VehiclePictures, BindingWithAnAdapterFound) {
    auto screen = ui::Scenes::shared().instantiateAs<KSVehicleDeviceController>("mgr_vehicle",
                                                                                "KSVehicleDeviceController");
    screen->vehicleUuid = FakeVehicles::id(0);
    nav->pushViewController(screen, false);
    host.advance(1);
    // The result list is built by hand and given straight to searchFinished, so the picture
    // depends on no search, worker or Bluetooth timing.
    auto list = std::make_shared<KSVehicleDeviceController::DeviceList>();
    for (auto [addr, name] : {std::pair{"01-02-0A-0B-C0-21", "YARX"}, std::pair{"01-02-0A-0B-C0-22", "QV305"}}) {
        auto d = std::make_shared<DEZUVVehicleDeviceInfo>();
        d->btAddr = addr;
        d->btName = name;
        list->push_back(d);
    }
    screen->searchFinished(list);
    host.advance(1);
    expectReference("vehicle_binding_found");
}
