#include "ui/account/KSMessageDetailController.h"

#include "client/facade/DEZUVNotify.h"
#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "ui/account/KSPictureStrip.h"
#include "ui/shell/KSScreenParts.h"

void KSMessageDetailController::loadView() {
    auto v = KSScreenParts::makeRoot(*this, ui::Color::white(), &titleView);
    const double w = ui::Screen::kWidth;
    msgTitleLabel = std::make_shared<ui::Label>(ui::Rect(15, 72, w - 30, 44));
    msgTitleLabel->setFont(ui::Font::boldSystem(17));
    msgTitleLabel->setNumberOfLines(2);
    v->addSubview(msgTitleLabel);
    msgPicsScrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, 122, w, 200));
    msgPicsScrollView->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    v->addSubview(msgPicsScrollView);
    msgPicPageControl = std::make_shared<ui::PageControl>(ui::Rect(0, 300, w, 20));
    v->addSubview(msgPicPageControl);
    msgContentTextView = std::make_shared<ui::TextView>(ui::Rect(15, 330, w - 30, ui::Screen::kHeight - 340));
    v->addSubview(msgContentTextView);
    v->addSubview(titleView);
}

void KSMessageDetailController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSMessageDetailController>(shared_from_this());
    KSScreenParts::placeBar(*titleView, KSScreenParts::backBar(me, "KSMessageDetailController_title",
                                                               &KSMessageDetailController::goBack));
    msgTitleLabel->setText(msg ? msg->title.value_or("") : "");
    std::vector<std::string> paths;
    if (msg && msg->picFilePaths) paths = *msg->picFilePaths;
    KSPictureStrip::fill(*msgPicsScrollView, *msgPicPageControl, paths);
    msgPicsScrollView->setDelegate(me);
    msgContentTextView->setText(msg ? msg->desc.value_or("") : "");
    msgContentTextView->setEditable(false);
}

void KSMessageDetailController::goBack() { KSScreenParts::popAnimated(*this); }

void KSMessageDetailController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView != msgPicsScrollView.get()) return;
    KSPictureStrip::didEndDecelerating(scrollView, *msgPicPageControl);
}
