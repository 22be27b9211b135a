// The board detail: title, vehicle type, description and sharing.
#include "VIScreensFixture.h"
#include "client/facade/DEZUVConvert.h"
#include "online/dashboards/OLVIRecords.h"
#include "platform/ui/Utf8.h"
#include "tests/platform/ui/TapKit.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/instruments/KSVIUnitDetailViewController.h"
#include "ui/shell/KSNaviBarView.h"

using namespace vitest;

namespace {

// Stores a copy of the entry, not the pointer: the page refreshes the shared entry in place, so a
// kept pointer would show later changes instead of what was told at the time.
struct DetailClient : KSVIUnitDetailViewControllerDelegate {
    std::vector<DOZERUZUnitIdxInfo> told;
    void viUnitDetailViewController(KSVIUnitDetailViewController&,
                                    const std::shared_ptr<DOZERUZUnitIdxInfo>& info) override {
        told.push_back(*info);
    }
};

struct UnitDetail : VIScreens {
    std::shared_ptr<DetailClient> client = std::make_shared<DetailClient>();
    std::shared_ptr<DOZERUZUnitIdxInfo> info = std::make_shared<DOZERUZUnitIdxInfo>();

    // Leaves one board in the store, so fake.units[0] is the board on the page throughout a test.
    // The entry is assigned into the existing info object, which lets a test see the page update
    // the very object its caller holds.
    std::shared_ptr<KSVIUnitDetailViewController> openBoard(int attr, const std::string& title,
                                                            const std::string& desc) {
        fake.units.clear();
        fake.addUnit(7, title, attr, desc);
        *info = fake.units[0];
        auto page = make<KSVIUnitDetailViewController>("KSVIUnitDetailViewController");
        page->delegate = client;
        page->setIdxInfo(info);
        show(page);
        return page;
    }
    // The finish and back buttons of the page's bar.
    void tapFinish(KSVIUnitDetailViewController& page) { tapBarButton(page, true); }
    void tapBack(KSVIUnitDetailViewController& page) { tapBarButton(page, false); }
    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves this helper alone;
    // the calling test goes on.
    void tapBarButton(KSVIUnitDetailViewController& page, bool right) {
        auto bar = std::dynamic_pointer_cast<KSNaviBarView>(page.titleView->subviews().at(0));
        ASSERT_TRUE(bar && bar->rightBtn() && bar->leftBtn());
        tapView(right ? *bar->rightBtn() : *bar->leftBtn());
    }
};

TEST_F(UnitDetail, ShowsTheBoardAndTheSharedStateOfItsAttribute) {
    // Attributes 2 and 5 are the shared states. The sharing tests below treat 1 and 2 as the
    // user's own boards and refuse to share 3, 4 and 5.
    for (int attr : {1, 2, 3, 4, 5}) {
        auto page = openBoard(attr, "Cruise", "Long trips");
        auto t = page->baseInfoController();
        ASSERT_TRUE(t);
        EXPECT_EQ(t->titleTextField->text(), "Cruise");
        EXPECT_EQ(t->descTextView->text(), "Long trips");
        EXPECT_EQ(t->vehicleTypeLabel->text(), "NoType");
        EXPECT_EQ(t->shareSwitch->isOn(), attr == 2 || attr == 5) << attr;
        nav->popToRootViewController(false);
    }
}

// The switch starts on because attribute 5 is shared, so the first finish asks to share a board
// that is not the user's own. The refusal turns the switch off, and the second finish therefore
// takes the unshare path, moving the attribute from 5 to 4.
TEST_F(UnitDetail, ACopiedSharedBoardIsRefusedSharingThenTheNextFinishUnsharesIt) {
    auto page = openBoard(5, "Cruise", "Long trips");
    auto t = page->baseInfoController();
    tapFinish(*page);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSVIMBUnitNoSelfNoShare"});
    EXPECT_FALSE(t->shareSwitch->isOn());
    EXPECT_FALSE(t->unitShared);
    // The refusal must come before any write, so title and description are not stored either.
    EXPECT_TRUE(fake.log.empty());
    EXPECT_EQ(top(), page);
    closeAlerts();

    tapFinish(*page);
    host.advance(1);
    EXPECT_TRUE(alertTitles().empty());
    EXPECT_TRUE(fake.logged("unshare"));
    EXPECT_EQ(fake.units[0].attr, 4);
    ASSERT_EQ(client->told.size(), 1u);
    EXPECT_EQ(client->told[0].attr, 4);
    EXPECT_EQ(info->attr, 4);  // the caller's entry refreshed in place
    EXPECT_EQ(top(), rootPage);
}

// A board already shared still needs its texts: attribute 2 with an empty description is refused.
// Unsharing is sent even for attribute 4, which is not shared, and empty texts are then written as
// they are.
TEST_F(UnitDetail, SharingNeedsAnOwnBoardWithTitleAndDescriptionUnsharingNeedsNeither) {
    struct Case {
        int attr;
        bool share;
        const char* title;
        const char* desc;
        const char* alert;  // nullptr: saved
        const char* call;
    } cases[] = {
        {1, true, "Cruise", "Long trips", nullptr, "share"},
        {1, true, "", "Long trips", "KSVIMBUnitShareNoTitleNoDesc", nullptr},
        {2, true, "Cruise", "", "KSVIMBUnitShareNoTitleNoDesc", nullptr},
        {3, true, "Cruise", "Long trips", "KSVIMBUnitNoSelfNoShare", nullptr},
        {4, true, "Cruise", "Long trips", "KSVIMBUnitNoSelfNoShare", nullptr},
        {2, false, "", "", nullptr, "unshare"},
        {4, false, "", "", nullptr, "unshare"},
    };
    for (const auto& c : cases) {
        fake.log.clear();
        client->told.clear();
        // Opened with texts "x" and "y", so the title and description found in the log must come
        // from the fields set below and not from the stored board.
        auto page = openBoard(c.attr, "x", "y");
        auto t = page->baseInfoController();
        t->titleTextField->setText(std::string(c.title));
        t->descTextView->setText(c.desc);
        t->shareSwitch->setOn(c.share);
        tapFinish(*page);
        host.advance(1);
        if (c.alert) {
            EXPECT_EQ(alertTitles(), std::vector<std::string>{c.alert}) << c.attr << c.title << c.desc;
            EXPECT_TRUE(fake.log.empty());
            EXPECT_TRUE(client->told.empty());
            EXPECT_EQ(top(), page);
        } else {
            EXPECT_TRUE(alertTitles().empty()) << c.attr;
            EXPECT_TRUE(fake.logged(c.call)) << c.attr;
            EXPECT_TRUE(fake.logged(std::string("title:") + c.title));
            EXPECT_TRUE(fake.logged(std::string("desc:") + c.desc));
            EXPECT_EQ(client->told.size(), 1u);
            EXPECT_EQ(top(), rootPage);
        }
        closeAlerts();
        nav->popToRootViewController(false);
    }
}

// Each case lets one kind of write fail. Whichever it is, the stored share state must be unchanged
// afterwards, so a refused title cannot leave a board newly shared or unshared.
TEST_F(UnitDetail, ARefusedWriteIsSaidAndThePageStaysWithTheEntriesUntilTheStoreTakesThem) {
    struct Case {
        const char* refused;
        int attr;
        bool toggleShare;  // a finger on the switch first
    } cases[] = {
        {"share", 1, true}, {"unshare", 2, true}, {"title", 1, false}, {"desc", 2, false}, {"vehicleType", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        fake.refused = {c.refused};
        client->told.clear();
        auto page = openBoard(c.attr, "Cruise", "Long trips");
        auto t = page->baseInfoController();
        if (c.toggleShare) tapView(*t->shareSwitch);
        // Read after the tap, so it holds what the user asked for. The failed save must leave the
        // switch there, and the second finish must bring the stored attribute into line: 2 or 5 if
        // on, another value if off.
        const bool shareOn = t->shareSwitch->isOn();
        tapFinish(*page);
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
        EXPECT_EQ(top(), page);
        EXPECT_TRUE(client->told.empty());
        EXPECT_EQ(fake.units[0].attr, c.attr) << "the stored share state changed";
        EXPECT_EQ(t->shareSwitch->isOn(), shareOn);
        EXPECT_EQ(info->attr, c.attr);
        closeAlerts();
        // Taken on another try: saved, told and left.
        fake.refused.clear();
        tapFinish(*page);
        EXPECT_TRUE(alertTitles().empty());
        EXPECT_EQ(top(), rootPage);
        ASSERT_EQ(client->told.size(), 1u);
        EXPECT_EQ(client->told[0].attr == 2 || client->told[0].attr == 5, shareOn);
        nav->popToRootViewController(false);
    }
}

// A finish tapped while a board's picture goes up (the boards refuse every
// read and write for that moment) is no fault of the user's: nothing is
// said, the save is held and goes through once the boards answer again. A
// Back meanwhile keeps nothing, and a later answer saves nothing again.
TEST_F(UnitDetail, AFinishWhileTheBoardsAreBusyIsHeldAndSavedOnceTheyAnswer) {
    // The local page pointer keeps the page alive even after Back has removed it from the stack. A
    // held save must therefore be dropped by Back itself and cannot count on the page being
    // destroyed.
    for (bool backMeanwhile : {false, true}) {
        SCOPED_TRACE(backMeanwhile ? "Back while held" : "held, then saved");
        fake.log.clear();
        client->told.clear();
        auto page = openBoard(1, "Cruise", "Long trips");
        page->baseInfoController()->titleTextField->setText(std::string("Evening"));
        fake.busy = true;
        tapFinish(*page);
        host.advance(1);
        EXPECT_TRUE(alertTitles().empty()) << "a busy moment said as a failure";
        EXPECT_EQ(top(), page);
        EXPECT_TRUE(page->isSaveWaiting());
        EXPECT_TRUE(client->told.empty());
        if (backMeanwhile) {
            tapBack(*page);
            host.advance(1);
        }
        // The boards answer again, and this is what sets off the held save. After Back the same
        // signal must find nothing waiting, so the title stays "Cruise".
        fake.readableAgain();
        host.advance(1);
        EXPECT_TRUE(alertTitles().empty());
        EXPECT_EQ(fake.units[0].title.value_or(""), backMeanwhile ? "Cruise" : "Evening");
        EXPECT_EQ(client->told.size(), backMeanwhile ? 0u : 1u);
        EXPECT_EQ(top(), rootPage);
        // Emptied so that a second answer shows up as a new write if the held save was not cleared
        // after its first run.
        fake.log.clear();
        fake.readableAgain();
        host.advance(1);
        EXPECT_TRUE(fake.log.empty()) << "a later answer of the boards wrote again";
        closeAlerts();
        nav->popToRootViewController(false);
    }
}

TEST_F(UnitDetail, WithoutALoginNothingIsWrittenAndThePageStays) {
    fake.logined = false;
    auto page = openBoard(1, "Cruise", "Long trips");
    // Changes the title so there is something to save; the refusal then cannot be put down to an
    // unchanged page.
    page->baseInfoController()->titleTextField->setText(std::string("Other"));
    tapFinish(*page);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"NoOperator_DemoUser"});
    EXPECT_TRUE(fake.log.empty());
    EXPECT_EQ(top(), page);
}

