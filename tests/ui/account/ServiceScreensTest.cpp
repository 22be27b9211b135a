// The service-provider screens and the messages on a fake facade.

#include "ServiceFixture.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Utf8.h"
#include "tests/ui/LocalTimeKit.h"
#include "ui/account/KSAppointmentEditTableController.h"
#include "ui/account/KSMessageDetailController.h"
#include "ui/account/KSMessagesController.h"
#include "ui/account/KSServiceController.h"
#include "ui/account/KSServiceHotlineTelsController.h"
#include "ui/account/KSServiceMembersController.h"
#include "ui/account/KSServiceMsgDetailController.h"
#include "ui/account/KSServiceMsgsController.h"
#include "ui/account/KSSessionEditController.h"
#include "ui/account/KSSessionInfoController.h"
#include "ui/account/KSSessionListController.h"
#include "ui/account/KSSuccorReportEditTableController.h"
#include "ui/shell/KSDatePickerView.h"
#include "ui/shell/KSEmptyListNote.h"
#include "ui/shell/KSMsgConntentView.h"
#include "ui/shell/KSNaviBarView.h"

namespace {

std::string labelText(ui::View& v, int tag) {
    auto l = std::dynamic_pointer_cast<ui::Label>(v.viewWithTag(tag));
    return l ? l->text() : "<none>";
}

// Makes a stored booking with a contact already filled in. The fake keeps bookings by pointer, so
// a test can put the same object in its lists and compare what the rows show with what it passed
// here.
std::shared_ptr<OLIOSSPMaintainSession> appointment(double bespeak, const std::string& status, int km = 0) {
    auto a = std::make_shared<OLIOSSPMaintainSession>();
    a->bespeak = bespeak;
    a->status = status;
    a->curDistance = km;
    a->linkMan = "Li";
    a->linktel = "13800138000";
    return a;
}

}  // namespace

// ---------------------------------------------------------------- centre

