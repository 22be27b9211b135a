/*
 * Builds the side menu's table and turns its taps into facade calls or pushed pages. The connect
 * button leads to connectOrDisconnectVehicle, which connects at once, refuses when nobody is
 * logged in, or asks first through an alert whose confirmation lands in onDisconnectOK or
 * onNoBindConnectOk. Whenever a connection or disconnection has been requested,
 * updateVehicleStatus redraws row 0 from what KSAppServices reports, so no copy of the vehicle's
 * state is kept here. The one flag held between taps is m_connectJustBegan. The other rows pass
 * through didSelectRow, and pages open through KSRootController, which hides the menu.
 */
#include "ui/shell/KSRootMeunTableController.h"

#include "client/facade/DEZUVConnectStatusContent.h"
#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleDeviceInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "platform/mainloop/MainLoop.h"
#include "platform/share/FeedbackPanel.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/StringFormat.h"
#include "ui/shell/KSAppKeys.h"
#include "ui/shell/KSAppServices.h"
#include "ui/shell/KSOtherMapController.h"
#include "ui/shell/KSRootController.h"
#include "ui/shell/StaticTools.h"

namespace {

std::string local(const char* key) { return StaticTools::getUILocalString(key); }

// A missing text and a present but empty one count alike, so a caller may dereference the text
// once this returns false.
bool emptyText(const DEZUVText& t) { return !t || t->empty(); }

// The refusal for actions that need a login; callers return right after it without touching the
// facade.
void demoUserAlert() { StaticTools::showAlertWithTitle(local("NoOperator_DemoUser"), "", local("btn_sure")); }
// A connection or disconnection the facade refused: the menu says so and
// keeps showing the state the vehicle is in.
void failedAlert() { StaticTools::showAlertWithTitle(local("DEZUV_Ret_failed"), "", local("btn_sure")); }

// The texts of rows 1 to 7.
const char* const kRowKeys[] = {"RootMenu_Vehicles", "RootMenu_Service", "RootMenu_Map", "RootMenu_Setting",
                                "RootMenu_Feedback", "RootMenu_Help",    "RootMenu_About"};

}  // namespace

KSRootMeunTableController::KSRootMeunTableController() = default;

// The holder is a local static, so it exists from the first call on, whatever order the program's
// statics start in. It is returned by reference: assigning to the result sets the factory for
// every instance of the menu.
std::function<std::shared_ptr<ui::ViewController>(ui::Action)>& KSRootMeunTableController::vehiclePickerFactory() {
    static std::function<std::shared_ptr<ui::ViewController>(ui::Action)> factory;
    return factory;
}

std::function<std::shared_ptr<ui::ViewController>(const _DEZUVUuid_t&)>& KSRootMeunTableController::servicePageFactory() {
    static std::function<std::shared_ptr<ui::ViewController>(const _DEZUVUuid_t&)> factory;
    return factory;
}

void KSRootMeunTableController::loadView() {
    const double width = ui::SideMenuContainer::kMenuWidth;
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, width, 400));
    setView(v);
    tableView = std::make_shared<ui::TableView>(v->bounds());
    tableView->setRowHeight(kRowHeight);
    v->addSubview(tableView);

    vehicleStatusCell = std::make_shared<ui::TableViewCell>("vehicleStatusCell");
    // Row 0 does nothing when chosen: its buttons are the stops of the keyboard.
    vehicleStatusCell->setSelectionColor(std::nullopt);
    auto content = vehicleStatusCell->contentView();
    vehicleNameLabel = std::make_shared<ui::Label>(ui::Rect(16, 8, width - 80, 24));
    vehicleNameLabel->setFont(ui::Font::boldSystem(15));
    // Two lines beside "Change": a longer state ("Setting up the adapter")
    // keeps its size rather than shrinking to fit one.
    vehicleStatusLabel = std::make_shared<ui::Label>(ui::Rect(16, 31, width - 150, 32));
    vehicleStatusLabel->setFont(ui::Font::system(13));
    vehicleStatusLabel->setNumberOfLines(2);
    vehicleStatusLabel->setTextColor(ui::Color::gray(0.35));
    changeVehicleBtn = std::make_shared<ui::Button>(ui::Rect(width - 130, 30, 64, 28));
    changeVehicleBtn->setTitle(local("RootMenuVehicle_Change"));
    changeVehicleBtn->setTitleColor(ui::Color::accent());
    changeVehicleBtn->setFont(ui::Font::system(13));
    connectVehicleBtn = std::make_shared<ui::Button>(ui::Rect(width - 56, 10, 44, 44));
    // The button actions capture a raw this, so the weak owner is handed over with them.
    // weak_from_this is empty until a shared_ptr owns the controller, so the view must not be
    // loaded from the constructor.
    std::weak_ptr<ViewController> weak = weak_from_this();
    connectVehicleBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [this] { connectOrDisconnectVehicle(); }));
    changeVehicleBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [this] { changeVehicleClick(); }));
    for (const auto& part : {std::static_pointer_cast<ui::View>(vehicleNameLabel),
                             std::static_pointer_cast<ui::View>(vehicleStatusLabel),
                             std::static_pointer_cast<ui::View>(changeVehicleBtn),
                             std::static_pointer_cast<ui::View>(connectVehicleBtn)})
        content->addSubview(part);

    m_source = std::make_shared<ui::StaticTableSource>();
    ui::StaticTableSource::Section section;
    // The rows must follow the order of the Row enum, because didSelectRow knows a row only by its
    // index. The status cell takes index 0, so the first entry of kRowKeys lands on 1,
    // kRowVehicles, and the last on 7, kRowAbout. A new row needs its key and its enum value at
    // the same place.
    section.rows.push_back({vehicleStatusCell, kStatusRowHeight});
    for (const char* key : kRowKeys) {
        auto cell = std::make_shared<ui::TableViewCell>("menuCell");
        cell->textLabel()->setText(local(key));
        cell->setAccessory(ui::CellAccessory::DisclosureIndicator);
        section.rows.push_back({cell, kRowHeight});
    }
    m_source->sections.push_back(section);
    m_source->onSelect = [this](ui::IndexPath ip) { didSelectRow(ip); };
    tableView->setDataSource(m_source);
    tableView->setDelegate(m_source);
    // Comes last because it writes to the labels and the connect button made above.
    updateVehicleStatus();
}

