#pragma once

#include "ui/account/KSFormTableController.h"

// The login form's fields: the login name and the password (secure entry).
class KSUserLoginTableController : public KSFormTableController {
public:
    std::shared_ptr<ui::TextField> accountTextField;
    std::shared_ptr<ui::TextField> passwordTextField;
    // The texts of the last check that passed; the request sends these.
    std::string account;
    std::string password;

    std::optional<std::string> updateDataToData() override;

protected:
    void buildRows() override;
};