TEST_F(UnitDetail, ATypeChosenInThePickerIsSavedAndBackSavesNothing) {
    auto page = openBoard(1, "Cruise", "");
    auto t = page->baseInfoController();
    // Row 1 opens the vehicle picker. The test then calls seledVehicleType itself in place of a
    // choice made there, and returns to the page by popping the stack.
    t->didSelectRow(1);
    host.advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<KSVehicleBrandController>(top()));
    t->seledVehicleType(0x00100001u);
    nav->popToViewController(page, false);
    // 0x00100001 is 1048577, so the label reads "Type1048577".
    EXPECT_EQ(t->vehicleTypeLabel->text(), "Type" + std::to_string(0x00100001u));
    tapFinish(*page);
    host.advance(1);
    EXPECT_EQ(fake.units[0].vehicleType, 0x00100001u);
    EXPECT_EQ(info->vehicleType, 0x00100001u);

    fake.log.clear();
    // Opening again resets the store and info to a board without the chosen type, so the Back case
    // does not lean on the save before it.
    page = openBoard(1, "Cruise", "");
    page->baseInfoController()->titleTextField->setText(std::string("Other"));
    tapBack(*page);
    host.advance(1);
    EXPECT_TRUE(fake.log.empty());
    EXPECT_EQ(top(), rootPage);
}

