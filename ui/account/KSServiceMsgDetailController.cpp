/*
 * Turns a bulletin into the title, pictures and text of the picture page it is built on.
 */
#include "ui/account/KSServiceMsgDetailController.h"

#include "client/facade/OLIOSSPBulletin.h"

KSServiceMsgDetailController::KSServiceMsgDetailController()
    : KSPictureDetailController("KSServiceMsgDetailController_title", true) {}

KSPictureDetailController::Content KSServiceMsgDetailController::content() const {
    Content c;
    // Without a bulletin the content stays as constructed; unset fields become empty text.
    if (!bulletin) return c;
    c.title = bulletin->title.value_or("");
    if (bulletin->pics) c.pictures = *bulletin->pics;
    c.text = bulletin->desc.value_or("");
    return c;
}
