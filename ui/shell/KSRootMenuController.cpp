/*
 * Draws the side menu: the user's portrait, name and totals on top, an embedded table below. While
 * the page shows it listens to the app services, and their events lead to two refreshes:
 * updateUserInfo rereads the header's data from the services, and updateVehicleStatus is passed on
 * to the table. No event's content is used directly, so a refresh may be repeated freely.
 * Appearing registers the listener and refreshes both parts, which catches up on what changed
 * while the page was hidden.
 */
#include "ui/shell/KSRootMenuController.h"

#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/DEZUVUserStatusInfo.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/StringFormat.h"
#include "ui/shell/KSAppServices.h"
#include "ui/shell/KSRootController.h"
#include "ui/shell/KSRootMeunTableController.h"
#include "ui/shell/StaticTools.h"

namespace {
std::string local(const char* key) { return StaticTools::getUILocalString(key); }
constexpr double kMenuWidth = ui::SideMenuContainer::kMenuWidth;
constexpr double kHeaderHeight = 168;
}  // namespace

KSRootMenuController::KSRootMenuController() = default;

// For example, 1499 metres gives 1999 / 1000 = 1 and 1500 gives 2; a total below 500 metres reads
// as 0.
std::string KSRootMenuController::distanceText(int metres) {
    // Whole kilometres, halves up; in 64 bits so that no total overflows.
    const long long km = (static_cast<long long>(metres) + 500) / 1000;
    return ui::StringFormat::render("%d %@", {km, local("KeloMeter")}, "");
}

// Cuts off the odd seconds and shows only the units that matter. 3599 gives 59 minutes, 7200 gives
// 2 hours, and 5400 gives 1 hour and 30 minutes.
std::string KSRootMenuController::driveTimeText(int seconds) {
    const int h = seconds / 3600;
    const int m = (seconds % 3600) / 60;
    if (h == 0) return ui::StringFormat::render("%d %@", {m, local("Minite")}, "");
    // From 39600 seconds, which is 11 hours, the minutes are dropped: 40000 has h = 11 and m = 6
    // but shows 11 hours only.
    if (m == 0 || seconds >= 39600) return ui::StringFormat::render("%d %@", {h, local("Hour")}, "");
    return ui::StringFormat::render("%d %@%d %@", {h, local("Hour"), m, local("Minite")}, "");
}

void KSRootMenuController::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, kMenuWidth, 568));
    v->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    setView(v);
    userImageView = std::make_shared<ui::ImageView>(ui::Rect(16, 36, 64, 64));
    userImageView->setContentMode(ui::ContentMode::AspectFill);
    userNameWelcome = std::make_shared<ui::Label>(ui::Rect(92, 36, kMenuWidth - 100, 24));
    userNameWelcome->setFont(ui::Font::boldSystem(16));
    eidtUserBtn = std::make_shared<ui::Button>(ui::Rect(86, 66, kMenuWidth - 92, 30));
    eidtUserBtn->setTitleColor(ui::Color::accent());
    // Taken weakly because the page owns the button: a strong reference in the button's action
    // would keep the page alive. It also requires the page to be held by a shared_ptr before its
    // view loads.
    std::weak_ptr<ViewController> weak = weak_from_this();
    eidtUserBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [this] { editUser(); }));
    // Makes one figure label and adds it to the root view at once, which is why these four are
    // missing from the loop that adds the other parts.
    const auto figure = [&](double x, double y, double width) {
        auto l = std::make_shared<ui::Label>(ui::Rect(x, y, width, 22));
        l->setFont(ui::Font::system(13));
        l->setTextColor(ui::Color::gray(0.25));
        v->addSubview(l);
        return l;
    };
    // Each figure is named: bare numbers read as anything. The distance and
    // time are the account's, all its cars together as the cloud keeps them;
    // the drive tab's total counts one car's trips since its reset date.
    const double half = (kMenuWidth - 32) / 2;
    userScoreLabel = figure(16, 108, half);
    userLevelLabel = figure(16 + half, 108, half);
    userDistanceLabel = figure(16, 134, half - 16);
    userDriveTimeLabel = figure(half, 134, kMenuWidth - half - 8);
    for (const auto& part : {std::static_pointer_cast<ui::View>(userImageView),
                             std::static_pointer_cast<ui::View>(userNameWelcome),
                             std::static_pointer_cast<ui::View>(eidtUserBtn)})
        v->addSubview(part);
    contentTableVIew = std::make_shared<ui::View>(ui::Rect(0, kHeaderHeight, kMenuWidth, 568 - kHeaderHeight));
    v->addSubview(contentTableVIew);
    // The embedded menu table, as the scene lays it out.
    auto table = ui::Scenes::shared().instantiateAs<KSRootMeunTableController>("Main", "KSRootMeunTableController");
    // When the scene yields no such table a plain one is built, so the steps below have a
    // controller to embed.
    if (!table) table = std::make_shared<KSRootMeunTableController>();
    addChild(table);
    table->view()->setFrame(contentTableVIew->bounds());
    contentTableVIew->addSubview(table->view());
}

