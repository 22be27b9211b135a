#pragma once

#include <memory>

#include "client/facade/DEZUVVehicleDeviceInfo.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

// The software version of a vehicle's adapter, as the connected adapter
// reported it through the core; read once when the page loads. The page
// offers no update: its update button, check indicator and wait view stay
// hidden.
class KSVehicleDeviceSoftwareInfo : public ui::ViewController {
public:
    std::shared_ptr<DEZUVVehicleDeviceInfo> deviceInfo;
    void setDeviceInfo(std::shared_ptr<DEZUVVehicleDeviceInfo> d) { deviceInfo = std::move(d); }

    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::Label> versionLabel;
    std::shared_ptr<ui::Label> newestVersionTishiLabel;
    std::shared_ptr<ui::ActivityIndicator> checkIndicator;
    std::shared_ptr<ui::Button> updateBtn;
    std::shared_ptr<ui::View> waitView;
    std::shared_ptr<ui::ActivityIndicator> waitIndicatorView;

    void loadView() override;
    void viewDidLoad() override;
    void goBack();
    void updateBtnClick() {}
};
