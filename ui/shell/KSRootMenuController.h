#pragma once

#include <memory>
#include <string>

#include "client/facade/IOLIOSGobalDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

class KSRootMeunTableController;

// The side menu's page: the user header (portrait, name or the call to log
// in, score, level, distance, driving time) over the embedded menu table.
// Listens to global events while it shows.
class KSRootMenuController : public ui::ViewController, public IOLIOSGobalDelegate {
public:
    KSRootMenuController();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void updateUserInfo();
    void editUser();

    // The header's figures: metres rounded to whole kilometres (halves up);
    // seconds as minutes, hours, or both (hours only from 11 hours on).
    static std::string distanceText(int metres);
    static std::string driveTimeText(int seconds);

    void onUserLoginedOnline(bool online, const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;
    void onUserOnline(const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;
    void onUserLogout() override;
    void onUserEncourageStatusUpdate(const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;
    void onVehicleStatusUpdated(const _DEZUVUuid_t& vehicle,
                                const std::shared_ptr<DEZUVConnectStatusContent>& status) override;
    void onVehicleMileageUpdate(const _DEZUVUuid_t& vehicle) override;
    void onVehicleDriveInfoUpdate(const _DEZUVUuid_t& vehicle) override;

    std::shared_ptr<ui::ImageView> userImageView;
    std::shared_ptr<ui::Label> userNameWelcome;
    std::shared_ptr<ui::Button> eidtUserBtn;
    std::shared_ptr<ui::Label> userScoreLabel;
    std::shared_ptr<ui::Label> userLevelLabel;
    std::shared_ptr<ui::Label> userDistanceLabel;
    std::shared_ptr<ui::Label> userDriveTimeLabel;
    std::shared_ptr<ui::View> contentTableVIew;
    std::weak_ptr<KSRootMeunTableController> contentController;

private:
    void updateVehicleStatus();
};
