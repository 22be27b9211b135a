// What the app says of the car's facts is what it holds, in the whole app on
// the demo back end, by taps and typed keys: a booking names the car's model
// when the model is a series (the picker's heading row), as the car's own
// page does; a first vehicle form left by its back arrow leaves the car's
// facts unset, the car's page shows them blank, and the Drive and Fuel tabs
// say no fuel price was given where a cost would show, until one is.
#include "tests/ui/app/AppHands.h"

#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "ui/account/KSKestrovaneController.h"
#include "ui/account/KSMaintainReportEditController.h"
#include "ui/account/KSSessionEditTableController.h"
#include "ui/account/KSUserLoginController.h"
#include "ui/account/KSUserRegVehicleController.h"
#include "ui/account/KSUserRegisterController.h"
#include "ui/account/KSUserRegisterTableController.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/account/KSVehicleEditController.h"
#include "ui/account/KSVehicleEditTableController.h"
#include "ui/account/KSVehicleTypeController.h"

namespace {

using namespace apphands;

// Kestrel's series K3 in the pack's catalogue: brand 18, group 3.
constexpr uint32_t kKestrelK3 = (18u << 20) | (3u << 12);

class AppVehicleFacts : public AppHands {
protected:
    void Type(ui::TextField& field, const std::string& text, const std::string& what) {
        ASSERT_TRUE(uitap::TypeInto(*host, field, text)) << "no finger reaches " << what << "; " << Screen();
        host->advance(0.1);
    }
    // The row of the top page's first table reading `text`, tapped.
    void TapRowReading(const std::string& text) {
        std::shared_ptr<ui::TableView> table;
        int row = -1;
        Until([&] {
            table = FirstTable(Nav()->topViewController()->view());
            row = table ? RowReading(*table, text) : -1;
            return row >= 0;
        }, 10);
        ASSERT_GE(row, 0) << "no row reads \"" << text << "\"; " << Screen();
        ASSERT_NO_FATAL_FAILURE(TapRow(*table, {0, row}));
    }
    // The form's button reading `text`, tapped.
    void TapFormButton(const KSFormController& form, const std::string& text) {
        for (const auto& b : form.formButtons)
            if (b->currentTitle() == text) return TapView(*b, "\"" + text + "\"");
        FAIL() << "the form has no button \"" << text << "\"; " << Screen();
    }
    // The row of the form's table whose title reads `text`, tapped.
    void TapFormRow(const KSFormController& form, const std::string& text) {
        auto table = form.formTable() ? form.formTable()->tableView() : nullptr;
        ASSERT_TRUE(table);
        const int row = RowReading(*table, text);
        ASSERT_GE(row, 0) << "the form has no row \"" << text << "\"; " << Screen();
        TapRow(*table, {0, row});
    }
    // The form's car model row, a brand, then the row of the model list
    // reading `model`: the form shows again.
    void PickModel(const std::shared_ptr<KSFormController>& form, const std::string& rowTitle,
                   const std::string& brand, const std::string& model) {
        ASSERT_NO_FATAL_FAILURE(TapFormRow(*form, rowTitle));
        ASSERT_TRUE(Top<KSVehicleBrandController>()) << "no brand list; " << Screen();
        ASSERT_NO_FATAL_FAILURE(TapRowReading(brand));
        ASSERT_TRUE(Top<KSVehicleTypeController>()) << "no model list; " << Screen();
        ASSERT_NO_FATAL_FAILURE(TapRowReading(model));
        ASSERT_EQ(Nav()->topViewController(), form) << Screen();
    }
    std::shared_ptr<DEZUVVehicleBaseInfo> StoredBase() const {
        DEZUVVehicleInfo info;
        auto u = DEZUVGlobalMgr::getInstance()->userMgr();
        EXPECT_TRUE(u->getVehicle(&info, u->getCurSelVehicle()));
        return info.baseInfo ? info.baseInfo : std::make_shared<DEZUVVehicleBaseInfo>();
    }
    // How many cost rows a person reads "No fuel price given" on now.
    int NoPriceRowsShown() const {
        int n = 0;
        Walk(host->window().root(), [&](const std::shared_ptr<ui::View>& v) {
            if (TextOf(*v) == local("KSRecordsNoFuelPrice") && Reachable(*v)) ++n;
        });
        return n;
    }
};

}  // namespace

