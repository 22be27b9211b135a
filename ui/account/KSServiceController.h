#pragma once

#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

class OLIOSSPGroup;

// The service centre of the vehicle's provider: logo, name and address, and
// the ways on to its hotlines, its staff, the vehicle's maintenance and
// repair bookings and rescue requests, the provider's bulletins, and the
// account's messages.
class KSServiceController : public ui::ViewController {
public:
    _DEZUVUuid_t vehicleUuid = {};

    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::ImageView> spLogoImageView;
    std::shared_ptr<ui::Label> spTitleLabel;
    std::shared_ptr<ui::Label> spAddressLabel;
    // The provider, read once when the view loads.
    std::shared_ptr<OLIOSSPGroup> spGroup;

    void loadView() override;
    void viewDidLoad() override;
    void goBack();

    void hotlineTelBtnClick();
    void memberBtnClick();
    void maintainBtnClick();
    void repairBtnClick();
    void succorBtnClick();
    void bulletinBtnClick();
    void messagesBtnClick();

    // Asks the application to dial the number ("telprompt:" and the number);
    // a text that does not form an address dials nothing.
    static void dial(const DEZUVText& tel);

private:
    void pushSessionList(const char* identifier);
};
