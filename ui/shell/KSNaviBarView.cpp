/*
 * Builds a navigation bar as one view holding two buttons, a hint picture and a centred title. The
 * constructor lays out all four with the buttons and the hint hidden. The static creators go
 * through create(), which picks the height, then set the title and fill in just the buttons they
 * were given, so a side without a spec stays hidden.
 */
#include "ui/shell/KSNaviBarView.h"

#include "platform/ui/Application.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Screen.h"
#include "ui/shell/StaticTools.h"

KSNaviBarView::KSNaviBarView(const ui::Rect& frame) : ui::View(frame) {
    // Everything is placed from the bottom edge: a bar 64 high gives y0 = 18, and 48 high buttons
    // then end at 66.
    const double w = frame.width(), y0 = frame.height() - 46;
    m_leftBtn = std::make_shared<ui::Button>(ui::Rect(0, y0, 58, 48));
    m_leftBtn->setBackgroundColor(ui::Color::rgb(0, 0, 0, 0));
    m_leftBtn->setHidden(true);
    m_leftTishiImageView = std::make_shared<ui::ImageView>(ui::Rect(2, y0 + 2, 22, 22),
                                                          ui::ImageStore::shared().image("logout_tip"));
    m_leftTishiImageView->setBackgroundColor(ui::Color::rgb(0, 0, 0, 0));
    m_leftTishiImageView->setHidden(true);
    // The right picture sits 10 points in from the button's left edge.
    m_rightBtn = std::make_shared<ui::Button>(ui::Rect(w - 58, y0, 58, 48));
    m_rightBtn->setBackgroundColor(ui::Color::rgb(0, 0, 0, 0));
    m_rightBtn->setHidden(true);
    // 68 points on each side leave a gap of 10 beside the 58 wide buttons.
    m_titleLabel = std::make_shared<ui::Label>(ui::Rect(68, y0, w - 136, 48));
    m_titleLabel->setBackgroundColor(ui::Color::rgb(0, 0, 0, 0));
    m_titleLabel->setAlignment(ui::TextAlignment::Center);
    m_titleLabel->setFont(ui::Font::system(21));
    m_titleLabel->setTextColor(ui::Color::white());
    addSubview(m_leftBtn);
    addSubview(m_leftTishiImageView);
    addSubview(m_rightBtn);
    addSubview(m_titleLabel);
}

std::shared_ptr<KSNaviBarView> KSNaviBarView::create() {
    // Without a running application the screen's constant stands in for the measured status bar
    // height.
    const ui::Application* app = ui::Application::current();
    const double statusBar = app ? app->statusBarHeight() : ui::Screen::kStatusBarHeight;
    const double height = StaticTools::isIOS7OrLater() ? statusBar + 44 : 44;
    return std::make_shared<KSNaviBarView>(ui::Rect(0, 0, ui::Screen::kWidth, height));
}

std::shared_ptr<KSNaviBarView> KSNaviBarView::createWithTitle(const std::string& title) {
    auto bar = create();
    bar->m_titleLabel->setText(title);
    return bar;
}

void KSNaviBarView::setUpButton(ui::Button& button, const ButtonSpec& spec) {
    button.setImage(ui::ImageStore::shared().image(spec.normalImage), ui::StateNormal);
    button.setImage(ui::ImageStore::shared().image(spec.selectedImage), ui::StateSelected);
    // The owner is held weakly here, but an action that captured it strongly would still keep it
    // alive, so the action has to capture weakly too.
    button.addAction(ui::ControlEvent::TouchUpInside, ui::Action(std::weak_ptr<void>(spec.target), spec.action));
    button.setHidden(false);
    // A form page's finish is its main button: Return in its last field presses it.
    button.setReturnDefault(spec.normalImage == "btn_finish_normal");
}

// Neither spec is tested for being empty; a bar with one button needs createWithTitleLeft or
// createWithTitleRight.
std::shared_ptr<KSNaviBarView> KSNaviBarView::createWithTitle(const std::string& title, const ButtonSpec& left,
                                                              const ButtonSpec& right) {
    auto bar = create();
    setUpButton(*bar->m_leftBtn, left);
    setUpButton(*bar->m_rightBtn, right);
    bar->m_titleLabel->setText(title);
    return bar;
}

std::shared_ptr<KSNaviBarView> KSNaviBarView::createWithTitleLeft(const std::string& title, const ButtonSpec& left) {
    auto bar = create();
    setUpButton(*bar->m_leftBtn, left);
    bar->m_titleLabel->setText(title);
    return bar;
}

std::shared_ptr<KSNaviBarView> KSNaviBarView::createWithTitleRight(const std::string& title, const ButtonSpec& right) {
    auto bar = create();
    setUpButton(*bar->m_rightBtn, right);
    bar->m_titleLabel->setText(title);
    return bar;
}
