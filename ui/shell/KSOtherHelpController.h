#pragma once
// The help page: the bundle's "help.htm" in a web view.
#include <memory>

#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

class KSOtherHelpController : public ui::ViewController {
public:
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::WebView> webView;

    void loadView() override;
    void viewDidLoad() override;
    void goBack();
};
