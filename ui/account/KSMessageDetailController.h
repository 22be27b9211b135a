#pragma once

#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

class DEZUVNotify;

// A notification with pictures: its title, the pictures in a paged strip
// and its text.
class KSMessageDetailController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    std::shared_ptr<DEZUVNotify> msg;

    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::Label> msgTitleLabel;
    std::shared_ptr<ui::ScrollView> msgPicsScrollView;
    std::shared_ptr<ui::PageControl> msgPicPageControl;
    std::shared_ptr<ui::TextView> msgContentTextView;

    void loadView() override;
    void viewDidLoad() override;
    void goBack();
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
};
