#pragma once

#include <memory>

#include "platform/ui/WebView.h"
#include "platform/ui/ViewController.h"

// The page where an adapter can be bought: the address the string table
// holds under "VehicleDeviceBuyURL", shown and not fetched.
class KSVehicleDeviceBuyController : public ui::ViewController {
public:
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::WebView> webView;

    void loadView() override;
    void viewDidLoad() override;
    void goBack();
    // Only http and https addresses with a host are loaded.
    static bool isWebAddress(const std::string& text);
};
