#pragma once

#include "client/facade/IOLIOSDelegate.h"
#include "ui/account/KSFormController.h"
#include "ui/account/KSUserModifyPWTableController.h"

// The password change: one request, its result through the delegate.
class KSUserModifyPWController : public KSFormController, public IOLIOSDelegate {
public:
    // The facade keeps a plain pointer to the form while a change runs.
    ~KSUserModifyPWController() override;

    // The change button below the fields.
    std::shared_ptr<ui::Button> modifyBtn;

    std::shared_ptr<KSUserModifyPWTableController> contentController() const;

    void viewDidLoad() override;
    void blankBtnOnClick();
    void onModifyPW();
    void onFinished(int result) override;

protected:
    std::shared_ptr<KSFormTableController> makeFormTable() override;
};