void KSRootMeunTableController::updateVehicleStatus() {
    // The labels and buttons are null until loadView has made them, so an earlier call does
    // nothing; loadView fills the row itself.
    if (!isViewLoaded()) return;
    KSAppServices& s = KSAppServices::shared();
    auto& images = ui::ImageStore::shared();
    const auto buttonLook = [&](const char* normal, const char* selected) {
        connectVehicleBtn->setImage(images.image(normal), ui::StateNormal);
        connectVehicleBtn->setImage(images.image(selected), ui::StateSelected);
    };
    if (!s.isLogined()) {
        buttonLook("icon_connect", "icon_connect_on");
        vehicleStatusLabel->setText(local("VehicleUnConnected"));
        vehicleNameLabel->setText(local("RootMenuVehicle_NULL"));
        return;
    }
    const _DEZUVUuid_t vehicle = s.getCurSelVehicle();
    if (s.isConnectVehicle()) {
        buttonLook("icon_disconnect", "icon_disconnect_on");
        // The content starts out empty, so if no text is filled in the label goes blank instead of
        // keeping the previous state's words.
        DEZUVConnectStatusContent status;
        s.getVehicleConnectStatusContent(&status, vehicle);
        vehicleStatusLabel->setText(status.statusContent.value_or(""));
    } else {
        buttonLook("icon_connect", "icon_connect_on");
        vehicleStatusLabel->setText(local("VehicleUnConnected"));
    }
    DEZUVVehicleInfo info;
    const bool known = s.getVehicle(&info, vehicle);
    if (known && info.baseInfo && !emptyText(info.baseInfo->vehicleID)) {
        vehicleNameLabel->setText(*info.baseInfo->vehicleID);
    } else {
        // Without a vehicleID the title is numbered from the vehicle's index, which counts from 0:
        // index 0 is shown as 1.
        vehicleNameLabel->setText(ui::format("VehicleDefTitleFormat", s.getVehicleIdx(vehicle) + 1));
    }
}

// The order of the tests matters: the tap window first, then the login, then an existing
// connection, and the adapter's binding only when a new connection is wanted.
void KSRootMeunTableController::connectOrDisconnectVehicle() {
    if (m_connectJustBegan) return;
    KSAppServices& s = KSAppServices::shared();
    if (!s.isLogined()) {
        demoUserAlert();
        return;
    }
    std::weak_ptr<ViewController> weak = weak_from_this();
    const auto self = shared_from_this();
    if (s.isConnectVehicle()) {
        // The callback holds a weak pointer, so it does not keep the menu alive while the alert is
        // open, and this is used only if the controller still exists.
        StaticTools::showAlertWithContent(local("KSVehicleDisConnectTishi"), self, [weak, this] {
            if (weak.lock()) onDisconnectOK();
        });
        return;
    }
    DEZUVVehicleInfo info;
    const bool known = s.getVehicle(&info, s.getCurSelVehicle());
    // Either the Bluetooth address or the name is enough to count as bound: an empty btAddr with a
    // filled btName connects directly. Missing vehicle or device details count as unbound, and
    // testing them first guards the dereferences after them.
    const bool unbound = !known || !info.deviceInfo ||
                         (emptyText(info.deviceInfo->btAddr) && emptyText(info.deviceInfo->btName));
    if (unbound) {
        // An unbound vehicle is not refused: the user is asked, and onNoBindConnectOk then makes
        // the connection.
        StaticTools::showAlertWithContent(local("KSVehicleNoBindConnectTishi"), self, [weak, this] {
            if (weak.lock()) onNoBindConnectOk();
        });
        return;
    }
    // Only an accepted connection opens the tap window; after a refusal the button can be tried
    // again at once.
    if (!s.connectVehicle()) failedAlert();
    else connectionBegan();
    updateVehicleStatus();
}

