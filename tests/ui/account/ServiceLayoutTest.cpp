// How the booking pages read in the words the app ships: a long remark shows
// whole on the booking's page and a finger scrolls to its end; the titles of
// the booking's rows read at the form's size.

#include "ServiceFixture.h"
#include "platform/ui/Resources.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextView.h"
#include "tests/ui/LabelFitKit.h"
#include "ui/account/KSAppointmentEditTableController.h"
#include "ui/account/KSSessionEditController.h"
#include "ui/account/KSSessionInfoController.h"
#include "ui/account/KSSessionListController.h"
#include "ui/account/KSSuccorReportEditTableController.h"
#include "ui/shell/KSNaviBarView.h"

namespace {

// Runs the service screens with the shipped texts loaded, since widths and wrapping depend on the
// real words.
struct ServiceLayout : ServiceScreens {
    void SetUp() override {
        // The base SetUp clears the string table, so loading has to follow it. If loading fails,
        // the fatal assertion keeps the test body from running.
        ServiceScreens::SetUp();
        ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    }
    void TearDown() override {
        // The table is shared by the whole process; clearing it keeps these texts from leaking
        // into tests that expect none.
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
        // The list page learns its number of rows from this count, not from the vector. Left at 0,
        // the booking above would not be offered as a row.
        fake.count[0] = 1;
        fake.updateTime[0] = 1699990000.0;
        auto list = open<KSSessionListController>("mgr_service_center", "KSMaintainReportsController",
                                                  [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
        if (!list) return nullptr;
        // TapRow returns the reason it failed, or an empty string when the tap went through.
        const std::string why = uitap::TapRow(host, *list->searchTableView, 0);
        EXPECT_EQ(why, "");
        host.advance(1);
        // Null when the tap opened some other page or none, which is why each test asserts the
        // result first.
        return std::dynamic_pointer_cast<KSSessionInfoController>(top());
    }
};

}  // namespace

TEST_F(ServiceLayout, ALongRemarkShowsWholeAndAFingerScrollsToItsEnd) {
    std::string remark;
    // Thirty lines plus the end marker make the remark taller than the page, which the scrolling
    // part depends on.
    for (int i = 1; i <= 30; ++i) remark += "Line " + std::to_string(i) + " of what the driver noticed.\n";
    remark += "THE END";
    auto info = openBooking(remark);
    ASSERT_TRUE(info);
    auto table = info->contentController();
    ASSERT_TRUE(table);
    auto& view = *table->remarkTextView;
    ASSERT_EQ(view.text(), remark);
    host.render();
    // Half a point is allowed for rounding: content of 640.3 passes in a box of 640, content of
    // 641 does not.
    EXPECT_GE(view.bounds().height() + 0.5, view.contentHeight()) << "the remark is cut to its box";
    auto page = table->tableView();
    // Converting to a null view gives window coordinates, the same space as the remark's bottom
    // edge and the finger's points.
    const ui::Rect pageRect = page->convertRect(page->bounds(), nullptr);
    // A lambda and not a stored value, because the edge moves with each drag.
    const auto remarkBottom = [&] { return view.convertToWindow({0, view.bounds().height()}).y; };
    // If the remark already fitted, the loop below would not run and the last check would pass
    // without any scrolling.
    ASSERT_GT(remarkBottom(), pageRect.maxY()) << "the remark should need scrolling in this test";
    // A finger drags the page up from the remark itself, until its end shows.
    for (int i = 0; i < 12 && remarkBottom() > pageRect.maxY() + 0.5; ++i) {
        // The finger starts 20 above whichever is higher, the page's bottom or the remark's, so it
        // lands on visible remark text. With the page ending at 600 and the remark at 900, it goes
        // from 580 to 330. The cap of 12 drags lets a page that won't scroll fail the check below
        // instead of looping forever.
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
    // Finds the title by its shipped text, so a label showing other words fails here, before any
    // measuring.
    auto title = labelfit::LabelReading(info->view(), mileage);
    ASSERT_TRUE(title) << mileage;
    EXPECT_EQ(labelfit::ReadsWhole(*title), "");
    auto value = info->contentController()->curMileLabel;
    // Compares the title's right edge with the value's left edge in window coordinates, because
    // the two labels may sit in different parent views.
    EXPECT_LE(title->convertRect(title->bounds(), nullptr).maxX(),
              value->convertRect(value->bounds(), nullptr).minX())
        << "the title runs into its value";
    // The stored curDistance of 120000 is shown as plain digits, with no separator or unit.
    EXPECT_EQ(value->text(), "120000");
    EXPECT_EQ(labelfit::ReadsWhole(*value), "");

    // Takes the booking off the stack, so the form opens over the root page.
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

// Under the plate each form says, whole and inside the plate's row, what of
// it is also saved to the car: the booking forms their plate, model and
// mileage, the rescue form its plate and model.
TEST_F(ServiceLayout, EachFormSaysUnderThePlateWhatItSavesToTheCar) {
    // Set here because SetUp has just created the base info through install.
    fake.vehicle.baseInfo->vehicleID = "B-KV 1";
    const std::pair<const char*, const char*> forms[] = {
        {"KSMaintainReportEditController", "KSSessionEdit_VehicleWriteBack"},
        {"KSRepairReportEditController", "KSSessionEdit_VehicleWriteBack"},
        {"KSSuccorReportEditController", "KSSessionEdit_VehicleWriteBackRescue"},
    };
    for (const auto& [id, key] : forms) {
        SCOPED_TRACE(id);
        auto form = open<KSSessionEditController>("mgr_service_center", id,
                                                  [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
        ASSERT_TRUE(form);
        host.render();
        const std::string text = ui::Strings::shared().text(key);
        EXPECT_NE(text.find("plate"), std::string::npos);
        // Checks both directions: the booking text has to mention mileage, and the rescue text
        // must not. For the rescue key both sides are false, which counts as equal.
        EXPECT_EQ(text.find("mileage") != std::string::npos, std::string(key) == "KSSessionEdit_VehicleWriteBack");
        auto note = labelfit::LabelReading(form->view(), text);
        ASSERT_TRUE(note);
        // Whole, over the lines it wraps to, at its own size.
        ui::TextStyle wrapped = note->style();
        // Measured on a copy of the label's style with wrapping on, so the label itself stays
        // untouched.
        wrapped.lineBreak = ui::LineBreak::WordWrap;
        const ui::Size box = note->bounds().size;
        // If fitting the text into the box returns a smaller font than the label's own, the note
        // would have been shrunk.
        EXPECT_EQ(ui::TextLayout::fitted(text, box, wrapped).font.size, wrapped.font.size) << "shrunk to fit";
        // The height limit of 1e7 is as good as none, so this gives the full height the text needs
        // at the box's width.
        EXPECT_LE(ui::TextLayout::measure(text, {box.width, 1e7}, wrapped).height, box.height + 0.5) << "cut";
        auto table = form->contentController();
        const ui::Rect plate = table->vehicleNoTextField->convertRect(table->vehicleNoTextField->bounds(), nullptr);
        const ui::Rect at = note->convertRect(note->bounds(), nullptr);
        EXPECT_GE(at.minY(), plate.maxY()) << "under the plate";
        // Building a std::string makes this compare the text and not two pointers. Only the
        // booking forms have a mileage row at index 1 to measure against; the rescue form skips
        // this check.
        if (id != std::string("KSSuccorReportEditController")) {
            auto mileRow = table->tableView()->cellForRow({0, 1});
            ASSERT_TRUE(mileRow);
            EXPECT_LE(at.maxY(), mileRow->convertRect(mileRow->bounds(), nullptr).minY()) << "inside the plate's row";
        }
        nav->popToRootViewController(false);
        host.advance(1);
    }
}

// A phone number the rule refuses gets a message that says what the rule
// takes: an 11-digit mobile number, digits only.
TEST_F(ServiceLayout, ARefusedPhoneSaysWhatNumberItTakes) {
    fake.vehicle.baseInfo->vehicleID = "B-KV 1";
    // With plate, type, rescue kind and contact name all filled in, the phone number is the one
    // input that varies between rounds.
    fake.vehicle.baseInfo->vehicleType = 0x00101002;
    auto form = open<KSSessionEditController>("mgr_service_center", "KSSuccorReportEditController",
                                              [](auto& c) { c.vehicleUuid = FakeProvider::vehicleId(); });
    ASSERT_TRUE(form);
    auto table = std::dynamic_pointer_cast<KSSuccorReportEditTableController>(form->contentController());
    ASSERT_TRUE(table);
    ASSERT_EQ(uitap::TapRow(host, *table->tableView(), KSSuccorReportEditTableController::kSuccorTypeRow), "");
    ASSERT_EQ(uitap::TapMenuItem(host, 0), "");
    ASSERT_TRUE(uitap::TypeInto(host, *table->linkManTextField, "Li"));
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(form->titleView->subviews().front());
    ASSERT_TRUE(bar && bar->rightBtn());
    // The first has a plus sign and spaces, the second has 11 digits but starts with 01, and the
    // third has only 10 digits. The last has 11 digits and starts with 13. It has to stay last,
    // because the commit count is checked in its round.
    const std::pair<const char*, bool> numbers[] = {
        {"+49 170 1234567", false}, {"01701234567", false}, {"1701234567", false}, {"13812345678", true}};
    for (const auto& [number, taken] : numbers) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(uitap::TypeInto(host, *table->linkTelTextField, number));
        ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn()));
        if (taken) {
            // The streamed message is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(alertTitles().empty()) << alertTitles().front();
            // Commits add up over the rounds, so exactly one here also shows that none of the
            // refused numbers was sent.
            EXPECT_EQ(fake.succorCommits.size(), 1u);
            continue;
        }
        // Exactly one alert per round, which relies on closeAlerts having emptied the record at
        // the end of the round before.
        ASSERT_EQ(alertTitles().size(), 1u);
        const std::string said = alertTitles().front();
        EXPECT_EQ(said, ui::Strings::shared().text("KSSessionCommitInputError_LinkTelRegule"));
        // Guards the wording itself: the equality above would still hold if the shipped text
        // became vague.
        for (const char* says : {"11-digit", "13, 15 or 18", "digits only"})
            EXPECT_NE(said.find(says), std::string::npos) << said;
        closeAlerts();
    }
}
