#pragma once
// One picture over the whole screen with the status bar hidden; whoever shows
// it sets myImage first.
#include <memory>
#include <optional>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

class KSFullImageViewController : public ui::ViewController {
public:
    std::optional<ui::Image> myImage;
    std::shared_ptr<ui::ImageView> myImageView;
    std::shared_ptr<ui::Button> goBackBtn;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void onGoBackBtnClicked();
    void goBack();
};