TEST_F(ServiceScreens, CentreShowsTheProviderAndDialsHotlinesAndMembers) {
    // The fake's provider is filled before the screen opens, since the centre's labels are checked
    // straight after opening with nothing delivered in between.
    fake.group.name = "Kestrel Motors";
    fake.group.addr = "12 Ring Road";
    fake.group.hotlines = std::make_shared<std::vector<std::shared_ptr<OLIOSSPHotline>>>();
    for (const char* tel : {"4008001234", "", "400 800"}) {
        auto h = std::make_shared<OLIOSSPHotline>();
        h->title = "Line";
        h->tel = std::string(tel);
        fake.group.hotlines->push_back(h);
    }
    fake.group.members = std::make_shared<std::vector<std::shared_ptr<OLIOSSPMember>>>();
    for (const char* portrait : {"", "/nonexistent/p.png"}) {
        auto m = std::make_shared<OLIOSSPMember>();
        m->name = "Wang";
        m->tel = "13900000000";
        m->portraitFilePath = std::string(portrait);
        fake.group.members->push_back(m);
    }
    auto centre = open<KSServiceController>("mgr_service_center", "KSServiceController",
                                            [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
    EXPECT_EQ(centre->spTitleLabel->text(), "Kestrel Motors");
    EXPECT_EQ(centre->spAddressLabel->text(), "12 Ring Road");

    centre->hotlineTelBtnClick();
    host.advance(1);
    auto lines = std::dynamic_pointer_cast<KSServiceHotlineTelsController>(top());
    ASSERT_TRUE(lines);
    // Pointers are compared, not contents: the hotline list must hold the very object of the
    // centre, not a second one with equal fields.
    EXPECT_EQ(lines->spGroup, centre->spGroup) << "the list gets the centre's provider object";
    ASSERT_EQ(lines->tableView->numberOfRows(0), 3);
    // All three rows are chosen but two addresses are expected, in row order. The number with a
    // blank in it leaves no entry at all, so a third entry or a changed order fails.
    for (int row = 0; row < 3; ++row) lines->didSelectRow(*lines->tableView, {0, row});
    // An empty number still asks to dial "telprompt:"; a blank makes no address.
    EXPECT_EQ(host.recorder().urls, (std::vector<std::string>{"telprompt:4008001234", "telprompt:"}));
    // Leaves the hotline list so that the centre is on top again before its next button is used.
    nav->popViewController(false);

    centre->memberBtnClick();
    host.advance(1);
    auto staff = std::dynamic_pointer_cast<KSServiceMembersController>(top());
    ASSERT_TRUE(staff);
    // The two members differ in their portrait alone. An empty path gives the stock picture
    // "user_photo", while a path whose file is missing gives a null image, so the two cases must
    // not be treated as one.
    auto noPortrait = staff->cellForRow(*staff->tableView, {0, 0});
    auto pic = std::dynamic_pointer_cast<ui::ImageView>(noPortrait->viewWithTag(100));
    ASSERT_TRUE(pic);
    const ui::Image userPhoto = ui::ImageStore::shared().image("user_photo");
    EXPECT_FALSE(pic->image().isNull());
    EXPECT_EQ(pic->image().pixelWidth(), userPhoto.pixelWidth());
    auto missing = staff->cellForRow(*staff->tableView, {0, 1});
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::ImageView>(missing->viewWithTag(100))->image().isNull());
    staff->didSelectRow(*staff->tableView, {0, 1});
    // The row with the missing portrait still dials. The recorder goes on from the hotline part,
    // so the last address is the one to look at.
    EXPECT_EQ(host.recorder().urls.back(), "telprompt:13900000000");
}

TEST_F(ServiceScreens, CentreHandsTheVehicleToEveryListAndOpensTheMessages) {
    auto centre = open<KSServiceController>("mgr_service_center", "KSServiceController",
                                            [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
    // Each button is paired with the kind its list must search for. The same number indexes the
    // fake's arrays: 0 for maintenance, 1 for repair, 2 for rescue and 3 for bulletins.
    const std::pair<void (KSServiceController::*)(), int> lists[] = {
        {&KSServiceController::maintainBtnClick, 0},
        {&KSServiceController::repairBtnClick, 1},
        {&KSServiceController::succorBtnClick, 2},
        {&KSServiceController::bulletinBtnClick, 3},
    };
    for (auto [action, kind] : lists) {
        ((*centre).*action)();
        host.advance(1);
        auto list = std::dynamic_pointer_cast<KSPagedSearchController>(top());
        ASSERT_TRUE(list) << kind;
        // The four lists are reached through their common base, which is enough to check that the
        // centre passed its vehicle on.
        EXPECT_TRUE(list->vehicleUuid == FakeProvider::vehicleId());
        ASSERT_FALSE(fake.begins.empty());
        EXPECT_EQ(fake.begins.back().kind, kind);
        nav->popViewController(false);
        // The test's own pointer would keep the popped list alive, and the delegate checked below
        // would still be set. It has to go before the clock moves on.
        list.reset();
        host.advance(1);
        EXPECT_EQ(fake.delegate[kind], nullptr) << "a list that goes ends its search";
    }
    centre->messagesBtnClick();
    host.advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<KSMessagesController>(top()));
}

// ---------------------------------------------------------------- lists

TEST_F(ServiceScreens, FirstOpeningSearchesFromJune2014ToNowInPagesOf20) {
    // 1750000000 is 2025-06-15 15:06:40 UTC. The clock is set before the list opens, because the
    // first search starts during opening and takes its end from the clock.
    host.clock().setWall(1750000000.0);
    auto list = open<KSSessionListController>("mgr_service_center", "KSRepairReportsController",
                                              [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
    ASSERT_EQ(fake.begins.size(), 1u);
    EXPECT_EQ(fake.begins[0].kind, 1);
    EXPECT_EQ(fake.begins[0].recvCnt, 20);
    EXPECT_EQ(fake.begins[0].begin, LocalTime(2014, 6, 1, 0, 0));
    // The end is checked as a lower bound, as the clock may have moved on a little while the
    // screen opened.
    EXPECT_GE(fake.begins[0].end, 1750000000.0) << "the search reaches the moment the form closed";
    EXPECT_EQ(list->searchTableView->headerState(), ui::PullToRefreshTable::State::Loading);

    // Pulling up while the refresh runs only clears the footer.
    list->onLoadMore();
    // nexts counts the requests for a further page. It stays 0, so the pull was dropped before it
    // reached the facade.
    EXPECT_EQ(fake.nexts[1], 0);
    EXPECT_EQ(list->searchTableView->footerState(), ui::PullToRefreshTable::State::Normal);

    // A page with nothing: the notice, the indicators stop.
    fake.deliver(1, 5);
    EXPECT_EQ(list->searchTableView->headerState(), ui::PullToRefreshTable::State::Normal);
    // After the last page the next-page call is refused and the footer rests.
    fake.acceptNext[1] = false;
    list->onLoadMore();
    EXPECT_EQ(fake.nexts[1], 1);
    EXPECT_EQ(list->searchTableView->footerState(), ui::PullToRefreshTable::State::Normal);
}

// A booking's form offers a day, so its row and its page show the day only
// (a booking kept with the time of day its form was opened at shows no
// time that nobody chose); a rescue, asked for at a moment, shows that
// moment on the 24-hour clock.
TEST_F(ServiceScreens, StoredResultShowsWithoutSearchAndRowsShowTheBookedDayOrTheRescueTime) {
    fake.appointments = {appointment(LocalTime(2024, 3, 5, 14, 30), "Booked"),
                         appointment(LocalTime(2024, 3, 6, 21, 5), "Done", 0)};
    // A stored result is a count with an update time. Both belong to kind 0 here, so the rows are
    // there at once and begins stays empty.
    fake.count[0] = 2;
    fake.updateTime[0] = 1699990000.0;
    auto list = open<KSSessionListController>("mgr_service_center", "KSMaintainReportsController",
                                              [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
    EXPECT_TRUE(fake.begins.empty()) << "a stored result begins no search";
    ASSERT_EQ(list->searchTableView->numberOfRows(0), 2);
    auto cell = list->cellForRow(*list->searchTableView, {0, 0});
    // The booking holds 14:30, and the row must show nothing of it. Tag 100 is the date label of a
    // row, tag 101 its status.
    EXPECT_EQ(labelText(*cell, 100), "2024-03-05");
    EXPECT_EQ(labelText(*cell, 101), "Booked");
    EXPECT_TRUE(list->emptyNote && list->emptyNote->hidden()) << "a list with rows has no empty note";

    // The rescue has its own store, fake.rescues, and its own slot, 2. It is booked at 14:30 like
    // the first booking, so the difference in the row's text comes from the kind of list alone.
    auto rescue = std::make_shared<OLIOSSPSuccorSession>();
    rescue->bespeak = LocalTime(2024, 3, 7, 14, 30);
    rescue->status = "Sent";
    fake.rescues = {rescue};
    fake.count[2] = 1;
    fake.updateTime[2] = 1699990000.0;
    auto rescues = open<KSSessionListController>("mgr_service_center", "KSSuccorReportsController",
                                                 [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
    ASSERT_EQ(rescues->searchTableView->numberOfRows(0), 1);
    EXPECT_EQ(labelText(*rescues->cellForRow(*rescues->searchTableView, {0, 0}), 100), "2024-03-07 14:30");
    // The rescue list was pushed over the booking list; popping it lets the row chosen next push
    // its page from the list that is on top.
    nav->popViewController(false);
    host.advance(1);

    // The info page shows the same day and a mileage of 0.
    list->didSelectRow(*list->searchTableView, {0, 1});
    host.advance(1);
    auto info = std::dynamic_pointer_cast<KSSessionInfoController>(top());
    ASSERT_TRUE(info);
    auto table = info->contentController();
    EXPECT_EQ(table->bespeakLabel->text(), "2024-03-06");
    // This booking was made with 0 km, which must read as "0" and not as an empty field.
    EXPECT_EQ(table->curMileLabel->text(), "0");
    EXPECT_EQ(table->statusLabel->text(), "Done");
}

// A list with nothing in it says so and how to add to it, in the list
// itself: not while its search runs, and not over rows.
TEST_F(ServiceScreens, AnEmptyListSaysSoAndHowToMakeARequest) {
    // No strings are loaded in this test, so a text shows as its key. That lets the note of each
    // list be told apart by key.
    const std::pair<const char*, const char*> lists[] = {
        {"KSMaintainReportsController", "KSMaintainReportsEmpty"},
        {"KSRepairReportsController", "KSRepairReportsEmpty"},
        {"KSSuccorReportsController", "KSSuccorReportsEmpty"},
    };
    // Follows the order of the table above, whose places are the fake's kinds 0, 1 and 2. It goes
    // up at the end of each round, so a row added or moved there changes which search is answered.
    int kind = 0;
    for (const auto& [id, key] : lists) {
        SCOPED_TRACE(id);
        auto list = open<KSSessionListController>("mgr_service_center", id,
                                                  [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
        ASSERT_TRUE(list && list->emptyNote);
        // Asks whether the note can really be seen, not just whether its hidden flag is clear. The
        // host is given a turn before each look, so the answer is about the current state of the
        // page.
        auto shown = [&] {
            host.advance(0);
            return uitap::Shown(*list->emptyNote);
        };
        EXPECT_FALSE(shown()) << "the first search is running";
        fake.deliver(kind, 5);
        host.advance(5);
        EXPECT_TRUE(shown());
        EXPECT_EQ(list->emptyNote->text(), key);
        // In sight: below the bar, above the button that makes a request.
        const ui::Rect at = list->emptyNote->convertRect(list->emptyNote->bounds(), nullptr);
        // The bar takes the top 64 points; rectangles converted with nullptr are in window
        // coordinates, so the note and the button can be compared though they may sit in different
        // parents.
        EXPECT_GE(at.y(), 64);
        EXPECT_LE(at.maxY(), list->commitSessionBtn->convertRect(list->commitSessionBtn->bounds(), nullptr).y());
        pullDown(*list->searchTableView);
        EXPECT_FALSE(shown()) << "a pull searches again";
        // Rescues are read from a store of their own, while bookings for maintenance and repair
        // share fake.appointments. The row has to be put where the list under test will look.
        if (kind == 2) {
            auto r = std::make_shared<OLIOSSPSuccorSession>();
            r->bespeak = 1.7e9;
            fake.rescues = {r};
        } else {
            fake.appointments = {appointment(1.7e9, "Booked")};
        }
        // Result 0 with one row is an ordinary page: the row appears and the note must give way to
        // it.
        fake.deliver(kind, 0, 1);
        EXPECT_FALSE(shown()) << "a list with a row";
        EXPECT_EQ(list->searchTableView->numberOfRows(0), 1);
        nav->popViewController(false);
        host.advance(1);
        ++kind;
    }
    // A stored empty result shows the note at once.
    fake.count[0] = 0;
    // The update time is what tells a stored empty result from no result. With it set and the
    // count 0, the list must not search and the note must not wait for an answer.
    fake.updateTime[0] = 1699990000.0;
    fake.appointments.clear();
    // begins still holds the searches of the three rounds above, so the test compares its size
    // before and after and does not expect it to be empty.
    const size_t searched = fake.begins.size();
    auto list = open<KSSessionListController>("mgr_service_center", "KSMaintainReportsController",
                                              [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
    EXPECT_EQ(fake.begins.size(), searched) << "a stored result begins no search";
    EXPECT_TRUE(uitap::Shown(*list->emptyNote));
}

// The facade drops its stored result when a pull restarts the search and
// holds none after a failed one: the list keeps what it listed until a page
// arrives, and a refusal or a failure ends the refreshing and is said.
TEST_F(ServiceScreens, ARefusedOrFailedPullKeepsWhatWasListedAndSaysSo) {
    // All three bookings share one time and differ in status, so the statuses alone identify the
    // rows and their order.
    fake.appointments = {appointment(1.7e9, "A"), appointment(1.7e9, "B"), appointment(1.7e9, "C")};
    fake.count[0] = 3;
    fake.updateTime[0] = 1699990000.0;
    auto list = open<KSSessionListController>("mgr_service_center", "KSMaintainReportsController",
                                              [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
    ASSERT_EQ(list->searchTableView->numberOfRows(0), 3);
    // Kept to show later that a tap on a row pushes exactly one page.
    const size_t pushes = nav->viewControllers().size();
    // Reads the statuses through the cells and not from the list's data, so it also proves that
    // each kept row can still be drawn after the facade has dropped its result.
    auto statuses = [&] {
        std::vector<std::string> out;
        for (int r = 0; r < list->searchTableView->numberOfRows(0); ++r)
            out.push_back(labelText(*list->cellForRow(*list->searchTableView, {0, r}), 101));
        return out;
    };
    const std::vector<std::string> listed{"A", "B", "C"};
    // The age is worked out against the clock at each call. Text equal to the one told at first
    // means that the list did not take a failed search for a refresh.
    auto age = [&] { return list->searchTableView->lastRefreshText(host.clock().wallSeconds()); };
    const std::string told = age();

    struct Case {
        const char* what;
        bool refuseBegin;
        int result;
        const char* alert;
    };
    // Being offline has a message of its own; another failure and a refused start share the
    // general one. The result of the refused case is never delivered.
    const Case cases[] = {
        {"an answer of another failure", false, -3, "DEZUV_Ret_failed"},
        {"offline", false, -21, "DEZUV_Ret_net_error"},
        {"a refused pull", true, 0, "DEZUV_Ret_failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With acceptBegin false the search does not start, so no answer follows and the alert and
        // the end of the refreshing must come from the pull itself.
        fake.acceptBegin[0] = !c.refuseBegin;
        pullDown(*list->searchTableView);
        EXPECT_EQ(fake.count[0], 0) << "the facade's stored result is dropped";
        EXPECT_EQ(statuses(), listed) << "what was listed stays while the search runs";
        if (!c.refuseBegin) fake.deliver(0, c.result);
        // The whole list of titles is compared, so a second alert for the same failure would fail
        // too.
        EXPECT_EQ(alertTitles(), std::vector<std::string>{c.alert});
        EXPECT_EQ(list->searchTableView->headerState(), ui::PullToRefreshTable::State::Normal);
        EXPECT_EQ(age(), told) << "not told as refreshed";
        EXPECT_EQ(statuses(), listed);
        // Alerts stay open until closed; one left here would be counted in the next round.
        closeAlerts();
    }
    // A kept row opens its record without reading the facade past its count.
    tapRow(*list->searchTableView, 1);
    ASSERT_EQ(nav->viewControllers().size(), pushes + 1);
    auto info = std::dynamic_pointer_cast<KSSessionInfoController>(top());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->contentController()->statusLabel->text(), "B");
    EXPECT_EQ(fake.readPastCount, 0);
    nav->popViewController(false);
    host.advance(1);

    // A page arrives: the list is what the facade holds.
    fake.acceptBegin[0] = true;
    // The new page is shorter than what was listed and shares no row with it, so any row kept by
    // mistake would show up in the statuses.
    fake.appointments = {appointment(1.7e9, "D")};
    pullDown(*list->searchTableView);
    // Result 5 with a row is the last page. It counts as a success: no alert, and the row is
    // listed.
    fake.deliver(0, 5, 1);
    EXPECT_TRUE(alertTitles().empty());
    EXPECT_EQ(statuses(), std::vector<std::string>{"D"});
}

// A booking the provider accepted is listed as soon as its form closes: the
// list searches anew with its header loading, and the page that arrives
// holds the booking.
TEST_F(ServiceScreens, ABookingTheProviderAcceptedIsListedWhenItsFormCloses) {
    host.clock().setWall(1750000000.0);
    fake.vehicle.baseInfo->vehicleID = "B-KV 1";
    fake.vehicle.baseInfo->vehicleType = 0x00101002;
    // One stored booking keeps the list from searching when it opens, so any search found later
    // was started by the form's closing.
    fake.appointments = {appointment(LocalTime(2025, 6, 1, 9, 0), "Done")};
    fake.count[0] = 1;
    fake.updateTime[0] = 1749990000.0;
    auto list = open<KSSessionListController>("mgr_service_center", "KSMaintainReportsController",
                                              [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
    ASSERT_TRUE(list);
    ASSERT_TRUE(fake.begins.empty());
    // From here on the test goes through taps and typing, the way a user reaches the form, so the
    // list gets its news through the same path as in use.
    ASSERT_TRUE(uitap::Tap(host, *list->commitSessionBtn));
    auto form = std::dynamic_pointer_cast<KSSessionEditController>(top());
    ASSERT_TRUE(form);
    auto table = std::dynamic_pointer_cast<KSAppointmentEditTableController>(form->contentController());
    ASSERT_TRUE(table);
    ASSERT_TRUE(uitap::TypeInto(host, *table->curMileTextField, "12"));
    ASSERT_TRUE(uitap::TypeInto(host, *table->linkManTextField, "Li"));
    ASSERT_TRUE(uitap::TypeInto(host, *table->linkTelTextField, "13800138000"));
    // TapRow gives an empty string when the tap worked and the reason when it did not, so
    // comparing with "" prints that reason.
    ASSERT_EQ(uitap::TapRow(host, *table->tableView(), KSAppointmentEditTableController::kBespeakRow), "");
    ASSERT_TRUE(table->datePickView && !table->datePickView->hidden());
    // OK without turning a wheel takes the day the sheet opened on, which is enough for the form's
    // check of the day.
    ASSERT_TRUE(uitap::Tap(host, *table->datePickView->btnOK()));
    ASSERT_FALSE(form->titleView->subviews().empty());
    // The bar is the first child of the title view; its right button sends the form.
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(form->titleView->subviews().front());
    ASSERT_TRUE(bar && bar->rightBtn());
    ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn()));
    // The streamed part is evaluated when the check fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(alertTitles().empty()) << alertTitles().front();
    ASSERT_EQ(fake.maintainCommits.size(), 1u);
    // The fake keeps the form as a plain pointer. The answer below goes through that pointer, so
    // the form has to be alive until then.
    ASSERT_EQ(fake.commitDelegate, form.get());
    EXPECT_TRUE(fake.begins.empty()) << "nothing is searched while the provider has not answered";

    // Result 0 means accepted. The form closes on it, and the clock is moved on so the closing can
    // finish.
    fake.commitDelegate->onFinished(0);
    host.advance(1);
    // The test's pointers to the form and its parts are let go, so nothing here keeps the closed
    // form alive while the list is looked at.
    form.reset();
    table.reset();
    bar.reset();
    ASSERT_EQ(top(), list);
    // begins was empty until the answer, so one entry means that the list searched once, not once
    // for the answer and once more for coming back into view.
    ASSERT_EQ(fake.begins.size(), 1u) << "the list searches anew when the form closes";
    EXPECT_GE(fake.begins[0].end, 1750000000.0) << "the search reaches the moment the form closed";
    EXPECT_EQ(list->searchTableView->headerState(), ui::PullToRefreshTable::State::Loading);
    // The new booking goes in front of the old one and the page is delivered with two rows, so row
    // 0 must be the booking just made.
    fake.appointments.insert(fake.appointments.begin(), appointment(LocalTime(2025, 6, 20, 9, 0), "Received"));
    fake.deliver(0, 0, 2);
    ASSERT_EQ(list->searchTableView->numberOfRows(0), 2);
    EXPECT_EQ(labelText(*list->cellForRow(*list->searchTableView, {0, 0}), 101), "Received");
    EXPECT_EQ(list->searchTableView->headerState(), ui::PullToRefreshTable::State::Normal);
}

// ---------------------------------------------------------------- forms

struct ServiceForms : ServiceScreens {
    // Opens one of the three forms by its storyboard name with the vehicle set, so a form can read
    // the car from the fake for its first values. Set up the car before calling it.
    std::shared_ptr<KSSessionEditController> openForm(const char* id) {
        return open<KSSessionEditController>("mgr_service_center", id,
                                             [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
    }
    // Sets the texts directly, without typing, for tests that are not about input. It takes the
    // base table, so it serves the bookings and the rescue alike.
    static void fillContact(KSSessionEditTableController& t) {
        t.linkManTextField->setText("Li");
        t.linkTelTextField->setText("13800138000");
    }
};

TEST_F(ServiceForms, PrefillMileageAndTheDateSheetsRange) {
    host.clock().setWall(1750000000.0);
    fake.vehicle.baseInfo->vehicleID = "B-KV 1";
    fake.vehicle.baseInfo->vehicleType = 0x00101002;
    // 999 m is the greatest distance below one kilometre, the edge at which the form must leave
    // the mileage empty and not offer 0.
    fake.vehicle.dynaInfo->totalDist = 999;
    auto form = openForm("KSMaintainReportEditController");
    auto table = std::dynamic_pointer_cast<KSAppointmentEditTableController>(form->contentController());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->vehicleNoTextField->text(), std::optional<std::string>("B-KV 1"));
    EXPECT_EQ(table->vehicleTypeLabel->text(), "Type 2");
    // A field without a text and a field with an empty text both count as empty here.
    EXPECT_FALSE(table->curMileTextField->text().has_value() && !table->curMileTextField->text()->empty())
        << "under 1 km the mileage stays empty";
    ASSERT_TRUE(table->datePickView);
    EXPECT_TRUE(table->datePickView->hidden());
    auto picker = table->datePickView->datePicker();
    ASSERT_TRUE(picker);
    // A date far before the range is pulled to its start and one far after it to its end, so two
    // settings reveal both limits: 1750000000 and 1750000000 + 2592000 = 1752592000.
    picker->setDate(0);
    EXPECT_EQ(picker->date(), 1750000000LL) << "today is the earliest day";
    picker->setDate(4000000000LL);
    EXPECT_EQ(picker->date(), 1750000000LL + 30 * 86400LL) << "30 days on the latest";
    // The row is chosen by a direct call; the sheet exists from the start but stays hidden until
    // then.
    table->didSelectRow(KSAppointmentEditTableController::kBespeakRow);
    EXPECT_FALSE(table->datePickView->hidden());
}

// updateDataToData gives the key of the first fault, or nothing when the form is complete. Each
// step mends one fault and expects the next: plate, type, mileage, day, contact, phone. Moving a
// check in the form changes the message a user gets first and breaks the matching step here.
TEST_F(ServiceForms, ChecksStopAtTheFirstFaultInOrder) {
    auto form = openForm("KSRepairReportEditController");
    auto table = std::dynamic_pointer_cast<KSAppointmentEditTableController>(form->contentController());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->updateDataToData(), std::optional<std::string>("KSSessionCommitInputError_VehicleNoNull"))
        << "an empty plate comes before a missing type";
    table->vehicleNoTextField->setText("B-KV 1");
    EXPECT_EQ(table->updateDataToData(), std::optional<std::string>("KSSessionCommitInputError_VehicleTypeNull"));
    table->seledVehicleType(0x00101003);
    EXPECT_EQ(table->updateDataToData(), std::optional<std::string>("KSSessionCommitInputError_MileNull"));
    // Mileages that a number check would pass but the stored metres cannot hold.
    for (const char* bad : {"-5", "12.5", "1000000", "2147484", "99999999999"}) {
        // The greatest mileage taken is 999999 km. 1000000 is the first above it; 2147484 x 1000 =
        // 2147484000 would pass the 32-bit limit of 2147483647; 99999999999 does not even fit as
        // kilometres.
        table->curMileTextField->setText(std::string(bad));
        EXPECT_EQ(table->updateDataToData(), std::optional<std::string>("KSSessionCommitInputError_MileRegule")) << bad;
    }
    // The upper edge itself is taken, so the check moves on to the missing day.
    table->curMileTextField->setText("999999");
    EXPECT_EQ(table->updateDataToData(), std::optional<std::string>("KSSessionCommitInputError_BespeakNull"));
    // onSelOK is what the date sheet calls with the chosen time; calling it directly sets the day
    // without showing the sheet.
    table->onSelOK(1750086400);
    EXPECT_EQ(table->updateDataToData(), std::optional<std::string>("KSSessionCommitInputError_LinkManNull"));
    table->linkManTextField->setText("Li");
    EXPECT_EQ(table->updateDataToData(), std::optional<std::string>("KSSessionCommitInputError_LinkTelNull"));
    // A number that is too short gets a message of its own, apart from the one for an empty field.
    table->linkTelTextField->setText("12345");
    EXPECT_EQ(table->updateDataToData(), std::optional<std::string>("KSSessionCommitInputError_LinkTelRegule"));
    table->linkTelTextField->setText("13800138000");
    EXPECT_EQ(table->updateDataToData(), std::nullopt);
    // A passed check has also copied the fields into the session, which is what gets sent. The
    // mileage is still in kilometres there.
    EXPECT_EQ(table->session->curDistance, 999999);
}

TEST_F(ServiceForms, TheVehicleIsWrittenOnlyAfterTheProviderAccepted) {
    // The stored plate and mileage differ from what is typed below, so a write is told apart from
    // the values the car had before.
    fake.vehicle.baseInfo->vehicleID = "OLD";
    fake.vehicle.baseInfo->vehicleType = 0x00101002;
    fake.vehicle.dynaInfo->totalDist = 5000;
    auto form = openForm("KSMaintainReportEditController");
    auto table = std::dynamic_pointer_cast<KSAppointmentEditTableController>(form->contentController());
    table->vehicleNoTextField->setText("NEW");
    table->curMileTextField->setText("12");
    table->onSelOK(1750086400);
    fillContact(*table);

    // Offline: only the offline alert; nothing is sent or written.
    fake.online = false;
    form->goCommit();
    // The form asks whether it is online before it sends, so there is one alert and no commit that
    // would have to be answered.
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"User_Info_Offline"}));
    EXPECT_TRUE(fake.maintainCommits.empty());
    fake.online = true;

    // A failure of the provider keeps the form and writes nothing.
    form->goCommit();
    ASSERT_EQ(fake.maintainCommits.size(), 1u);
    EXPECT_EQ(fake.maintainCommits[0].curDistance, 12);
    // The form waits from the send until onFinished; the failure must end the waiting, or the user
    // could not try again.
    EXPECT_TRUE(form->isWaiting());
    fake.commitDelegate->onFinished(-21);
    EXPECT_FALSE(form->isWaiting());
    // The first offline alert was not closed, so the newest title is the one that belongs to this
    // failure.
    EXPECT_EQ(alertTitles().back(), "User_Info_Offline");
    EXPECT_TRUE(fake.writes.empty());

    // Accepted: plate and mileage (km x 1000) are written, then the form closes.
    form->goCommit();
    fake.commitDelegate->onFinished(0);
    host.advance(1);
    // The order is part of the check: the base data first, then the mileage. 1052674 is 0x00101002
    // in decimal, the type left as it was, and 12 km becomes 12 x 1000 = 12000 m.
    EXPECT_EQ(fake.writes, (std::vector<std::string>{"base NEW 1052674", "dyna 12000"}));
    EXPECT_NE(top(), form);
}

// Two ways to end without a write: the request is refused at once, or it is accepted but the car
// cannot be read when the answer comes. In the second case the form has no current record to put
// plate and mileage into.
TEST_F(ServiceForms, AnUnreadVehicleIsNeverOverwritten) {
    fake.vehicle.baseInfo->vehicleType = 0x00101002;
    auto form = openForm("KSMaintainReportEditController");
    auto table = std::dynamic_pointer_cast<KSAppointmentEditTableController>(form->contentController());
    table->vehicleNoTextField->setText("NEW");
    table->curMileTextField->setText("12");
    table->onSelOK(1750086400);
    fillContact(*table);
    fake.acceptCommit = false;
    form->goCommit();
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"DEZUV_Ret_failed"}));
    EXPECT_TRUE(fake.writes.empty()) << "a refused request changes nothing";
    fake.acceptCommit = true;
    form->goCommit();
    // Turned off after the send and before the answer, because it is then that the form reads the
    // car again for the write.
    fake.vehicleReadable = false;
    fake.commitDelegate->onFinished(0);
    EXPECT_TRUE(fake.writes.empty());
}

TEST_F(ServiceForms, ARescueCarriesItsOpeningTimeKindPositionAndAddress) {
    // The form opens at this time. The clock is moved to 1750000999 later, so the time sent shows
    // which of the two moments the form used.
    host.clock().setWall(1750000123.0);
    fake.vehicle.baseInfo->vehicleID = "B-KV 1";
    fake.vehicle.baseInfo->vehicleType = 0x00101002;
    fake.vehicle.dynaInfo->lastPos = {11640000, 3990000};
    auto form = openForm("KSSuccorReportEditController");
    auto table = std::dynamic_pointer_cast<KSSuccorReportEditTableController>(form->contentController());
    ASSERT_TRUE(table);
    ASSERT_EQ(fake.geoAsked.size(), 1u);
    // The address is asked for with latitude first, while the car's position has longitude first:
    // 3990000 / 100000 = 39.9 and 11640000 / 100000 = 116.4. Swapping the two would ask about
    // another place.
    EXPECT_DOUBLE_EQ(fake.geoAsked[0].first, 39.9);
    EXPECT_DOUBLE_EQ(fake.geoAsked[0].second, 116.4);
    EXPECT_EQ(table->succorAddressLabel->text(), "Chaoyang, Beijing");
    host.clock().setWall(1750000999.0);
    fillContact(*table);
    // The contact is filled in already, so the missing kind is the fault that is left.
    EXPECT_EQ(table->updateDataToData(), std::optional<std::string>("KSSessionCommitInputError_SuccorTypeNull"));
    table->onSeledSuccorKind(7);  // not in the menu: nothing changes
    EXPECT_TRUE(table->succorTypeLabel->text().empty());
    // 6 is the last place in the menu. What is sent for it is 255, so a menu place must never be
    // sent as it stands.
    table->onSeledSuccorKind(6);
    EXPECT_EQ(table->succorTypeLabel->text(), "SpSuccorKindOTHER");
    form->goCommit();
    ASSERT_EQ(fake.succorCommits.size(), 1u);
    const auto& sent = fake.succorCommits[0];
    // The opening time, not the 1750000999 at which the request was sent.
    EXPECT_EQ(sent.bespeak, std::optional<double>(1750000123.0));
    EXPECT_EQ(sent.succorKind, 255);
    // The position goes out in the car's own units, without a trip through degrees.
    EXPECT_EQ(sent.succorPos.x, 11640000);
    EXPECT_EQ(sent.succorPos.y, 3990000);
    EXPECT_EQ(sent.succorAddr, std::optional<std::string>("Chaoyang, Beijing"));
}

// The facade keeps a form as its commit's delegate without holding it: each
// of the three forms, gone while its commit runs, takes itself back.
TEST_F(ServiceForms, AFormLeftWhileItsCommitRunsIsNotTold) {
    fake.vehicle.baseInfo->vehicleID = "B-KV 1";
    fake.vehicle.baseInfo->vehicleType = 0x00101002;
    fake.vehicle.dynaInfo->lastPos = {11640000, 3990000};
    for (const char* id : {"KSMaintainReportEditController", "KSRepairReportEditController",
                           "KSSuccorReportEditController"}) {
        SCOPED_TRACE(id);
        auto form = openForm(id);
        ASSERT_TRUE(form);
        // The cast tells the kind of form: bookings need a mileage and a day, the rescue needs a
        // kind. Without these the check would stop the send and no commit would be running.
        if (auto t = std::dynamic_pointer_cast<KSAppointmentEditTableController>(form->contentController())) {
            t->curMileTextField->setText("12");
            t->onSelOK(1750086400);
            fillContact(*t);
        } else if (auto r = std::dynamic_pointer_cast<KSSuccorReportEditTableController>(form->contentController())) {
            fillContact(*r);
            r->onSeledSuccorKind(6);
        }
        form->goCommit();
        // On failure the newest alert is printed, which names the field that stopped the send.
        ASSERT_EQ(fake.commitDelegate, form.get()) << (alertTitles().empty() ? "" : alertTitles().back());
        // A weak pointer watches the form without keeping it alive. If the form outlived its
        // screen, the check of the delegate below would prove nothing.
        std::weak_ptr<KSSessionEditController> gone = form;
        nav->popViewController(false);
        form.reset();
        // Runs what the closing left to do, so the last holder of the form can let go of it.
        host.advance(1);
        ASSERT_TRUE(gone.expired());
        ASSERT_EQ(fake.commitDelegate, nullptr);
    }
    EXPECT_TRUE(fake.writes.empty());
}

// What a record cannot hold is never cut on the way: each text of a request
// longer than the room its record keeps (UTF-16 units, a Chinese character
// one, as the record counts them) is kept whole as typed, and the send is
// refused naming the field and its room, with nothing sent; shortened to the
// room (an accented letter last), the request sent, read back from its
// record, is what the form showed, and so is the plate written back to the car.
TEST_F(ServiceForms, EachTextLongerThanItsRecordsRoomIsRefusedAndOneThatFitsIsSentAsShown) {
    // The refusal is checked by its wording, so this test needs the shipped strings and not the
    // bare keys.
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    fake.vehicle.baseInfo->vehicleType = 0x00101002;
    fake.vehicle.dynaInfo->totalDist = 12000;
    fake.vehicle.dynaInfo->lastPos = {11640000, 3990000};
    std::string remark;
    while (ui::Utf8::length(remark) < 260) remark += "The brakes squeal when cold. ";
    // Cutting at 254 and 255 puts the accented letter last, making 255 and 256 units. It takes two
    // bytes in UTF-8, so a limit counted in bytes would refuse the text that fits or cut the
    // letter in half.
    const std::string remarkFits = ui::Utf8::prefix(remark, 254) + "é";
    const std::string remarkOver = ui::Utf8::prefix(remark, 255) + "é";
    std::string chinese;
    // 64 characters are 64 units but 192 bytes in UTF-8; the room of the contact is 63 units.
    for (int i = 0; i < 64; ++i) chinese += "张";
    for (const char* id : {"KSMaintainReportEditController", "KSSuccorReportEditController"}) {
        SCOPED_TRACE(id);
        // Each round starts without the writes of the one before.
        fake.writes.clear();
        auto form = openForm(id);
        ASSERT_TRUE(form);
        auto table = std::dynamic_pointer_cast<KSSessionEditTableController>(form->contentController());
        ASSERT_TRUE(table);
        auto bar = std::dynamic_pointer_cast<KSNaviBarView>(form->titleView->subviews().front());
        ASSERT_TRUE(bar && bar->rightBtn());
        // A day or a kind, so that only the texts are left to refuse.
        if (auto t = std::dynamic_pointer_cast<KSAppointmentEditTableController>(table)) {
            ASSERT_EQ(uitap::TapRow(host, *t->tableView(), KSAppointmentEditTableController::kBespeakRow), "");
            ASSERT_TRUE(uitap::Tap(host, *t->datePickView->btnOK()));
        } else if (auto r = std::dynamic_pointer_cast<KSSuccorReportEditTableController>(table)) {
            // The kind is taken from the menu's first entry by tap; which kind it is does not
            // matter here.
            ASSERT_EQ(uitap::TapRow(host, *r->tableView(), KSSuccorReportEditTableController::kSuccorTypeRow), "");
            ASSERT_EQ(uitap::TapMenuItem(host, 0), "");
        }
        // One text of the form with a value one unit too long and one that fits. title is the word
        // the alert must begin with and room is the greatest length in UTF-16 units. field is a
        // plain pointer into the open form, so the table of cases is built anew in each round.
        struct Case {
            const char* title;
            ui::TextField* field;  // none: the remark
            std::string over;
            std::string fits;
            size_t room;
        };
        // The order is that of the form's own checks, since the sending loop below expects the
        // alerts in this order.
        const Case cases[] = {
            {"Plate", table->vehicleNoTextField.get(), std::string(32, 'P'), std::string(31, 'P'), 31},
            {"Contact", table->linkManTextField.get(), chinese, ui::Utf8::prefix(chinese, 63), 63},
            {"Phone", table->linkTelTextField.get(), std::string(32, '1'), "13800138000", 31},
            {"Remark", nullptr, remarkOver, remarkFits, 255},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.title);
            // Guards the test data: the text must be too long by exactly one unit, the nearest
            // length that has to be refused.
            ASSERT_EQ(ui::Utf8::utf16Length(c.over), c.room + 1);
            // The remark is a text view and not a text field, so it is reached by tapping it and
            // typing into whatever has the focus.
            if (c.field) {
                ASSERT_TRUE(uitap::TypeInto(host, *c.field, c.over));
                EXPECT_EQ(c.field->textOrEmpty(), c.over) << "kept whole as typed";
            } else {
                ASSERT_TRUE(uitap::Tap(host, *table->remarkTextView, 0.1));
                ASSERT_TRUE(table->remarkTextView->isFirstResponder());
                host.type(c.over);
                EXPECT_EQ(table->remarkTextView->text(), c.over) << "kept whole as typed";
            }
        }
        // The send names the first text too long; shortened, the next.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.title);
            ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn()));
            // All texts after the current one are still too long, yet one alert is expected: the
            // check stops at the first fault.
            ASSERT_EQ(alertTitles().size(), 1u);
            const std::string said = alertTitles().front();
            // rfind with position 0 matches at the start alone, so the alert must begin with the
            // field's title.
            EXPECT_EQ(said.rfind(c.title, 0), 0u) << said;
            EXPECT_NE(said.find("up to " + std::to_string(c.room) + " characters"), std::string::npos) << said;
            // No commit may be running. This holds in the second round because the delegate is
            // cleared at the end of the first.
            EXPECT_FALSE(fake.commitDelegate) << "nothing is sent";
            EXPECT_TRUE(fake.maintainCommits.empty() && fake.succorCommits.empty());
            closeAlerts();
            if (c.field) {
                ASSERT_TRUE(uitap::TypeInto(host, *c.field, c.fits));
            } else {
                ASSERT_TRUE(uitap::Tap(host, *table->remarkTextView, 0.1));
                // Ctrl+A selects the long remark, so the typing replaces it and does not add to
                // it.
                host.key(ui::Key::A, ui::ModCtrl);
                host.type(c.fits);
                EXPECT_EQ(table->remarkTextView->text(), c.fits);
            }
        }
        ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn()));
        ASSERT_TRUE(alertTitles().empty()) << alertTitles().front();
        ASSERT_TRUE(fake.commitDelegate);
        // The texts are taken from the form before the answer, because the form closes once the
        // request is accepted.
        const std::string shownContact = table->linkManTextField->textOrEmpty();
        const std::string shownRemark = table->remarkTextView->text();
        const std::string shownPlate = table->vehicleNoTextField->textOrEmpty();
        EXPECT_EQ(shownRemark, remarkFits);
        // One of the two stores is filled, depending on the form. The branches empty their store
        // after use, so a booking of the first round is not taken for the rescue of the second.
        if (!fake.maintainCommits.empty()) {
            tagOLCBNSPMaintainSession_t record;
            // The request goes into the fixed-size record and back, as it would on its way out. A
            // text cut or garbled by the record would differ from what the form showed.
            OLIOSSPMaintainSessionToRecord(fake.maintainCommits.back(), record);
            OLIOSSPMaintainSession back;
            OLIOSSPMaintainSessionFromRecord(record, back);
            EXPECT_EQ(back.remark, std::optional<std::string>(shownRemark));
            EXPECT_EQ(back.linkMan, std::optional<std::string>(shownContact));
            fake.maintainCommits.clear();
        } else {
            ASSERT_EQ(fake.succorCommits.size(), 1u);
            tagOLCBNSPSuccorSession_t record;
            OLIOSSPSuccorSessionToRecord(fake.succorCommits.back(), record);
            OLIOSSPSuccorSession back;
            OLIOSSPSuccorSessionFromRecord(record, back);
            EXPECT_EQ(back.remark, std::optional<std::string>(shownRemark));
            EXPECT_EQ(back.linkMan, std::optional<std::string>(shownContact));
            fake.succorCommits.clear();
        }
        fake.commitDelegate->onFinished(0);
        // The fake is made to forget the form, which is about to go; the next round checks that no
        // delegate is set before its send.
        fake.commitDelegate = nullptr;
        host.advance(1);
        tagOLVehicleBaseInfo_t stored;
        // The plate is put through the car's record as well, which has a fixed room of its own.
        // The 31 letters must come back whole.
        DEZUVVehicleBaseInfoToRecord(fake.vehicle.baseInfo.get(), stored);
        DEZUVVehicleBaseInfo plate;
        DEZUVVehicleBaseInfoFromRecord(stored, plate);
        EXPECT_EQ(plate.vehicleID, std::optional<std::string>(shownPlate)) << "the car's plate as the form showed it";
        // The car loses the plate again, so the next form starts from the same state as the first.
        fake.vehicle.baseInfo->vehicleID.reset();
    }
    // The words must not stay for tests that compare keys.
    ui::Strings::shared().clear();
}

// The booking's day is the day chosen on the sheet, not the moment the form
// was opened: it is sent as the local start of that day, and the booking's
// row and page show that day with no time of day.
TEST_F(ServiceForms, ABookingKeepsTheDayChosenWithNoTimeOfDay) {
    // 37 minutes past midnight on 10 December: a moment whose time of day would be noticed if the
    // form sent the opening time or added it to the chosen day.
    host.clock().setWall(LocalTime(2026, 12, 10, 0, 37));
    fake.vehicle.baseInfo->vehicleID = "B-KV 1";
    fake.vehicle.baseInfo->vehicleType = 0x00101002;
    fake.vehicle.dynaInfo->totalDist = 12000;
    auto form = openForm("KSRepairReportEditController");
    auto table = std::dynamic_pointer_cast<KSAppointmentEditTableController>(form->contentController());
    ASSERT_TRUE(table);
    ASSERT_TRUE(uitap::TypeInto(host, *table->linkManTextField, "Li"));
    ASSERT_TRUE(uitap::TypeInto(host, *table->linkTelTextField, "13800138000"));
    ASSERT_EQ(uitap::TapRow(host, *table->tableView(), KSAppointmentEditTableController::kBespeakRow), "");
    auto picker = table->datePickView->datePicker();
    // Seven taps below the middle of the day wheel (the third): 17 December.
    const ui::Rect wheels = picker->convertRect(picker->bounds(), nullptr);
    for (int i = 0; i < 7; ++i) {
        // The third of three equal columns has its centre at 5/6 of the width. One row height
        // below the middle is the next day, so each tap turns the wheel by one: 10 + 7 = 17.
        host.tap({wheels.x() + wheels.width() * 5 / 6, wheels.y() + wheels.height() / 2 + ui::DatePicker::kRowHeight});
        // Lets the wheel come to rest, so the next tap meets the day after and not a wheel still
        // turning.
        host.advance(0.1);
    }
    ASSERT_TRUE(uitap::Tap(host, *table->datePickView->btnOK()));
    EXPECT_EQ(table->bespeakDateLabel->text(), "2026-12-17");
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(form->titleView->subviews().front());
    ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn()));
    ASSERT_EQ(fake.repairCommits.size(), 1u);
    // LocalTime without hour and minute is the start of the day in local time.
    EXPECT_EQ(fake.repairCommits[0].bespeak, std::optional<double>(LocalTime(2026, 12, 17)));

    // Listed and opened, the booking reads as that day.
    auto booked = std::make_shared<OLIOSSPMaintainSession>();
    // Copies just the appointment part of what was sent into a full session. The status belongs to
    // the provider's answer and is set separately.
    static_cast<OLIOSSPAppointment&>(*booked) = fake.repairCommits[0];
    booked->status = "Received";
    fake.appointments = {booked};
    // Repairs are kind 1, so count and time go into that slot although the bookings themselves
    // share one store.
    fake.count[1] = 1;
    fake.updateTime[1] = LocalTime(2026, 12, 10, 1, 0);
    auto list = open<KSSessionListController>("mgr_service_center", "KSRepairReportsController",
                                              [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
    EXPECT_EQ(labelText(*list->cellForRow(*list->searchTableView, {0, 0}), 100), "2026-12-17");
    tapRow(*list->searchTableView, 0);
    auto info = std::dynamic_pointer_cast<KSSessionInfoController>(top());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->contentController()->bespeakLabel->text(), "2026-12-17");
}

TEST_F(ServiceForms, ARescueWithoutAPositionAsksNoAddress) {
    // One coordinate of 0 is enough to count as no position, even though the latitude is a real
    // one. The session then keeps 0 and no address.
    fake.vehicle.dynaInfo->lastPos = {0, 3990000};
    auto form = openForm("KSSuccorReportEditController");
    auto table = std::dynamic_pointer_cast<KSSuccorReportEditTableController>(form->contentController());
    EXPECT_TRUE(fake.geoAsked.empty());
    EXPECT_EQ(table->session->succorPos.x, 0);
    EXPECT_FALSE(table->session->succorAddr.has_value());
}

// ---------------------------------------------------------------- bulletins and messages

TEST_F(ServiceScreens, PictureStripsPageByTheirCount) {
    // 0, 1 and 3 lie on both sides of the rule that the page dots show from two pictures on.
    for (int n : {0, 1, 3}) {
        auto b = std::make_shared<OLIOSSPBulletin>();
        b->title = "Spring check";
        // The paths lead to no file. The strip has to take its width from the number of paths, not
        // from pictures that could be loaded.
        b->pics = std::make_shared<std::vector<std::string>>(static_cast<size_t>(n), "/nonexistent.png");
        auto page = open<KSServiceMsgDetailController>("mgr_service_center", "KSServiceMsgDetailController",
                                                       [b](auto& c) { c.bulletin = b; });
        const double w = page->picsScrollView->frame().size.width;
        // Each picture takes one full width of the strip, so three pictures need 3 x w and no
        // pictures need 0.
        EXPECT_EQ(page->picsScrollView->contentSize().width, n * w) << n;
        EXPECT_EQ(page->picPageControl->hidden(), n < 2) << n;
        if (n == 3) {
            EXPECT_EQ(page->picPageControl->numberOfPages(), 3);
            // Moving the strip does not by itself end a drag, so the callback is called by hand.
            // The page is the offset divided by the width, 2w / w = 2, counted from 0.
            page->picsScrollView->setContentOffset({2 * w, 0});
            page->scrollViewDidEndDecelerating(*page->picsScrollView);
            EXPECT_EQ(page->picPageControl->currentPage(), 2);
        }
        nav->popViewController(false);
    }
}

TEST_F(ServiceScreens, MessagesMarkReadAndDeleteOnlyWhenTheFacadeTookIt) {
    for (uint32_t id : {1u, 2u, 3u}) {
        auto n = std::make_shared<DEZUVNotify>();
        n->notifyId = id;
        n->title = "Note " + std::to_string(id);
        n->date = LocalTime(2024, 5, 6, 10, 0);
        // The second message alone has pictures, so it gets the picture page and the other layout
        // of a row.
        if (id == 2) n->picFilePaths = std::make_shared<std::vector<std::string>>(3, "/nonexistent.png");
        fake.notes.push_back(n);
    }
    auto list = open<KSMessagesController>("mgr_message", "KSMessagesController");
    auto& table = *list->myTableView;
    ASSERT_EQ(table.numberOfRows(0), 3);
    // The date and the read status share one label. It has tag 101 in a plain row and tag 102 in a
    // row with pictures.
    EXPECT_EQ(labelText(*list->cellForRow(table, {0, 0}), 101), "2024-05-06 ReadStatus_Unreaded");

    // A refused mark leaves the row unread; the page opens regardless.
    fake.readOk = false;
    list->didSelectRow(table, {0, 0});
    host.advance(1);
    nav->popViewController(false);
    // The row is read again after coming back: the status must follow what the facade accepted,
    // not the fact that the page was opened.
    EXPECT_EQ(labelText(*list->cellForRow(table, {0, 0}), 101), "2024-05-06 ReadStatus_Unreaded");
    fake.readOk = true;
    list->didSelectRow(table, {0, 1});
    host.advance(1);
    auto detail = std::dynamic_pointer_cast<KSMessageDetailController>(top());
    ASSERT_TRUE(detail) << "a notification with pictures opens the picture page";
    EXPECT_EQ(detail->picPageControl->numberOfPages(), 3);
    nav->popViewController(false);
    EXPECT_EQ(labelText(*list->cellForRow(table, {0, 1}), 102), "2024-05-06 ReadStatus_AlreadReaded");
    // The refused call is recorded too. Each opening asks once, with the message's id and not its
    // row.
    EXPECT_EQ(fake.readCalls, (std::vector<uint32_t>{1, 2}));

    // Deletions: a refused one keeps its row; list and table stay in step.
    list->goDelete();
    EXPECT_TRUE(table.editing());
    fake.delOk = false;
    list->commitDelete(table, {0, 0});
    // The message list and the table's row count have to change together; if one went ahead of the
    // other, a later row would show or delete the wrong message.
    EXPECT_EQ(list->msgList.size(), 3u);
    EXPECT_EQ(table.numberOfRows(0), 3);
    fake.delOk = true;
    // The last row goes first, so the place of row 0 does not shift. Ids 3 and 1 are deleted and
    // id 2 is left.
    list->commitDelete(table, {0, 2});
    list->commitDelete(table, {0, 0});
    ASSERT_EQ(list->msgList.size(), 1u);
    EXPECT_EQ(table.numberOfRows(0), 1);
    EXPECT_EQ(list->msgList[0]->notifyId, 2u);
    list->commitDelete(table, {0, 0});
    EXPECT_EQ(table.numberOfRows(0), 0);
    // Delete mode is left by its own call here, as the deletions above did not go through the
    // buttons.
    list->goDeleteFinish();
    EXPECT_FALSE(table.editing());
}

// Messages with none to show say so, in the words the app ships, and where
// they come from; the delete button, which would have nothing to act on, is
// gone. Deleting the last message by taps brings the same page.
TEST_F(ServiceScreens, MessagesWithNoneSayWhereTheyComeFromAndOfferNothingToDelete) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto empty = open<KSMessagesController>("mgr_message", "KSMessagesController");
    ASSERT_TRUE(empty && empty->emptyNote);
    // Shown and Reachable ask about what is on the page, so a frame is drawn first.
    host.render();
    EXPECT_TRUE(uitap::Shown(*empty->emptyNote)) << "an empty list without a word";
    EXPECT_EQ(empty->emptyNote->text(), ui::Strings::shared().text("KSMessagesEmpty"));
    // The shipped text itself is checked for the provider, as comparing it with the table alone
    // would accept any wording.
    EXPECT_NE(empty->emptyNote->text().find("service provider"), std::string::npos);
    const ui::Rect at = empty->emptyNote->convertRect(empty->emptyNote->bounds(), nullptr);
    EXPECT_GE(at.y(), 64) << "the note is under the bar";
    EXPECT_FALSE(uitap::Reachable(host, *empty->naviBarView->rightBtn())) << "a delete button with nothing to delete";
    nav->popViewController(false);
    host.advance(1);

    auto n = std::make_shared<DEZUVNotify>();
    n->notifyId = 7;
    n->title = "Your booking is confirmed";
    n->date = LocalTime(2024, 5, 6, 10, 0);
    fake.notes.push_back(n);
    auto list = open<KSMessagesController>("mgr_message", "KSMessagesController");
    ASSERT_TRUE(list);
    host.render();
    EXPECT_FALSE(uitap::Shown(*list->emptyNote)) << "the note over a list that has a row";
    // With a row present the same button can be tapped again; it turns the table to delete mode.
    ASSERT_TRUE(uitap::Tap(host, *list->naviBarView->rightBtn())) << "the delete button";
    ASSERT_TRUE(list->myTableView->editing());
    // Draws a frame in delete mode before the row's button is looked for.
    host.render();
    std::shared_ptr<ui::View> del;
    // Goes through the views inside the row and keeps the one whose text is "Delete". If none is
    // found, del stays empty and the check below stops the test.
    uitap::Walk(list->myTableView->cellForRow({0, 0}), [&del](const std::shared_ptr<ui::View>& v) {
        if (uitap::TextOf(*v) == "Delete") del = v;
    });
    ASSERT_TRUE(del) << "the row shows its delete button";
    ASSERT_TRUE(uitap::Tap(host, *del)) << "the row's delete button";
    EXPECT_EQ(list->msgList.size(), 0u);
    host.render();
    EXPECT_TRUE(uitap::Shown(*list->emptyNote)) << "the last message deleted, the list says nothing";
    // Deleting the last message must end delete mode without another tap, since the button that
    // would end it is gone.
    EXPECT_FALSE(list->myTableView->editing()) << "the delete mode goes on over nothing";
    EXPECT_FALSE(uitap::Reachable(host, *list->naviBarView->rightBtn()));
    ui::Strings::shared().clear();
}

