/*
 * Shows one picture, fitted whole on black, under a button as large as the view, so that a tap
 * anywhere goes back. loadView builds the views and viewDidLoad fills in the picture. The status
 * bar goes once the view has appeared, and goBack brings it back.
 */
#include "ui/shell/KSFullImageViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

void KSFullImageViewController::loadView()
{
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight));
    v->setBackgroundColor(ui::Color::black());
    setView(v);
    myImageView = std::make_shared<ui::ImageView>(v->bounds());
    myImageView->setContentMode(ui::ContentMode::AspectFit);
    v->addSubview(myImageView);
    goBackBtn = std::make_shared<ui::Button>(v->bounds());
    // Weak because the controller owns the button and the button its action: a strong capture
    // would keep the controller alive in a cycle.
    std::weak_ptr<KSFullImageViewController> weak =
        std::static_pointer_cast<KSFullImageViewController>(shared_from_this());
    goBackBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                             if (auto s = weak.lock()) s->onGoBackBtnClicked();
                         }));
    v->addSubview(goBackBtn);
}

void KSFullImageViewController::viewDidLoad()
{
    if (myImage) myImageView->setImage(*myImage);
}

void KSFullImageViewController::viewDidAppear(bool)
{
    if (auto* app = ui::Application::current()) app->setStatusBarHidden(true);
}

void KSFullImageViewController::onGoBackBtnClicked() { goBack(); }

void KSFullImageViewController::goBack()
{
    if (auto nav = navigationController()) nav->popViewController(false);
    if (auto* app = ui::Application::current()) app->setStatusBarHidden(false);
}
