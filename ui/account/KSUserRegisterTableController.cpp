/*
 * Adds the registration form's rows with their two hints and checks the entries from top to
 * bottom, returning the message of the first one refused. Name and password are stored only after
 * all checks.
 */
#include "ui/account/KSUserRegisterTableController.h"

#include "ui/shell/StaticTools.h"

void KSUserRegisterTableController::buildRows() {
    accountTextField = addFieldRow("UserReg_Account");
    accountRuleLabel = addHintToLastRow("UserReg_AccountRule");
    pwTextField = addFieldRow("UserReg_Password", true);
    passwordRuleLabel = addHintToLastRow("UserReg_PasswordRule");
    surePWTextField = addFieldRow("UserReg_SurePassword", true);
    chainReturn(accountTextField, pwTextField);
    chainReturn(pwTextField, surePWTextField);
    chainReturn(surePWTextField, nullptr);
}

std::optional<std::string> KSUserRegisterTableController::updateDataToData() {
    const auto& name = accountTextField->text();
    const auto& pw = pwTextField->text();
    const auto& sure = surePWTextField->text();
    if (isMissing(name)) return local("UserRegInputError_AccountNull");
    if (!StaticTools::isUserName(name)) return local("UserRegInputError_AccountRegule");
    if (isMissing(pw)) return local("UserRegInputError_PWNull");
    if (!StaticTools::isPassword(pw)) return local("UserRegInputError_PWRegule");
    if (isMissing(sure)) return local("UserRegInputError_SurePWNull");
    // The confirmation is compared exactly and has no format check of its own: equal to a password
    // that already passed, it is valid too. It is not stored.
    if (*sure != *pw) return local("UserRegInputError_SurePWRegule");
    account = *name;
    password = *pw;
    return std::nullopt;
}