// The bar is hidden before openBoard, since the page has to meet the earlier state in order to put
// it back. Both exits are tried because finishing and going back leave by different buttons.
TEST_F(UnitDetail, TheStatusBarShowsOnThePageAndReturnsToItsEarlierStateOnBothWaysOut) {
    for (bool viaFinish : {false, true}) {
        host.app().setStatusBarHidden(true);
        auto page = openBoard(1, "Cruise", "");
        EXPECT_FALSE(statusBarHidden());
        if (viaFinish) tapFinish(*page);
        else tapBack(*page);
        host.advance(1);
        EXPECT_TRUE(statusBarHidden());
        EXPECT_EQ(top(), rootPage);
    }
}

TEST_F(UnitDetail, TheDescriptionFinishButtonShowsOnlyWhileTheDescriptionIsEdited) {
    auto page = openBoard(1, "Cruise", "");
    auto t = page->baseInfoController();
    EXPECT_TRUE(t->descFinishBtn->hidden());
    t->descTextView->becomeFirstResponder();
    EXPECT_FALSE(t->descFinishBtn->hidden());
    // Pressing the button ends the editing, which in turn hides the button.
    t->onDescFinishBtnClick();
    EXPECT_TRUE(t->descFinishBtn->hidden());
}

}  // namespace

