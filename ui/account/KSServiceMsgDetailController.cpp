#include "ui/account/KSServiceMsgDetailController.h"

#include "client/facade/OLIOSSPBulletin.h"
#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "ui/account/KSPictureStrip.h"
#include "ui/shell/KSScreenParts.h"

void KSServiceMsgDetailController::loadView() {
    auto v = KSScreenParts::makeRoot(*this, ui::Color::white(), &titleView);
    const double w = ui::Screen::kWidth;
    bulletinTItleLabel = std::make_shared<ui::Label>(ui::Rect(15, 72, w - 30, 44));
    bulletinTItleLabel->setFont(ui::Font::boldSystem(17));
    bulletinTItleLabel->setNumberOfLines(2);
    v->addSubview(bulletinTItleLabel);
    bulletinImageScroolView = std::make_shared<ui::ScrollView>(ui::Rect(0, 122, w, 200));
    bulletinImageScroolView->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    v->addSubview(bulletinImageScroolView);
    bulletinImagePageControl = std::make_shared<ui::PageControl>(ui::Rect(0, 300, w, 20));
    v->addSubview(bulletinImagePageControl);
    bulletinContentTextView = std::make_shared<ui::TextView>(ui::Rect(15, 330, w - 30, ui::Screen::kHeight - 340));
    v->addSubview(bulletinContentTextView);
    v->addSubview(titleView);
}

void KSServiceMsgDetailController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSServiceMsgDetailController>(shared_from_this());
    KSScreenParts::placeBar(*titleView, KSScreenParts::backBar(me, "KSServiceMsgDetailController_title",
                                                               &KSServiceMsgDetailController::goBack));
    bulletinTItleLabel->setText(bulletin ? bulletin->title.value_or("") : "");
    std::vector<std::string> paths;
    if (bulletin && bulletin->pics) paths = *bulletin->pics;
    KSPictureStrip::fill(*bulletinImageScroolView, *bulletinImagePageControl, paths);
    bulletinImageScroolView->setDelegate(me);
    bulletinContentTextView->setText(bulletin ? bulletin->desc.value_or("") : "");
    bulletinContentTextView->setEditable(false);
}

void KSServiceMsgDetailController::goBack() { KSScreenParts::popAnimated(*this); }

void KSServiceMsgDetailController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView != bulletinImageScroolView.get()) return;
    KSPictureStrip::didEndDecelerating(scrollView, *bulletinImagePageControl);
}
