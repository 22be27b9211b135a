#pragma once

#include "ui/account/KSFormTableController.h"

// The registration form's fields: login name, password and its confirmation.
class KSUserRegisterTableController : public KSFormTableController {
public:
    std::shared_ptr<ui::TextField> accountTextField;
    std::shared_ptr<ui::TextField> pwTextField;
    std::shared_ptr<ui::TextField> surePWTextField;
    // What a name and a password take, under their fields from the start.
    std::shared_ptr<ui::Label> accountRuleLabel;
    std::shared_ptr<ui::Label> passwordRuleLabel;
    std::string account;
    std::string password;

    std::optional<std::string> updateDataToData() override;

protected:
    void buildRows() override;
};
