/*
 * Builds the two login fields and, when both texts pass their rules, keeps them in account and
 * password for the login request.
 */
#include "ui/account/KSUserLoginTableController.h"

#include "ui/shell/StaticTools.h"

void KSUserLoginTableController::buildRows() {
    accountTextField = addFieldRow("UserLogin_Account");
    passwordTextField = addFieldRow("UserLogin_Password", true);
    chainReturn(accountTextField, passwordTextField);
    chainReturn(passwordTextField, nullptr);
}

std::optional<std::string> KSUserLoginTableController::updateDataToData() {
    // Texts are checked as typed: a leading blank fails the name rule.
    const auto& name = accountTextField->text();
    const auto& pw = passwordTextField->text();
    if (isMissing(name)) return local("UserLoginInputError_AccountNull");
    if (!StaticTools::isUserName(name)) return local("UserLoginInputError_AccountRegule");
    if (isMissing(pw)) return local("UserLoginInputError_PWNull");
    if (!StaticTools::isPassword(pw)) return local("UserLoginInputError_PWRegule");
    // Set together and last, so a refused form keeps the texts that passed before. The isMissing
    // tests above have to come before these dereferences.
    account = *name;
    password = *pw;
    return std::nullopt;
}
