#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

// A read-only page of a title, its pictures side by side in a paged strip
// with a page control (hidden below two pictures), and a text: a bulletin or
// a notification. Without pictures the page has no strip.
class KSPictureDetailController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ScrollView> picsScrollView;    // none without pictures
    std::shared_ptr<ui::PageControl> picPageControl;  // none without pictures
    std::shared_ptr<ui::TextView> contentTextView;

    void loadView() override;
    void viewDidLoad() override;
    void goBack();
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    struct Content {
        std::string title;
        std::vector<std::string> pictures;  // paths of picture files
        std::string text;
    };
    KSPictureDetailController(std::string titleKey, bool withPictures);
    // What the page shows, read once when its view loads.
    virtual Content content() const = 0;

private:
    std::string m_titleKey;
    bool m_withPictures;
};
