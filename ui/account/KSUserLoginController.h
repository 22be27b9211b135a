#pragma once

#include "client/facade/IOLIOSGobalDelegate.h"
#include "ui/account/KSFormController.h"
#include "ui/account/KSUserLoginTableController.h"

// The login screen: checks the form, asks the facade to log in and waits for
// the login's outcome as a global listener, only while a request runs.
class KSUserLoginController : public KSFormController, public IOLIOSGobalDelegate {
public:
    // The login button and the register button below the fields.
    std::shared_ptr<ui::Button> loginBtn;
    std::shared_ptr<ui::Button> regBtn;

    std::shared_ptr<KSUserLoginTableController> contentController() const;

    void viewDidLoad() override;
    void onLoginBtnClick();
    void onRegBtnClick();

    void onUserLoginedFailed(int error) override;
    void onUserLoginedOnline(bool online, const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;

protected:
    std::shared_ptr<KSFormTableController> makeFormTable() override;

private:
    void stopListening();
};
