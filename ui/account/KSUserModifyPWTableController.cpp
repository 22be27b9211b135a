/*
 * Adds the two secure rows of the password form and reads them back, storing password and olsPW
 * together and only once both texts have passed every check.
 */
#include "ui/account/KSUserModifyPWTableController.h"

#include "ui/shell/StaticTools.h"

void KSUserModifyPWTableController::buildRows() {
    myNewPWTF = addFieldRow("ModifyPW_NewPassword", true);
    myOldPWTF = addFieldRow("ModifyPW_OldPassword", true);
    chainReturn(myNewPWTF, myOldPWTF);
    chainReturn(myOldPWTF, nullptr);
}

std::optional<std::string> KSUserModifyPWTableController::updateDataToData() {
    const auto& pw = myNewPWTF->text();
    const auto& old = myOldPWTF->text();
    if (isMissing(pw)) return local("ModifyPWInputError_PWNull");
    if (!StaticTools::isPassword(pw)) return local("ModifyPWInputError_PWRegule");
    if (isMissing(old)) return local("ModifyPWOldPWInputError_PWNull");
    if (!StaticTools::isPassword(old)) return local("ModifyPWOldPWInputError_PWRegule");
    // Reached only with both texts accepted, so a refusal leaves the pair from the last accepted
    // form.
    password = *pw;
    olsPW = *old;
    return std::nullopt;
}
