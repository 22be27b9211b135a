/*
 * Shows the service provider of one vehicle, with its logo, name and address, above a grid of
 * buttons that lead to further screens. loadView builds the views and binds each button to a
 * method; viewDidLoad then reads the provider into spGroup. The hotline and member screens are
 * handed that same group object, while the paged lists get only the vehicle's id and read their
 * own records. The caller must set vehicleUuid before the view loads, as the provider is looked up
 * by it.
 */
#include "ui/account/KSServiceController.h"

#include "client/facade/OLIOSSPGroup.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "ui/account/KSMessagesController.h"
#include "ui/account/KSServiceHotlineTelsController.h"
#include "ui/account/KSServiceMembersController.h"
#include "ui/account/KSServiceMsgsController.h"
#include "ui/account/KSServiceServices.h"
#include "ui/account/KSSessionListController.h"
#include "ui/shell/KSScreenParts.h"

namespace {

// Characters an address may hold as it is; anything else (a blank, quotes,
// angle brackets, non-ASCII) makes the text no address at all.
bool isAddressText(const std::string& text) {
    static const std::string allowed = "-._~:/?#[]@!$&'()*+,;=%";
    // Read as unsigned char because isalnum is undefined for negative values, which a plain char
    // may give for a non-ASCII byte.
    for (unsigned char c : text) {
        if (std::isalnum(c)) continue;
        if (c < 0x80 && allowed.find(static_cast<char>(c)) != std::string::npos) continue;
        return false;
    }
    return true;
}

}  // namespace

// The whole address is checked, prefix included, whose colon is among the allowed characters. A
// number such as "400-800" is opened; "400 800" is dropped silently because of its blank.
void KSServiceController::dial(const DEZUVText& tel) {
    const std::string url = "telprompt:" + tel.value_or("");
    auto* app = ui::Application::current();
    if (app && isAddressText(url)) app->openURL(url);
}

void KSServiceController::loadView() {
    auto v = KSScreenParts::makeRoot(*this, ui::Color::rgb255(236, 240, 241), &titleView);
    const double w = ui::Screen::kWidth;
    auto head = std::make_shared<ui::View>(ui::Rect(0, 64, w, 110));
    head->setBackgroundColor(ui::Color::white());
    v->addSubview(head);
    spLogoImageView = std::make_shared<ui::ImageView>(ui::Rect(15, 15, 80, 80));
    head->addSubview(spLogoImageView);
    // Text starts at 110, which is the logo's 15 margin, its 80 width and a gap of 15; the width
    // of w - 125 leaves 15 free on the right.
    spTitleLabel = std::make_shared<ui::Label>(ui::Rect(110, 18, w - 125, 26));
    spTitleLabel->setFont(ui::Font::boldSystem(17));
    head->addSubview(spTitleLabel);
    spAddressLabel = std::make_shared<ui::Label>(ui::Rect(110, 48, w - 125, 44));
    spAddressLabel->setFont(ui::Font::system(14));
    spAddressLabel->setTextColor(ui::Color::gray(0.4));
    spAddressLabel->setNumberOfLines(2);
    head->addSubview(spAddressLabel);

    // The buttons belong to this page's own view, so a strong pointer in their actions could keep
    // the page alive through itself.
    std::weak_ptr<KSServiceController> weak = std::dynamic_pointer_cast<KSServiceController>(shared_from_this());
    // One row per button: its text key, the method it calls and its colour. The order of the rows
    // is the order in the grid, left to right and then down, so a new button needs only a new row.
    struct Entry {
        const char* key;
        void (KSServiceController::*action)();
        ui::Color color;
    };
    const Entry entries[] = {
        {"KSServiceController_Hotline", &KSServiceController::hotlineTelBtnClick, ui::Color::rgb255(41, 128, 185)},
        {"KSServiceController_Member", &KSServiceController::memberBtnClick, ui::Color::rgb255(41, 128, 185)},
        {"KSServiceController_Maintain", &KSServiceController::maintainBtnClick, ui::Color::rgb255(39, 174, 96)},
        {"KSServiceController_Repair", &KSServiceController::repairBtnClick, ui::Color::rgb255(39, 174, 96)},
        {"KSServiceController_Succor", &KSServiceController::succorBtnClick, ui::Color::rgb255(192, 57, 43)},
        {"KSServiceController_Bulletin", &KSServiceController::bulletinBtnClick, ui::Color::rgb255(142, 68, 173)},
        {"KSServiceController_Messages", &KSServiceController::messagesBtnClick, ui::Color::rgb255(142, 68, 173)},
    };
    // Two columns share the width after three gaps of 15: at a width of 320 each button is 137.5
    // wide and the second column starts at 167.5.
    const double bw = (w - 45) / 2;
    int i = 0;
    for (const auto& e : entries) {
        const double x = 15 + (i % 2) * (bw + 15);
        // Rows are 58 apart, a 44 high button and a gap of 14. The seventh entry (i = 6) stands
        // alone on the left at 194 + 3 * 58 = 368.
        const double y = 194 + (i / 2) * 58;
        auto b = KSScreenParts::makeButton(ui::Rect(x, y, bw, 44), e.key, e.color);
        // Copied and captured by value, since the table is a local that is gone once loadView
        // returns, long before a button is touched.
        auto action = e.action;
        b->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak, action] {
                         if (auto s = weak.lock()) ((*s).*action)();
                     }));
        v->addSubview(b);
        ++i;
    }
    v->addSubview(titleView);
}

