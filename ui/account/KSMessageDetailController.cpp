/*
 * Hands the shared picture page its title, picture paths and text from msg; missing parts, or a
 * missing msg, come out empty.
 */
#include "ui/account/KSMessageDetailController.h"

#include "client/facade/DEZUVNotify.h"

KSMessageDetailController::KSMessageDetailController()
    : KSPictureDetailController("KSMessageDetailController_title", true) {}

KSPictureDetailController::Content KSMessageDetailController::content() const {
    Content c;
    if (!msg) return c;
    c.title = msg->title.value_or("");
    if (msg->picFilePaths) c.pictures = *msg->picFilePaths;
    c.text = msg->desc.value_or("");
    return c;
}
