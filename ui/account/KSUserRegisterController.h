#pragma once

#include "client/facade/IOLIOSGobalDelegate.h"
#include "ui/account/KSFormController.h"
#include "ui/account/KSUserRegisterTableController.h"

// The registration screen; a registration that succeeds leaves the account
// logged in and goes on to the form of its first vehicle.
class KSUserRegisterController : public KSFormController, public IOLIOSGobalDelegate {
public:
    // The register button and the policy button below the fields.
    std::shared_ptr<ui::Button> regBtn;
    std::shared_ptr<ui::Button> policyBtn;

    std::shared_ptr<KSUserRegisterTableController> contentController() const;

    void viewDidLoad() override;
    void onRegBtnClick();
    void onPolicyBtnClick();

    void onUserLoginedFailed(int error) override;
    void onUserLoginedOnline(bool online, const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;

protected:
    std::shared_ptr<KSFormTableController> makeFormTable() override;
};
