/*
 * Lays out the profile's rows, shows a profile in them and takes the edited texts back. The page
 * sets userInfo and calls updateDataToUI; on saving, updateDataToData checks the texts and writes
 * them into the same profile, which the page then sends. Taps on the portrait, password and logout
 * rows are told apart by row number, so those numbers have to match the order in buildRows. The
 * page and the profile are both held weakly and tested before use.
 */
#include "ui/account/KSUserEditTableController.h"

#include "platform/ui/ImageStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/StringFormat.h"
#include "ui/account/KSUserEditController.h"
#include "ui/shell/KSMsg.h"
#include "ui/shell/StaticTools.h"

void KSUserEditTableController::buildRows() {
    // Row 0: the portrait.
    addActionRow("UserEdit_Portrait");
    protraitImageView = std::make_shared<ui::ImageView>(ui::Rect(230, 2, 40, 40));
    lastCell()->contentView()->addSubview(protraitImageView);
    nickNameTextField = addFieldRow("UserEdit_NickName");
    emailTextField = addFieldRow("UserEdit_Email");
    telTextField = addFieldRow("UserEdit_Tel");
    nickNameTextField->setRoom(DEZUVUserSecondaryInfo::kNickNameUnits);
    emailTextField->setRoom(DEZUVUserSecondaryInfo::kEmailUnits);
    telTextField->setRoom(DEZUVUserSecondaryInfo::kTelUnits);
    addSpacerRow(20);  // row 4
    addActionRow("UserEdit_ModifyPW");
    addSpacerRow(20);  // row 6
    addActionRow("UserEdit_Logout");
    // Typing past the email's room is kept, and said at once: an address
    // cut to fit could read as another one, so ✓ refuses it until shortened.
    std::weak_ptr<KSUserEditTableController> weak =
        std::dynamic_pointer_cast<KSUserEditTableController>(shared_from_this());
    // The field keeps this action and the table owns the field, so a strong capture would make a
    // cycle and neither would be freed.
    emailTextField->setOnLimit(ui::Action(weak, [weak] {
        auto self = weak.lock();
        auto page = self ? self->parentController.lock() : nullptr;
        if (page)
            KSMsg::showShortTermMsg(*page, ui::format("UserEdit_EmailRoomFull", DEZUVUserSecondaryInfo::kEmailUnits));
    }));
    chainReturn(nickNameTextField, emailTextField);
    chainReturn(emailTextField, telTextField);
    chainReturn(telTextField, nullptr);
}

void KSUserEditTableController::viewDidLoad() {
    // buildRows has to have run by now: the image view is used below whether or not a profile is
    // set.
    updateDataToUI();
    // Clipping makes the picture follow the rounded corners.
    protraitImageView->setClipsToBounds(true);
    protraitImageView->setCornerRadius(10);
}

void KSUserEditTableController::updateDataToUI() {
    auto info = userInfo.lock();
    if (!info) return;
    const std::string path = info->portraitFilePath.value_or("");
    if (!path.empty()) {
        // A file that cannot be read shows no picture.
        protraitImageView->setImage(StaticTools::imageByScalingAndCroppingForSourceImage(
            ui::Image::fromPNG(path), protraitImageView->bounds().size));
    } else {
        protraitImageView->setImage(ui::ImageStore::shared().image("user_photo"));
    }
    nickNameTextField->setText(info->nickName);
    emailTextField->setText(info->email);
    telTextField->setText(info->tel);
}

// E-mail and telephone may be left empty; only a filled one is checked, the e-mail first. The nick
// name is taken unchecked.
std::optional<std::string> KSUserEditTableController::updateDataToData() {
    const auto& email = emailTextField->text();
    const auto& tel = telTextField->text();
    // The message names the field's room, which an address longer than the
    // profile holds has already been refused for.
    if (!isMissing(email) && !StaticTools::isEmailString(email))
        return ui::format("UserInfoInputError_EmailRegule", DEZUVUserSecondaryInfo::kEmailUnits);
    if (!isMissing(tel) && !StaticTools::isPhoneString(tel)) return local("UserInfoInputError_TelRegule");
    // Written only after both checks, so a refused form leaves the profile as it was. With the
    // profile gone nothing is written and the check still passes; goSave tests userInfo itself.
    if (auto info = userInfo.lock()) {
        info->nickName = nickNameTextField->text();
        info->tel = tel;
        info->email = email;
    }
    return std::nullopt;
}

// Rows 4 and 6 are spacers and 1 to 3 are fields, so no branch takes them. Editing is ended before
// a sheet, a new page or the logout follows.
void KSUserEditTableController::didSelectRow(int row) {
    auto parent = parentController.lock();
    if (row == 0) {
        cancelTextEditStatus();
        if (parent) parent->editPortrait();
    } else if (row == 5) {
        cancelTextEditStatus();
        auto next = ui::Scenes::shared().instantiate("mgr_user", "KSUserModifyPWController");
        auto nav = parent ? parent->navigationController() : nullptr;
        if (nav && next) nav->pushViewController(next, true);
    } else if (row == 7) {
        cancelTextEditStatus();
        if (parent) parent->onLogout();
    }
}
