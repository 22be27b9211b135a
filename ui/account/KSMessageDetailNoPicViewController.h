#pragma once

#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

class DEZUVNotify;

// A notification without pictures: its title and its text.
class KSMessageDetailNoPicViewController : public ui::ViewController {
public:
    std::shared_ptr<DEZUVNotify> msg;

    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::Label> msgTitleLabel;
    std::shared_ptr<ui::TextView> msgContentTextView;

    void loadView() override;
    void viewDidLoad() override;
    void goBack();
};
