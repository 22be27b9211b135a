/*
 * Hands the shared picture page the title and text from msg and leaves its pictures empty; without
 * a msg, everything stays empty.
 */
#include "ui/account/KSMessageDetailNoPicViewController.h"

#include "client/facade/DEZUVNotify.h"

KSMessageDetailNoPicViewController::KSMessageDetailNoPicViewController()
    : KSPictureDetailController("KSMessageDetailNoPicViewController_title", false) {}

KSPictureDetailController::Content KSMessageDetailNoPicViewController::content() const {
    Content c;
    if (!msg) return c;
    c.title = msg->title.value_or("");
    c.text = msg->desc.value_or("");
    return c;
}