// A board's title or description longer than the room the stored unit
// keeps (UTF-16 units, its record's arrays less the terminator) is kept whole
// as typed, and the finish refuses it naming the room, writing nothing;
// shortened to the room, what the finish saves is what the page showed, and
// the unit's record holds it whole.
TEST_F(UnitDetail, ATitleOrDescriptionLongerThanTheStoredBoardIsRefusedNeverSavedCut) {
    using Record = tagOLVIUnitIdxInfo_t;
    // Both rooms are taken from the record's own arrays, so the test follows any change in their
    // size.
    constexpr size_t kTitleRoom = sizeof(Record::title) / sizeof(char16_t) - 1;
    constexpr size_t kDescRoom = sizeof(Record::desc) / sizeof(char16_t) - 1;
    auto page = openBoard(1, "", "");
    auto t = page->baseInfoController();
    ASSERT_TRUE(t);
    // Each pass adds two characters of one UTF-16 unit each but three UTF-8 bytes each. The loop
    // ends one or two units over the room: a room of 9 would stop at 10, a room of 10 at 12.
    std::string title;
    while (ui::Utf8::utf16Length(title) <= kTitleRoom) title += "仪表";
    ASSERT_TRUE(uitap::TypeInto(host, *t->titleTextField, title));
    EXPECT_EQ(t->titleTextField->textOrEmpty(), title) << "kept whole as typed";
    tapView(*t->descTextView);
    ASSERT_TRUE(t->descTextView->isFirstResponder());
    // One unit too many: "é" is a single UTF-16 unit, though it takes two bytes in UTF-8.
    const std::string desc = std::string(kDescRoom, 'd') + "é";
    host.type(desc);
    EXPECT_EQ(t->descTextView->text(), desc) << "kept whole as typed";
    // In the first round both texts are too long. Shortening the title leaves the description over
    // its room, so the second round must be refused for that text alone.
    for (const std::string longer : {"title", "description"}) {
        SCOPED_TRACE(longer);
        fake.log.clear();
        tapFinish(*page);
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"TextRoom_Over"});
        // The message is evaluated when the check fails, so front() is not called on an empty log.
        EXPECT_TRUE(fake.log.empty()) << "something was written: " << fake.log.front();
        EXPECT_EQ(top(), page);
        closeAlerts();
        if (longer == "title") {
            // Cuts to exactly the room. Each character is one unit, so none can be split.
            ASSERT_TRUE(uitap::TypeInto(host, *t->titleTextField, ui::Utf8::prefixUtf16(title, kTitleRoom)));
        } else {
            tapView(*t->descTextView);
            ASSERT_TRUE(t->descTextView->isFirstResponder());
            // The tap may put the caret anywhere, so End moves it behind the text first. Two
            // backspaces remove "é" and the last "d", and the new "é" brings the length to exactly
            // the room.
            host.key(ui::Key::End);
            host.type("\b\b");
            host.type("é");
        }
    }
    // Read before the finish, because these are the texts the user last saw and the log must match
    // them.
    const std::string shownTitle = t->titleTextField->textOrEmpty(), shownDesc = t->descTextView->text();
    EXPECT_EQ(ui::Utf8::utf16Length(shownTitle), kTitleRoom);
    EXPECT_EQ(shownDesc, std::string(kDescRoom - 1, 'd') + "é");
    tapFinish(*page);
    EXPECT_TRUE(alertTitles().empty()) << alertTitles().front();
    EXPECT_TRUE(fake.logged("title:" + shownTitle));
    EXPECT_TRUE(fake.logged("desc:" + shownDesc));
    // Writes both texts into a real record and reads them back, which proves that a text of
    // exactly the room fits beside its terminator. In UTF-8 both are longer than the room, so a
    // limit counted in bytes would cut them.
    Record record{};
    DEZUVTextToRecord(std::optional<std::string>(shownTitle), record.title);
    DEZUVTextToRecord(std::optional<std::string>(shownDesc), record.desc);
    EXPECT_EQ(DEZUVTextFromRecord(record.title), std::optional<std::string>(shownTitle));
    EXPECT_EQ(DEZUVTextFromRecord(record.desc), std::optional<std::string>(shownDesc));
}
