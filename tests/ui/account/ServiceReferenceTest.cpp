// Pictures of the service-provider screens and the messages, compared with
// reviewed references.
#include "ServiceFixture.h"
#include "platform/ui/ImageStore.h"
#include "ui/account/KSMessagesController.h"
#include "ui/account/KSServiceController.h"
#include "ui/account/KSServiceMsgDetailController.h"
#include "ui/account/KSSessionEditController.h"
#include "ui/account/KSSessionListController.h"
#include "ui/account/KSSuccorReportEditTableController.h"

namespace {

// Words and dates both show in the pictures, so the fixture fixes them: the English strings come
// from the source tree and local time is UTC, whatever the machine running the tests is set to.
struct ServicePictures : ServiceScreens {
    void SetUp() override {
        ServiceScreens::SetUp();
        ui::Strings::shared().load(std::string(KV_SOURCE_DIR) + "/tools/ui_assets/strings_en.txt");
        setenv("TZ", "UTC", 1);
        // setenv changes just the environment; tzset makes the C library take the zone from it, so
        // local dates come out in UTC.
        tzset();
    }
    void TearDown() override {
        // The string table is shared by the whole process, so words left in it would reach the
        // next test, which may expect bare keys as text.
        ui::Strings::shared().clear();
        ServiceScreens::TearDown();
    }
    // A picture file as the core stores them.
    std::string pictureFile(const char* name) {
        const std::string path = ::testing::TempDir() + "/" + name + ".png";
        ui::ImageStore::placeholder(name, {160, 100}, 2).writePNG(path);
        // The path depends on the name alone, so pictures used together need different names.
        return path;
    }
    void expectReference(const char* name) {
        std::string why;
        EXPECT_TRUE(host.matchesReference(name, &why)) << why;
    }
};

}  // namespace

TEST_F(ServicePictures, Centre) {
    fake.group.name = "Kestrel Motors";
    fake.group.addr = "12 Ring Road, Chaoyang";
    open<KSServiceController>("mgr_service_center", "KSServiceController");
    expectReference("service_centre");
}

TEST_F(ServicePictures, SessionList) {
    // Bookings keep the start of the day chosen; one kept before that holds
    // the time of day its form was opened, and shows its day alike.
    for (double at : {1717200000.0 + 9 * 3600, 1717200000.0 + 14 * 86400, 1717200000.0 + 21 * 86400}) {
        auto a = std::make_shared<OLIOSSPMaintainSession>();
        // 1717200000 is 2024-06-01 00:00 UTC, so the three rows fall on 1 June at 09:00 and on 15
        // and 22 June at 00:00.
        a->bespeak = at;
        // The limit lies 100000 s after that midnight: 1717232400 is below it and reads "Done",
        // the two later bookings read "Booked".
        a->status = at < 1717300000.0 ? "Done" : "Booked";
        fake.appointments.push_back(a);
    }
    // Count and update time are set before the screen opens; together they make a stored result of
    // kind 0, which the list shows without a search.
    fake.count[0] = 3;
    fake.updateTime[0] = 1700000000.0 - 7200;
    open<KSSessionListController>("mgr_service_center", "KSMaintainReportsController");
    expectReference("service_session_list");
}

// A search that found nothing: the list says so and how to book.
TEST_F(ServicePictures, EmptySessionList) {
    open<KSSessionListController>("mgr_service_center", "KSMaintainReportsController");
    fake.deliver(0, 5);
    host.advance(5);  // the short notice has gone
    expectReference("service_session_list_empty");
}

// The booking form: the line under the plate says what is saved to the car.
TEST_F(ServicePictures, BookingForm) {
    fake.vehicle.baseInfo->vehicleID = "B-KV 1";
    fake.vehicle.baseInfo->vehicleType = 0x00101002;
    // The car keeps metres: 12345000 stands for 12345 km in the form.
    fake.vehicle.dynaInfo->totalDist = 12345000;
    open<KSSessionEditController>("mgr_service_center", "KSMaintainReportEditController");
    expectReference("service_booking_form");
}

TEST_F(ServicePictures, RescueForm) {
    fake.vehicle.baseInfo->vehicleID = "B-KV 1";
    fake.vehicle.baseInfo->vehicleType = 0x00101002;
    // Positions are in hundred-thousandths of a degree, longitude first: 116.4 east, 39.9 north.
    fake.vehicle.dynaInfo->lastPos = {11640000, 3990000};
    auto form = open<KSSessionEditController>("mgr_service_center", "KSSuccorReportEditController");
    auto table = std::dynamic_pointer_cast<KSSuccorReportEditTableController>(form->contentController());
    // 4 is a place in the menu of kinds, not the number that is sent for the kind.
    table->onSeledSuccorKind(4);
    host.advance(1);
    expectReference("service_rescue_form");
}

TEST_F(ServicePictures, Bulletin) {
    auto b = std::make_shared<OLIOSSPBulletin>();
    b->title = "Free spring check";
    b->desc = "Bring your car in before the end of April for a free check of brakes, tyres and lights.";
    b->pics = std::make_shared<std::vector<std::string>>(
        std::vector<std::string>{pictureFile("bulletin_1"), pictureFile("bulletin_2"), pictureFile("bulletin_3")});
    open<KSServiceMsgDetailController>("mgr_service_center", "KSServiceMsgDetailController",
                                       [b](auto& c) { c.bulletin = b; });
    expectReference("service_bulletin");
}

TEST_F(ServicePictures, Messages) {
    for (uint32_t id : {1u, 2u}) {
        auto n = std::make_shared<DEZUVNotify>();
        n->notifyId = id;
        n->title = id == 1 ? "Your booking is confirmed" : "New bulletin";
        n->date = 1717200000.0;
        // Between them the two messages cover both looks of a row: unread without a picture, and
        // read with one.
        n->isReaded = id == 2;
        if (id == 2) n->picFilePaths = std::make_shared<std::vector<std::string>>(1, pictureFile("message_1"));
        fake.notes.push_back(n);
    }
    open<KSMessagesController>("mgr_message", "KSMessagesController");
    expectReference("service_messages");
}
