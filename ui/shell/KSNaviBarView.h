#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The screens' own navigation bar: a title and up to two picture buttons in a
// row that ends 2 points below the bar, under the status bar on systems from
// version 7 on; a hint picture at the left edge marks that nobody is logged in.
class KSNaviBarView : public ui::View {
public:
    explicit KSNaviBarView(const ui::Rect& frame);

    // The button's pictures and what a tap does (the owner is not kept).
    struct ButtonSpec {
        std::string normalImage;
        std::string selectedImage;
        std::shared_ptr<void> target;
        std::function<void()> action;
    };

    static std::shared_ptr<KSNaviBarView> create();
    static std::shared_ptr<KSNaviBarView> createWithTitle(const std::string& title);
    static std::shared_ptr<KSNaviBarView> createWithTitle(const std::string& title, const ButtonSpec& left,
                                                          const ButtonSpec& right);
    static std::shared_ptr<KSNaviBarView> createWithTitleLeft(const std::string& title, const ButtonSpec& left);
    static std::shared_ptr<KSNaviBarView> createWithTitleRight(const std::string& title, const ButtonSpec& right);

    const std::shared_ptr<ui::Button>& leftBtn() const { return m_leftBtn; }
    const std::shared_ptr<ui::Button>& rightBtn() const { return m_rightBtn; }
    const std::shared_ptr<ui::ImageView>& leftTishiImageView() const { return m_leftTishiImageView; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return m_titleLabel; }

private:
    static void setUpButton(ui::Button& button, const ButtonSpec& spec);
    std::shared_ptr<ui::Button> m_leftBtn;
    std::shared_ptr<ui::ImageView> m_leftTishiImageView;
    std::shared_ptr<ui::Button> m_rightBtn;
    std::shared_ptr<ui::Label> m_titleLabel;
};
