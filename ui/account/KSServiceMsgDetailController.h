#pragma once

#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

class OLIOSSPBulletin;

// One bulletin: its title, its pictures in a paged strip and its text.
class KSServiceMsgDetailController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    std::shared_ptr<OLIOSSPBulletin> bulletin;

    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::Label> bulletinTItleLabel;
    std::shared_ptr<ui::ScrollView> bulletinImageScroolView;
    std::shared_ptr<ui::PageControl> bulletinImagePageControl;
    std::shared_ptr<ui::TextView> bulletinContentTextView;

    void loadView() override;
    void viewDidLoad() override;
    void goBack();
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
};