// ---------------------------------------------------------------- keys

// The booking's day by the keyboard: Return on the day row shows the date
// sheet with the ring on its year; Tab goes on to the month and the day,
// whose Down turns it, then to Cancel and OK; OK by Return takes the day and
// gives the focus back to the row.
TEST_F(ServiceForms, TheBookingsDayIsChosenByKeysColumnByColumn) {
    host.clock().setWall(LocalTime(2026, 12, 10, 0, 37));
    fake.vehicle.baseInfo->vehicleID = "B-KV 1";
    auto form = openForm("KSMaintainReportEditController");
    auto table = std::dynamic_pointer_cast<KSAppointmentEditTableController>(form->contentController());
    ASSERT_TRUE(table && table->datePickView);
    // The row is scrolled into view before its cell is asked for, as the focus is compared with
    // that cell.
    table->tableView()->scrollRectToVisible(table->tableView()->rectForRow({0, KSAppointmentEditTableController::kBespeakRow}));
    host.advance(0.1);
    auto dayRow = table->tableView()->cellForRow({0, KSAppointmentEditTableController::kBespeakRow});
    ASSERT_TRUE(dayRow);
    // The number of steps before the row depends on the form's fields, so the loop goes on until
    // the row has the focus. The limit of 40 lets the test fail and not hang.
    for (int i = 0; i < 40 && host.window().keyFocus() != dayRow; ++i) host.key(ui::Key::Tab);
    ASSERT_EQ(host.window().keyFocus(), dayRow) << "Tab never reached the day row";
    host.key(ui::Key::Return);
    ASSERT_FALSE(table->datePickView->hidden()) << "Return on the day row showed no sheet";
    auto picker = table->datePickView->datePicker();
    // The picker is one stop for the focus with three columns inside. keyWheel says which column
    // the keys turn: 0 year, 1 month, 2 day.
    ASSERT_EQ(host.window().keyFocus(), picker) << "the sheet has nothing focused";
    EXPECT_EQ(picker->keyWheel(), 0);
    host.key(ui::Key::Tab);
    EXPECT_EQ(picker->keyWheel(), 1) << "Tab did not reach the month";
    host.key(ui::Key::Tab);
    EXPECT_EQ(picker->keyWheel(), 2) << "Tab did not reach the day";
    // The sheet opens on 10 December, so seven steps lead to the 17th, the same day that the taps
    // choose in the earlier test.
    for (int i = 0; i < 7; ++i) host.key(ui::Key::Down);
    // After the last column Tab leaves the picker, first for Cancel and then for OK.
    host.key(ui::Key::Tab);
    EXPECT_EQ(host.window().keyFocus(), table->datePickView->btnCancel());
    host.key(ui::Key::Tab);
    ASSERT_EQ(host.window().keyFocus(), table->datePickView->btnOK());
    host.key(ui::Key::Return);
    // Gives the sheet time to close before its state and the focus are checked.
    host.advance(0.5);
    EXPECT_TRUE(table->datePickView->hidden());
    EXPECT_EQ(table->bespeakDateLabel->text(), "2026-12-17");
    // The cell is asked for again and not taken from dayRow, because the table may have made a new
    // one when the day was filled in.
    EXPECT_EQ(host.window().keyFocus(), table->tableView()->cellForRow({0, KSAppointmentEditTableController::kBespeakRow}))
        << "the focus did not come back to the day row";
}

