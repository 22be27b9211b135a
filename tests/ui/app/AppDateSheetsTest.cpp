// The date sheets of the whole app on the demo back end, by taps and typed
// keys: each opens on the day its row shows, within its limits; the one sheet
// the car's two date rows share opens on the day of the row that opened it;
// a day turned to and then cancelled (Cancel or Escape) is not offered again;
// Return on a wheel takes the day shown, as OK does.
#include "tests/ui/app/AppHands.h"

#include "client/facade/DEZUVVehicleInfo.h"
#include "ui/account/KSAppointmentEditTableController.h"
#include "ui/account/KSKestrovaneController.h"
#include "ui/account/KSMaintainReportEditController.h"
#include "ui/account/KSVehicleDateSeled.h"
#include "ui/account/KSVehicleEditController.h"
#include "ui/account/KSVehicleEditTableController.h"
#include "ui/account/KSVehicleServices.h"
#include "ui/shell/KSDatePickerView.h"

namespace {

using namespace apphands;

class AppDateSheets : public AppHands {
protected:
    void SignIn(const std::string& account) {
        auto g = DEZUVGlobalMgr::getInstance();
        ASSERT_TRUE(g->registerAccount(account, "pw-sheets-1", nullptr));
        ASSERT_TRUE(Until([&] { return g->isLogined(); }, 60)) << "no sign-in";
        Settle();
    }
    // The day a sheet shows, as its rows show days.
    static std::string DayOn(const KSDatePickerView& sheet) {
        return KSVehicleDateSeled::dayText(static_cast<double>(sheet.datePicker()->date()));
    }
    // A finger on a wheel's row above (rows < 0) or below the middle, once a row.
    void TurnWheel(const KSDatePickerView& sheet, int wheel, int rows) {
        auto picker = sheet.datePicker();
        const ui::Rect b = picker->bounds();
        const double x = b.width() * (wheel + 0.5) / 3;
        const double y = b.midY() + (rows < 0 ? -1 : 1) * ui::DatePicker::kRowHeight;
        for (int i = 0; i < std::abs(rows); ++i) {
            host->tap(picker->convertToWindow({x, y}));
            Settle();
        }
    }
    void TapButton(const std::shared_ptr<ui::Button>& b, const std::string& what) {
        ASSERT_NO_FATAL_FAILURE(TapView(*b, what));
    }
    // Tab until the row of the table is the focus, as a person moves the ring.
    void TabToRow(ui::TableView& table, int row) {
        for (int i = 0; i < 120; ++i) {
            auto cell = table.cellForRow({0, row});
            if (cell && host->window().keyFocus() == cell) return;
            host->key(ui::Key::Tab);
            Settle();
        }
        FAIL() << "Tab never reached row " << row << "; " << Screen();
    }
    // The booking form of the car's service provider, by the side menu.
    void OpenBooking(std::shared_ptr<KSAppointmentEditTableController>* fields) {
        auto u = DEZUVGlobalMgr::getInstance()->userMgr();
        ASSERT_TRUE(Until([&] { return u->hasSPByVehicle(u->getCurSelVehicle()); }, 60)) << "no provider found";
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(TapText(local("RootMenu_Service")));
        ASSERT_NO_FATAL_FAILURE(TapText(local("KSServiceController_Maintain")));
        ASSERT_TRUE(Until([&] { return Find(local("KSSessionCommitBtn")) != nullptr; })) << Screen();
        ASSERT_NO_FATAL_FAILURE(TapText(local("KSSessionCommitBtn")));
        auto form = Top<KSMaintainReportEditController>();
        ASSERT_TRUE(form) << Screen();
        *fields = std::dynamic_pointer_cast<KSAppointmentEditTableController>(form->contentController());
        ASSERT_TRUE(*fields && (*fields)->datePickView);
    }
    std::shared_ptr<KSVehicleEditTableController> OpenCarPage() {
        EXPECT_NO_FATAL_FAILURE(OpenSideMenu());
        EXPECT_NO_FATAL_FAILURE(TapText(local("RootMenu_Vehicles")));
        auto list = Top<KSKestrovaneController>();
        EXPECT_TRUE(list) << Screen();
        if (!list) return nullptr;
        auto table = FirstTable(list->view());
        EXPECT_TRUE(table && table->numberOfRows(0) >= 1) << Screen();
        if (!table) return nullptr;
        TapRow(*table, {0, 0});
        auto page = Top<KSVehicleEditController>();
        EXPECT_TRUE(page && page->contentController()) << Screen();
        return page ? page->contentController() : nullptr;
    }
};

}  // namespace