// The car stored as "Kestrel-K3": the new booking's Car model reads so, and
// so does the row after K3's heading is chosen inside the booking.
TEST_F(AppVehicleFacts, ABookingNamesACarModelThatIsASeries) {
    auto g = DEZUVGlobalMgr::getInstance();
    ASSERT_TRUE(g->registerAccount("seriesbooker", "pw-series-1", nullptr));
    ASSERT_TRUE(Until([&] { return g->isLogined(); }, 60)) << "no sign-in";
    auto u = g->userMgr();
    ASSERT_TRUE(Until([&] { return u->hasSPByVehicle(u->getCurSelVehicle()); }, 60)) << "no provider found";
    Settle();
    DEZUVVehicleInfo car;
    ASSERT_TRUE(u->getVehicle(&car, u->getCurSelVehicle()) && car.baseInfo);
    car.baseInfo->vehicleType = kKestrelK3;
    ASSERT_TRUE(u->modifyVehicle(car.uuid, car.baseInfo.get()));
    const std::string model = StaticTools::getVehicleTypeDesc(kKestrelK3);
    ASSERT_EQ(model, "Kestrel-K3");

    ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
    ASSERT_NO_FATAL_FAILURE(TapText(local("RootMenu_Service")));
    ASSERT_NO_FATAL_FAILURE(TapText(local("KSServiceController_Maintain")));
    ASSERT_TRUE(Until([&] { return Find(local("KSSessionCommitBtn")) != nullptr; })) << Screen();
    ASSERT_NO_FATAL_FAILURE(TapText(local("KSSessionCommitBtn")));
    auto form = Top<KSMaintainReportEditController>();
    ASSERT_TRUE(form && form->contentController()) << "no new booking; " << Screen();
    auto fields = form->contentController();
    EXPECT_EQ(fields->vehicleTypeLabel->text(), model) << "the booking shows another model than it sends";
    EXPECT_EQ(fields->vehicleTypeID, kKestrelK3);

    // A model of the series chosen in the booking, then K3's heading: the
    // row reads each as it will be sent.
    const std::string rowTitle = local("KSSessionEdit_VehicleType");
    ASSERT_NO_FATAL_FAILURE(PickModel(form, rowTitle, "Kestrel", "K3 1.6 manual"));
    EXPECT_EQ(fields->vehicleTypeLabel->text(), "K3 1.6 manual");
    EXPECT_EQ(fields->vehicleTypeID, kKestrelK3 | 5u);
    ASSERT_NO_FATAL_FAILURE(PickModel(form, rowTitle, "Kestrel", "K3"));
    EXPECT_EQ(fields->vehicleTypeLabel->text(), model);
    EXPECT_EQ(fields->vehicleTypeID, kKestrelK3);
    EXPECT_TRUE(Find(model)) << "the booking shows no model; " << Screen();
}

