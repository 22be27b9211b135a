#pragma once

#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

// The privacy policy: the bundle's page "policy.htm" in a web view.
class KSPrivacyPolicyController : public ui::ViewController {
public:
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::WebView> webView;

    void loadView() override;
    void viewDidLoad() override;
    void goBack();
};