void KSRootMeunTableController::connectionBegan() {
    ui::MainLoop* loop = ui::MainLoop::current();
    // Without a loop nothing would ever clear the flag and the button would stay dead, so the
    // window is skipped.
    if (!loop) return;
    m_connectJustBegan = true;
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Clears the flag after kDoubleTapSeconds: a tap 0.3 s after the connection began is dropped,
    // one at 0.6 s is handled and, if connected, asks to disconnect.
    loop->postAfter(
        kDoubleTapSeconds,
        [weak, this] {
            if (weak.lock()) m_connectJustBegan = false;
        },
        weak);
}

void KSRootMeunTableController::onDisconnectOK() {
    if (!KSAppServices::shared().disconnectVehicle()) failedAlert();
    updateVehicleStatus();
}

void KSRootMeunTableController::onNoBindConnectOk() {
    // Ends as the direct connection does, tap window included, because connectOrDisconnectVehicle
    // returned as soon as it had shown the alert.
    if (!KSAppServices::shared().connectVehicle()) failedAlert();
    else connectionBegan();
    updateVehicleStatus();
}

void KSRootMeunTableController::changeVehicleClick() {
    if (!KSAppServices::shared().isLogined()) {
        demoUserAlert();
        return;
    }
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The weak pointer is to the base class, hence the cast back before selVehicleBack can be
    // called.
    ui::Action back(weak, [weak] {
        if (auto self = std::dynamic_pointer_cast<KSRootMeunTableController>(weak.lock())) self->selVehicleBack();
    });
    auto& open = vehiclePickerFactory();
    // Only a picker made by the factory receives the back action; the plain scene is made without
    // it.
    auto picker = open ? open(back) : ui::Scenes::shared().instantiate("mgr_vehicle", "KSVehicleSelViewController");
    if (!picker) return;
    if (auto root = KSRootController::getInstance()) root->pushAndHideMenu(picker);
}

// Opening the picker hid the menu, so coming back from it shows the menu again.
void KSRootMeunTableController::selVehicleBack() {
    if (auto root = KSRootController::getInstance()) root->showMenu(true);
}

void KSRootMeunTableController::didSelectRow(ui::IndexPath ip) {
    // Done before any early return, so a row that ends in an alert does not stay highlighted.
    tableView->deselectRow(ip);
    KSAppServices& s = KSAppServices::shared();
    auto root = KSRootController::getInstance();
    const auto push = [&](const std::shared_ptr<ui::ViewController>& page) {
        if (root) root->pushAndHideMenu(page);
    };
    auto& scenes = ui::Scenes::shared();
    const int row = ip.row;
    // Only these two rows need a login; the map, settings, feedback, help and about open without
    // one.
    if ((row == kRowVehicles || row == kRowService) && !s.isLogined()) {
        demoUserAlert();
        return;
    }
    switch (row) {
        case kRowVehicles: push(scenes.instantiate("mgr_vehicle", "KSKestrovaneController")); break;
        case kRowService: {
            const _DEZUVUuid_t vehicle = s.getCurSelVehicle();
            // A vehicle without a service provider gets an alert, and no page is made for it.
            if (!s.hasSPByVehicle(vehicle)) {
                StaticTools::showAlertWithTitle(local("NoOperator_NoSP"), "", local("btn_sure"));
                break;
            }
            auto& open = servicePageFactory();
            auto page = open ? open(vehicle) : ui::Scenes::shared().instantiate("mgr_service_center", "KSServiceController");
            if (root) root->pushAndHideMenu(page);
            break;
        }
        case kRowMap: push(KSOtherMapController::getInstance()); break;
        case kRowSetting: push(scenes.instantiate("other", "KSOtherSettingController")); break;
        case kRowFeedback:
            push(std::make_shared<ui::FeedbackPanel>(StaticTools::appDocDir() + "/Kestrovane/outbox",
                                                     KSAppKeys::shared().value("share_app_key"),
                                                     std::vector<std::string>{"remark", "contact"}));
            break;
        case kRowHelp: push(scenes.instantiate("other", "KSOtherHelpController")); break;
        case kRowAbout: push(scenes.instantiate("other", "KSOtherAboutController")); break;
        // Row 0 ends here and does nothing, as its buttons handle their own taps.
        default: break;
    }
}
