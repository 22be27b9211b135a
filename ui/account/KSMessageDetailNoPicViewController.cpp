#include "ui/account/KSMessageDetailNoPicViewController.h"

#include "client/facade/DEZUVNotify.h"
#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "ui/shell/KSScreenParts.h"

void KSMessageDetailNoPicViewController::loadView() {
    auto v = KSScreenParts::makeRoot(*this, ui::Color::white(), &titleView);
    const double w = ui::Screen::kWidth;
    msgTitleLabel = std::make_shared<ui::Label>(ui::Rect(15, 72, w - 30, 44));
    msgTitleLabel->setFont(ui::Font::boldSystem(17));
    msgTitleLabel->setNumberOfLines(2);
    v->addSubview(msgTitleLabel);
    msgContentTextView = std::make_shared<ui::TextView>(ui::Rect(15, 122, w - 30, ui::Screen::kHeight - 132));
    v->addSubview(msgContentTextView);
    v->addSubview(titleView);
}

void KSMessageDetailNoPicViewController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSMessageDetailNoPicViewController>(shared_from_this());
    KSScreenParts::placeBar(*titleView, KSScreenParts::backBar(me, "KSMessageDetailNoPicViewController_title",
                                                               &KSMessageDetailNoPicViewController::goBack));
    msgTitleLabel->setText(msg ? msg->title.value_or("") : "");
    msgContentTextView->setText(msg ? msg->desc.value_or("") : "");
    msgContentTextView->setEditable(false);
}

void KSMessageDetailNoPicViewController::goBack() { KSScreenParts::popAnimated(*this); }