// The car's "Bought on" and "Last service on" each open the one sheet on the
// day the row shows; a day chosen for one is not where the other opens; a
// turn cancelled by Cancel or Escape is not offered again; keys alone move
// the ring to a row, open its sheet, turn a wheel and take the day by Return.
TEST_F(AppDateSheets, TheCarsTwoDateRowsOpenTheSheetOnTheirOwnDays) {
    ASSERT_NO_FATAL_FAILURE(SignIn("carsheets"));
    auto facts = OpenCarPage();
    ASSERT_TRUE(facts);
    auto sheet = facts->datePickerView;
    ASSERT_TRUE(sheet);
    auto table = facts->tableView();
    const int buyRow = RowReading(*table, local("VehicleEdit_BuyDate"));
    const int serviceRow = RowReading(*table, local("VehicleEdit_LastMaintainDate"));
    ASSERT_GE(buyRow, 0);
    ASSERT_GE(serviceRow, 0);
    const std::string serviceShown = facts->lastMaintainDateLabel->text();

    // Each row opens the sheet on its own day.
    for (const auto& [row, label] : {std::pair{buyRow, facts->vehicleBuyDateLabel},
                                     std::pair{serviceRow, facts->lastMaintainDateLabel}}) {
        SCOPED_TRACE(row);
        ASSERT_FALSE(label->text().empty()) << "the row shows no day";
        ASSERT_NO_FATAL_FAILURE(TapRow(*table, {0, row}));
        ASSERT_FALSE(sheet->hidden()) << "the row opened no sheet; " << Screen();
        EXPECT_EQ(DayOn(*sheet), label->text()) << "the sheet opens on another day than its row shows";
        ASSERT_NO_FATAL_FAILURE(TapButton(sheet->btnCancel(), "Cancel"));
        EXPECT_TRUE(sheet->hidden());
    }

    // Two years back on "Bought on", taken by OK: the row shows it, and
    // "Last service on" still opens on its own day.
    ASSERT_NO_FATAL_FAILURE(TapRow(*table, {0, buyRow}));
    TurnWheel(*sheet, 0, -2);
    const std::string bought = DayOn(*sheet);
    ASSERT_NE(bought, facts->vehicleBuyDateLabel->text()) << "the year wheel did not turn";
    ASSERT_NO_FATAL_FAILURE(TapButton(sheet->btnOK(), "OK"));
    EXPECT_EQ(facts->vehicleBuyDateLabel->text(), bought);
    ASSERT_NO_FATAL_FAILURE(TapRow(*table, {0, serviceRow}));
    EXPECT_EQ(DayOn(*sheet), serviceShown) << "\"Last service on\" opened on the day chosen for \"Bought on\"";

    // A turn cancelled by Cancel, then by Escape: the row keeps its day and
    // the sheet opens on it again.
    TurnWheel(*sheet, 0, -1);
    ASSERT_NO_FATAL_FAILURE(TapButton(sheet->btnCancel(), "Cancel"));
    EXPECT_EQ(facts->lastMaintainDateLabel->text(), serviceShown);
    ASSERT_NO_FATAL_FAILURE(TapRow(*table, {0, buyRow}));
    EXPECT_EQ(DayOn(*sheet), bought);
    TurnWheel(*sheet, 0, -3);
    host->key(ui::Key::Escape);
    Settle();
    EXPECT_TRUE(sheet->hidden()) << "Escape left the sheet";
    EXPECT_EQ(facts->vehicleBuyDateLabel->text(), bought);
    ASSERT_NO_FATAL_FAILURE(TapRow(*table, {0, buyRow}));
    EXPECT_EQ(DayOn(*sheet), bought) << "the cancelled day came back";
    ASSERT_NO_FATAL_FAILURE(TapButton(sheet->btnOK(), "OK"));
    EXPECT_EQ(facts->vehicleBuyDateLabel->text(), bought) << "OK without a turn took another day";

    // By keys alone: the ring to "Last service on", Return opens its sheet
    // with the ring on the year wheel, Up turns it a year back, Return takes it.
    ASSERT_NO_FATAL_FAILURE(TabToRow(*table, serviceRow));
    host->key(ui::Key::Return);
    Settle();
    ASSERT_FALSE(sheet->hidden()) << "Return on the row opened no sheet; " << Screen();
    EXPECT_EQ(DayOn(*sheet), serviceShown);
    ASSERT_EQ(host->window().keyFocus(), sheet->datePicker()) << "the ring is not on the sheet's wheels";
    host->key(ui::Key::Up);
    const std::string serviceNew = DayOn(*sheet);
    ASSERT_NE(serviceNew, serviceShown);
    host->key(ui::Key::Return);
    Settle();
    EXPECT_TRUE(sheet->hidden()) << "Return on the wheel did not take the day";
    EXPECT_EQ(facts->lastMaintainDateLabel->text(), serviceNew);

    // The finish stores the days the rows show.
    ASSERT_NO_FATAL_FAILURE(TapBarRight("the car page's finish button"));
    EXPECT_FALSE(host->app().topAlert()) << AlertText();
    DEZUVVehicleInfo car;
    auto u = DEZUVGlobalMgr::getInstance()->userMgr();
    ASSERT_TRUE(u->getVehicle(&car, u->getCurSelVehicle()) && car.baseInfo && car.maintainInfo);
    EXPECT_EQ(KSVehicleDateSeled::dayText(car.baseInfo->buyDate), bought);
    EXPECT_EQ(KSVehicleDateSeled::dayText(car.maintainInfo->lastDate), serviceNew);
}