// Escape on the date sheet cancels it, as it cancels an alert or a menu,
// wherever on the sheet the focus stands: the day stays as it was, and the
// focus is back on the row that showed the sheet.
TEST_F(ServiceForms, EscapeOnTheDateSheetCancelsIt) {
    host.clock().setWall(LocalTime(2026, 12, 10, 0, 37));
    fake.vehicle.baseInfo->vehicleID = "B-KV 1";
    auto form = openForm("KSMaintainReportEditController");
    auto table = std::dynamic_pointer_cast<KSAppointmentEditTableController>(form->contentController());
    ASSERT_TRUE(table && table->datePickView);
    // tabs counts from the year: 2 reaches the day, and 4 passes Cancel at 3 and reaches OK.
    const struct {
        const char* focus;
        int tabs;  // from the year column
    } cases[] = {{"the year", 0}, {"the day, turned", 2}, {"OK", 4}};
    // All rounds use the same form, so each one also shows that a cancelled sheet can be opened
    // again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        table->tableView()->scrollRectToVisible(
            table->tableView()->rectForRow({0, KSAppointmentEditTableController::kBespeakRow}));
        host.advance(0.1);
        auto dayRow = table->tableView()->cellForRow({0, KSAppointmentEditTableController::kBespeakRow});
        ASSERT_TRUE(dayRow);
        for (int i = 0; i < 40 && host.window().keyFocus() != dayRow; ++i) host.key(ui::Key::Tab);
        ASSERT_EQ(host.window().keyFocus(), dayRow) << "Tab never reached the day row";
        // Compared after Escape; the text stays the same through all rounds, as no round takes a
        // day.
        const std::string before = table->bespeakDateLabel->text();
        host.key(ui::Key::Return);
        ASSERT_FALSE(table->datePickView->hidden()) << "Return on the day row showed no sheet";
        for (int i = 0; i < c.tabs; ++i) host.key(ui::Key::Tab);
        // Down turns the wheel that has the focus, so there is a changed day for Escape to drop.
        host.key(ui::Key::Down);
        host.key(ui::Key::Escape);
        host.advance(0.5);
        EXPECT_TRUE(table->datePickView->hidden()) << "Escape left the sheet open";
        EXPECT_EQ(table->bespeakDateLabel->text(), before) << "Escape took a day";
        EXPECT_EQ(host.window().keyFocus(),
                  table->tableView()->cellForRow({0, KSAppointmentEditTableController::kBespeakRow}))
            << "the focus did not come back to the day row";
    }
}

