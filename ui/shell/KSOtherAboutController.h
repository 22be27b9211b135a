#pragma once
// The about page: the product's web site, the privacy policy, and two hidden
// buttons whose strict alternation (left first) opens the adapter-log page.
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

class KSOtherAboutController : public ui::ViewController {
public:
    // Left-right pairs that open the adapter-log page.
    static constexpr int kLogPairs = 3;

    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::Button> webSiteBtn;
    std::shared_ptr<ui::Button> policyBtn;
    std::shared_ptr<ui::Button> leftLogBtn;
    std::shared_ptr<ui::Button> rightLogBtn;
    int leftBtnClickedCnt = 0;
    int rightBtnClickedCnt = 0;

    void loadView() override;
    void viewDidLoad() override;
    void goBack();
    void onGoYarxBtnClick();
    void onPolicyBtnClick();
    void onLeftLogBtnClicked();
    void onRightLogBtnClicked();
};