void KSServiceController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSServiceController>(shared_from_this());
    KSScreenParts::placeBar(*titleView,
                            KSScreenParts::backBar(me, "KSServiceController_title", &KSServiceController::goBack));
    // Made before the read and kept whatever its outcome, so the labels below and the screens
    // opened later have a group to work with.
    spGroup = std::make_shared<OLIOSSPGroup>();
    // A provider that cannot be read leaves the new group's empty values.
    auto& s = KSServiceServices::shared();
    if (s.getSP) s.getSP(spGroup.get(), vehicleUuid);
    if (spGroup->logoFilePath && !spGroup->logoFilePath->empty())
        spLogoImageView->setImage(ui::Image::fromPNG(*spGroup->logoFilePath));
    spTitleLabel->setText(spGroup->name.value_or(""));
    spAddressLabel->setText(spGroup->addr.value_or(""));
}

void KSServiceController::goBack() { KSScreenParts::popAnimated(*this); }

void KSServiceController::hotlineTelBtnClick() {
    auto page = ui::Scenes::shared().instantiateAs<KSServiceHotlineTelsController>("mgr_service_center",
                                                                                  "KSServiceHotlineTelsController");
    auto nav = navigationController();
    if (!page || !nav) return;
    // Shared, not copied: the next screen sees the very object this page holds. It is set before
    // the push so that the screen has it when it appears.
    page->spGroup = spGroup;
    nav->pushViewController(page, true);
}

void KSServiceController::memberBtnClick() {
    auto page = ui::Scenes::shared().instantiateAs<KSServiceMembersController>("mgr_service_center",
                                                                              "KSServiceMembersController");
    auto nav = navigationController();
    if (!page || !nav) return;
    page->spGroup = spGroup;
    nav->pushViewController(page, true);
}

// One method serves every list through their common base, so the identifier must name a screen
// derived from KSPagedSearchController.
void KSServiceController::pushSessionList(const char* identifier) {
    auto page = ui::Scenes::shared().instantiateAs<KSPagedSearchController>("mgr_service_center", identifier);
    auto nav = navigationController();
    if (!page || !nav) return;
    // Must come before the push: the list's viewDidLoad looks up the stored result by this id and
    // may begin a search with it at once.
    page->vehicleUuid = vehicleUuid;
    nav->pushViewController(page, true);
}

void KSServiceController::maintainBtnClick() { pushSessionList("KSMaintainReportsController"); }
void KSServiceController::repairBtnClick() { pushSessionList("KSRepairReportsController"); }
void KSServiceController::succorBtnClick() { pushSessionList("KSSuccorReportsController"); }
void KSServiceController::bulletinBtnClick() { pushSessionList("KSServiceMsgsController"); }

// Takes no vehicle, unlike the lists above, because the notifications belong to the account. With
// nothing to set on the screen, its exact type is not needed here.
void KSServiceController::messagesBtnClick() {
    auto page = ui::Scenes::shared().instantiate("mgr_message", "KSMessagesController");
    auto nav = navigationController();
    if (!page || !nav) return;
    nav->pushViewController(page, true);
}