// A booking's "Day": its first opening is on the first day offered; a day
// taken by OK is where it opens next; a turn cancelled by Escape is not
// offered again, and OK without a turn keeps the row's day.
TEST_F(AppDateSheets, ABookingsDayOpensOnTheDayItShowsAndForgetsACancelledOne) {
    ASSERT_NO_FATAL_FAILURE(SignIn("bookingsheets"));
    std::shared_ptr<KSAppointmentEditTableController> fields;
    ASSERT_NO_FATAL_FAILURE(OpenBooking(&fields));
    auto sheet = fields->datePickView;
    auto table = fields->tableView();
    const int dayRow = KSAppointmentEditTableController::kBespeakRow;
    const std::string today = KSVehicleDateSeled::dayText(KSVehicleServices::nowSeconds());

    ASSERT_NO_FATAL_FAILURE(TapRow(*table, {0, dayRow}));
    ASSERT_FALSE(sheet->hidden()) << Screen();
    EXPECT_EQ(DayOn(*sheet), today) << "a day not chosen yet opens on the first day offered";
    TurnWheel(*sheet, 2, 3);
    const std::string chosen = DayOn(*sheet);
    ASSERT_NE(chosen, today);
    ASSERT_NO_FATAL_FAILURE(TapButton(sheet->btnOK(), "OK"));
    EXPECT_EQ(fields->bespeakDateLabel->text(), chosen);

    ASSERT_NO_FATAL_FAILURE(TapRow(*table, {0, dayRow}));
    EXPECT_EQ(DayOn(*sheet), chosen);
    TurnWheel(*sheet, 2, 2);
    ASSERT_NE(DayOn(*sheet), chosen);
    host->key(ui::Key::Escape);
    Settle();
    EXPECT_TRUE(sheet->hidden());
    EXPECT_EQ(fields->bespeakDateLabel->text(), chosen);
    ASSERT_NO_FATAL_FAILURE(TapRow(*table, {0, dayRow}));
    EXPECT_EQ(DayOn(*sheet), chosen) << "the cancelled day came back";
    ASSERT_NO_FATAL_FAILURE(TapButton(sheet->btnOK(), "OK"));
    EXPECT_EQ(fields->bespeakDateLabel->text(), chosen) << "OK without a turn took another day";
}

// A booking's "Day" offers today to 30 days on, counted from when its row is
// tapped: a form left open over days offers none of the days gone by, and
// the days ahead reach as far as from today.
TEST_F(AppDateSheets, ABookingsDaySheetOffersTheThirtyDaysFromTheTapNotFromTheFormsOpening) {
    ASSERT_NO_FATAL_FAILURE(SignIn("bookinglimits"));
    std::shared_ptr<KSAppointmentEditTableController> fields;
    ASSERT_NO_FATAL_FAILURE(OpenBooking(&fields));
    host->clock().setWall(host->clock().wallSeconds() + 3 * 86400);
    const double now = KSVehicleServices::nowSeconds();
    ASSERT_NO_FATAL_FAILURE(TapRow(*fields->tableView(), {0, KSAppointmentEditTableController::kBespeakRow}));
    auto sheet = fields->datePickView;
    ASSERT_FALSE(sheet->hidden()) << Screen();
    EXPECT_EQ(DayOn(*sheet), KSVehicleDateSeled::dayText(now));
    // The sheet's ends: a day before the first or past the last is taken as that end.
    auto picker = sheet->datePicker();
    picker->setDate(0);
    EXPECT_EQ(DayOn(*sheet), KSVehicleDateSeled::dayText(now)) << "the first day offered is not today";
    picker->setDate(static_cast<long long>(now) + 400 * 86400LL);
    EXPECT_EQ(DayOn(*sheet), KSVehicleDateSeled::dayText(now + KSAppointmentEditTableController::kBespeakDays * 86400))
        << "the last day offered is not 30 days from today";
    ASSERT_NO_FATAL_FAILURE(TapButton(sheet->btnCancel(), "Cancel"));
}