// Tab to a list's "Pull up to load more" shows it without scrolling the
// rows away: a booking stays in sight above the footer.
TEST_F(ServiceScreens, TheLoadMoreFooterByTabKeepsTheRowsInSight) {
    fake.appointments.clear();
    fake.appointments.push_back(appointment(1.7e9, "Booked"));
    // The count is 0 although the booking is in the store already: the list learns of it when the
    // page is delivered.
    fake.count[0] = 0;
    fake.updateTime[0] = DEZUVDate();  // nothing stored: the list searches
    auto list = open<KSSessionListController>("mgr_service_center", "KSMaintainReportsController",
                                              [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
    ASSERT_TRUE(list);
    // Result 0 leaves the list open for more, which is what keeps the footer in use. Result 5
    // would end it.
    fake.deliver(0, 0, 1);  // a page, more may follow
    host.advance(5);
    auto footer = list->searchTableView->footer();
    for (int i = 0; i < 12 && host.window().keyFocus() != footer; ++i) host.key(ui::Key::Tab);
    ASSERT_EQ(host.window().keyFocus(), footer) << "Tab never reached the footer";
    host.advance(0.5);
    // One row leaves room enough for the footer, so bringing it into view needs no scrolling.
    EXPECT_EQ(list->searchTableView->contentOffset().y, 0) << "the rows scrolled for the footer";
    const ui::Rect shown = list->searchTableView->convertRect(list->searchTableView->bounds(), nullptr);
    const ui::Rect foot = footer->convertRect(footer->bounds(), nullptr);
    // Half a point is allowed for rounding.
    EXPECT_LE(foot.maxY(), shown.maxY() + 0.5) << "the footer is out of sight";
    auto cell = list->searchTableView->cellForRow({0, 0});
    ASSERT_TRUE(cell);
    const ui::Rect row = cell->convertRect(cell->bounds(), nullptr);
    EXPECT_GE(row.y(), shown.y()) << "the booking scrolled out of sight";
    // The row must end above the footer; being inside the table is not enough, as the footer could
    // lie over it.
    EXPECT_LE(row.maxY(), foot.y());
}

// A search that finds no booking: the page's note says so once, below the
// title (no notice in the strip saying it again), and with nothing more to
// load no "load more" shows and Tab never stops at the footer; the same
// after the last page of bookings.
TEST_F(ServiceScreens, AnEmptyListSaysItOnceAndHasNoDeadFooterStop) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    // Result 5 ends the list with or without rows, and a page of 0 rows ends it even with result
    // 0. All three cases leave nothing to load.
    const struct {
        const char* name;
        int rows, result;
    } cases[] = {{"nothing found", 0, 5}, {"an empty page", 0, 0}, {"the last page", 1, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.appointments.clear();
        for (int i = 0; i < c.rows; ++i) fake.appointments.push_back(appointment(1.7e9, "Booked"));
        fake.count[0] = 0;
        // An empty date means nothing is stored, so each round begins with a search that can be
        // answered.
        fake.updateTime[0] = DEZUVDate();
        auto list = open<KSSessionListController>("mgr_service_center", "KSMaintainReportsController",
                                                  [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
        ASSERT_TRUE(list && list->emptyNote);
        fake.deliver(0, c.result, c.rows);
        // Half a second is short on purpose: a brief notice would still be on the page and be
        // found below.
        host.advance(0.5);
        host.render();
        std::vector<std::string> notices;
        // Looks through the whole page for notices still attached to a parent and collects their
        // texts, so a failure can print what was said.
        uitap::Walk(list->view(), [&](const std::shared_ptr<ui::View>& v) {
            auto toast = std::dynamic_pointer_cast<KSMsgConntentView>(v);
            if (toast && toast->superview()) notices.push_back(toast->label()->text());
        });
        EXPECT_TRUE(notices.empty()) << "a notice says it again: " << notices.front();
        EXPECT_EQ(uitap::Shown(*list->emptyNote), c.rows == 0);
        if (c.rows == 0) {
            const ui::Rect bar = list->titleView->convertRect(list->titleView->bounds(), nullptr);
            const ui::Rect note = list->emptyNote->convertRect(list->emptyNote->bounds(), nullptr);
            EXPECT_GE(note.y(), bar.maxY()) << "the note went under the title";
        }
        auto footer = list->searchTableView->footer();
        EXPECT_FALSE(uitap::Shown(*footer)) << "a \"load more\" with nothing to load";
        // Every stop is checked, not just the last, because the focus would pass over the footer
        // and go on.
        for (int i = 0; i < 12; ++i) {
            host.key(ui::Key::Tab);
            EXPECT_NE(host.window().keyFocus(), footer) << "Tab stopped at a footer that loads nothing";
        }
        nav->popViewController(false);
        // Lets everything timed on the closed page run out before the next round opens its own.
        host.advance(5);
    }
    ui::Strings::shared().clear();
}