// Finds the embedded table by asking each subview for its controller. It is remembered through a
// weak reference, so updateVehicleStatus must lock it and does nothing once it is gone.
void KSRootMenuController::viewDidLoad() {
    for (const auto& sub : contentTableVIew->subviews()) {
        if (auto table = std::dynamic_pointer_cast<KSRootMeunTableController>(sub->owningController())) {
            contentController = table;
            break;
        }
    }
    // Clipping is what makes the rounded corners, and the AspectFill mode, cut the portrait to its
    // frame.
    userImageView->setClipsToBounds(true);
    userImageView->setCornerRadius(10);
}

void KSRootMenuController::viewDidAppear(bool) {
    KSAppServices& s = KSAppServices::shared();
    // The cast is needed because shared_from_this() gives a pointer to a base class, while the
    // services take the listener interface.
    s.addListener(std::dynamic_pointer_cast<IOLIOSGobalDelegate>(shared_from_this()));
    updateUserInfo();
    updateVehicleStatus();
}

// Pairs with viewDidAppear: a hidden page gets no events and relies on the refresh at its next
// appearance.
void KSRootMenuController::viewDidDisappear(bool) { KSAppServices::shared().removeListener(this); }

void KSRootMenuController::updateVehicleStatus() {
    if (auto table = contentController.lock()) table->updateVehicleStatus();
}

void KSRootMenuController::updateUserInfo() {
    // The labels and the image view are made in loadView, so before that there is nothing to fill.
    if (!isViewLoaded()) return;
    KSAppServices& s = KSAppServices::shared();
    std::shared_ptr<DEZUVUserSecondaryInfo> profile = s.getSecondaryInfo();
    // Starts null and stays so without a profile or a portrait path; a file that gives no image
    // leads to the same place, the stock photo below.
    ui::Image portrait;
    if (profile && profile->portraitFilePath && !profile->portraitFilePath->empty())
        portrait = StaticTools::imageByScalingAndCroppingForSourceImage(ui::Image::fromPNG(*profile->portraitFilePath),
                                                                        userImageView->frame().size);
    if (portrait.isNull()) portrait = ui::ImageStore::shared().image("user_photo");
    userImageView->setImage(portrait);

    if (s.isLogined()) {
        userNameWelcome->setText(s.getCurAccount());
        // Both branches set the colour as well as the text, since the same label is reused after
        // login and logout; otherwise the red of the logged-out state would remain.
        userNameWelcome->setTextColor(ui::Color::rgb(0, 0, 0, 1));
        eidtUserBtn->setTitle(local("RootMenuUser_Edit"));
    } else {
        userNameWelcome->setText(local("RootMenuUser_Null"));
        userNameWelcome->setTextColor(ui::Color::rgb(1, 0, 0, 1));
        eidtUserBtn->setTitle(local("RootMenuUser_RegLogin"));
    }
    std::shared_ptr<DEZUVUserStatusInfo> stat = s.getStatInfo();
    // Without statistics a default-constructed record stands in, so the four labels are still
    // written and no figures of an earlier account are left showing.
    const DEZUVUserStatusInfo totals = stat ? *stat : DEZUVUserStatusInfo{};
    const auto named = [](const char* key, const std::string& figure) { return local(key) + " " + figure; };
    userScoreLabel->setText(named("RootMenuUser_Score", ui::StringFormat::render("%d", {totals.score}, "")));
    userLevelLabel->setText(named("RootMenuUser_Level", ui::StringFormat::render("%d", {totals.level}, "")));
    userDistanceLabel->setText(named("RootMenuUser_Distance", distanceText(totals.driveDist)));
    userDriveTimeLabel->setText(named("RootMenuUser_DriveTime", driveTimeText(totals.driveTime)));
}

// The login state is read at the moment of the tap, not taken from the button's title, which dates
// from the last refresh.
void KSRootMenuController::editUser() {
    const char* id = KSAppServices::shared().isLogined() ? "KSUserEditController" : "KSUserLoginController";
    auto root = KSRootController::getInstance();
    // A screen that could not be made arrives as null; pushAndHideMenu refuses it and the menu
    // stays open.
    if (root) root->pushAndHideMenu(ui::Scenes::shared().instantiate("mgr_user", id));
}

// The arguments are ignored here and in the handlers below: an event only says that something
// changed, and the refresh reads the current state from the services.
void KSRootMenuController::onUserLoginedOnline(bool, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) {
    updateUserInfo();
}
void KSRootMenuController::onUserOnline(const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) { updateUserInfo(); }
void KSRootMenuController::onUserLogout() { updateUserInfo(); }
void KSRootMenuController::onUserEncourageStatusUpdate(const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) {
    updateUserInfo();
}
// A connection change does not touch the account's totals, so only the table is refreshed.
void KSRootMenuController::onVehicleStatusUpdated(const _DEZUVUuid_t&, const std::shared_ptr<DEZUVConnectStatusContent>&) {
    updateVehicleStatus();
}
// Mileage feeds the account's distance in the header as well as the vehicle table, so both are
// refreshed, whichever vehicle the event names.
void KSRootMenuController::onVehicleMileageUpdate(const _DEZUVUuid_t&) {
    updateUserInfo();
    updateVehicleStatus();
}
void KSRootMenuController::onVehicleDriveInfoUpdate(const _DEZUVUuid_t&) {
    updateUserInfo();
    updateVehicleStatus();
}