// Register, then Back on "My vehicle": the car keeps none of the facts the
// form showed blank; its page shows them blank; the Drive and Fuel tabs say
// there is no fuel price where the costs stand, until one is given.
TEST_F(AppVehicleFacts, AFirstVehicleLeftByBackHasItsFactsUnsetAndTheCostsSaySo) {
    auto g = DEZUVGlobalMgr::getInstance();
    ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
    ASSERT_NO_FATAL_FAILURE(TapText(local("RootMenuUser_RegLogin")));
    auto login = Top<KSUserLoginController>();
    ASSERT_TRUE(login) << Screen();
    ASSERT_NO_FATAL_FAILURE(TapFormButton(*login, local("UserLogin_RegBtn")));
    auto reg = Top<KSUserRegisterController>();
    ASSERT_TRUE(reg && reg->contentController()) << Screen();
    auto regFields = reg->contentController();
    ASSERT_NO_FATAL_FAILURE(Type(*regFields->accountTextField, "laterfacts", "\"Name\""));
    ASSERT_NO_FATAL_FAILURE(Type(*regFields->pwTextField, "pw_later1", "\"Password\""));
    ASSERT_NO_FATAL_FAILURE(Type(*regFields->surePWTextField, "pw_later1", "\"Confirm\""));
    ASSERT_NO_FATAL_FAILURE(TapFormButton(*reg, local("UserReg_RegBtn")));
    ASSERT_TRUE(Until([&] { return Top<KSUserRegVehicleController>() != nullptr; }, 30))
        << "no vehicle form; alert \"" << AlertText() << "\"; " << Screen();
    Settle();
    reg.reset();
    login.reset();
    // The back arrow goes on to the app, past the sign-in pages.
    auto bar = TopBar();
    ASSERT_TRUE(bar) << Screen();
    ASSERT_NO_FATAL_FAILURE(TapView(*bar->leftBtn(), "the vehicle form's back arrow"));
    ASSERT_TRUE(Until([&] { return Depth() == 1; })) << "Back did not go on to the app; " << Screen();

    {
        SCOPED_TRACE("the stored car");
        const auto base = StoredBase();
        EXPECT_EQ(base->gearBoxKind, 0);
        EXPECT_EQ(base->vehicleED, 0.0f);
        EXPECT_EQ(base->gasKind, 0);
        EXPECT_EQ(base->gasPrice, 0.0f);
        EXPECT_EQ(base->vehicleType, 0u);
    }
    {
        SCOPED_TRACE("the car's page");
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(TapText(local("RootMenu_Vehicles")));
        auto list = Top<KSKestrovaneController>();
        ASSERT_TRUE(list) << Screen();
        auto table = FirstTable(list->view());
        ASSERT_TRUE(table && table->numberOfRows(0) >= 1) << Screen();
        ASSERT_NO_FATAL_FAILURE(TapRow(*table, {0, 0}));
        auto page = Top<KSVehicleEditController>();
        ASSERT_TRUE(page && page->contentController()) << Screen();
        auto facts = page->contentController();
        EXPECT_EQ(facts->gearBoxTypeLabel->text(), "");
        EXPECT_EQ(facts->vehicleEDTextField->text().value_or(""), "");
        EXPECT_EQ(facts->fuelTypeLabel->text(), "");
        EXPECT_EQ(facts->fuelPriceTextField->text().value_or(""), "");
        ASSERT_NO_FATAL_FAILURE(Back("the car's page"));
        ASSERT_NO_FATAL_FAILURE(Back("the vehicle list"));
    }
    ASSERT_NO_FATAL_FAILURE(ConnectCar());
    for (const char* tab : {"KSMgrDRController", "KSMgrFuelController"}) {
        SCOPED_TRACE(tab);
        ASSERT_NO_FATAL_FAILURE(TapTab(tab));
        EXPECT_TRUE(Until([&] { return NoPriceRowsShown() >= 2; }))
            << "the cost rows do not say that no fuel price was given; " << Screen();
    }

    // A price given: the costs stand as figures again.
    auto u = g->userMgr();
    DEZUVVehicleInfo car;
    ASSERT_TRUE(u->getVehicle(&car, u->getCurSelVehicle()) && car.baseInfo);
    car.baseInfo->gasPrice = 7.5f;
    ASSERT_TRUE(u->modifyVehicle(car.uuid, car.baseInfo.get()));
    for (const char* tab : {"KSMgrDRController", "KSMgrFuelController"}) {
        SCOPED_TRACE(tab);
        ASSERT_NO_FATAL_FAILURE(TapTab(tab));
        EXPECT_EQ(NoPriceRowsShown(), 0) << Screen();
    }
}
