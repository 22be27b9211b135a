#pragma once

#include "ui/account/KSFormTableController.h"

// The password form: the new password, then the old one; both secure entry.
class KSUserModifyPWTableController : public KSFormTableController {
public:
    std::shared_ptr<ui::TextField> myNewPWTF;
    std::shared_ptr<ui::TextField> myOldPWTF;
    std::string password;
    std::string olsPW;

    std::optional<std::string> updateDataToData() override;

protected:
    void buildRows() override;
    bool titlesTakeTheirRoom() const override { return true; }
};
