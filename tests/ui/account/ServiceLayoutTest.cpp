// How the booking pages read in the words the app ships: a long remark shows
// whole on the booking's page and a finger scrolls to its end; the titles of
// the booking's rows read at the form's size.

#include "ServiceFixture.h"
#include "platform/ui/Resources.h"
#include "platform/ui/TextView.h"
#include "tests/ui/LabelFitKit.h"
#include "ui/account/KSAppointmentEditTableController.h"
#include "ui/account/KSSessionEditController.h"
#include "ui/account/KSSessionInfoController.h"
#include "ui/account/KSSessionListController.h"

namespace {

struct ServiceLayout : ServiceScreens {
    void SetUp() override {
        ServiceScreens::SetUp();
        ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    }
    void TearDown() override {
        ui::Strings::shared().clear();
        ServiceScreens::TearDown();
    }
    // The maintenance list with one stored booking, its row tapped.
    std::shared_ptr<KSSessionInfoController> openBooking(const std::string& remark) {
        auto a = std::make_shared<OLIOSSPMaintainSession>();
        a->bespeak = 1.7e9;
        a->status = "Booked";
        a->curDistance = 120000;
        a->linkMan = "Li";
        a->linktel = "13800138000";
        a->remark = remark;
        fake.appointments = {a};
        fake.count[0] = 1;
        fake.updateTime[0] = 1699990000.0;
        auto list = open<KSSessionListController>("mgr_service_center", "KSMaintainReportsController",
                                                  [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
        if (!list) return nullptr;
        const std::string why = uitap::TapRow(host, *list->searchTableView, 0);
        EXPECT_EQ(why, "");
        host.advance(1);
        return std::dynamic_pointer_cast<KSSessionInfoController>(top());
    }
};

}  // namespace

TEST_F(ServiceLayout, ALongRemarkShowsWholeAndAFingerScrollsToItsEnd) {
    std::string remark;
    for (int i = 1; i <= 30; ++i) remark += "Line " + std::to_string(i) + " of what the driver noticed.\n";
    remark += "THE END";
    auto info = openBooking(remark);
    ASSERT_TRUE(info);
    auto table = info->contentController();
    ASSERT_TRUE(table);
    auto& view = *table->remarkTextView;
    ASSERT_EQ(view.text(), remark);
    host.render();
    EXPECT_GE(view.bounds().height() + 0.5, view.contentHeight()) << "the remark is cut to its box";
    auto page = table->tableView();
    const ui::Rect pageRect = page->convertRect(page->bounds(), nullptr);
    const auto remarkBottom = [&] { return view.convertToWindow({0, view.bounds().height()}).y; };
    ASSERT_GT(remarkBottom(), pageRect.maxY()) << "the remark should need scrolling in this test";
    // A finger drags the page up from the remark itself, until its end shows.
    for (int i = 0; i < 12 && remarkBottom() > pageRect.maxY() + 0.5; ++i) {
        const ui::Point from = {160, std::min(pageRect.maxY() - 20, remarkBottom() - 20)};
        host.drag(from, {160, from.y - 250});
        host.advance(1);
    }
    EXPECT_LE(remarkBottom(), pageRect.maxY() + 0.5) << "the end of the remark cannot be scrolled to";
}

TEST_F(ServiceLayout, MileageTitlesReadWholeOnTheBookingAndItsForm) {
    auto info = openBooking("Brakes squeal.");
    ASSERT_TRUE(info);
    host.render();
    const std::string mileage = ui::Strings::shared().text("KSSessionInfo_Mile");
    auto title = labelfit::LabelReading(info->view(), mileage);
    ASSERT_TRUE(title) << mileage;
    EXPECT_EQ(labelfit::ReadsWhole(*title), "");
    auto value = info->contentController()->curMileLabel;
    EXPECT_LE(title->convertRect(title->bounds(), nullptr).maxX(),
              value->convertRect(value->bounds(), nullptr).minX())
        << "the title runs into its value";
    EXPECT_EQ(value->text(), "120000");
    EXPECT_EQ(labelfit::ReadsWhole(*value), "");

    nav->popToRootViewController(false);
    auto form = open<KSSessionEditController>("mgr_service_center", "KSMaintainReportEditController",
                                              [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
    ASSERT_TRUE(form);
    host.render();
    auto formTitle = labelfit::LabelReading(form->view(), ui::Strings::shared().text("KSSessionEdit_Mile"));
    ASSERT_TRUE(formTitle);
    EXPECT_EQ(labelfit::ReadsWhole(*formTitle), "");
    auto table = std::dynamic_pointer_cast<KSAppointmentEditTableController>(form->contentController());
    ASSERT_TRUE(table);
    EXPECT_LE(formTitle->convertRect(formTitle->bounds(), nullptr).maxX(),
              table->curMileTextField->convertRect(table->curMileTextField->bounds(), nullptr).minX());
    // The field still takes typing.
    ASSERT_TRUE(uitap::TypeInto(host, *table->curMileTextField, "12"));
    EXPECT_EQ(table->curMileTextField->text(), "12");
}
