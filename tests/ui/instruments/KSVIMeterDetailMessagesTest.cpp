// The meter detail's number fields in the words the app ships: each refusal
// names the range the field takes, its largest value too, and a field says
// the same whatever it refuses.
#include "VIScreensFixture.h"
#include "platform/ui/Resources.h"
#include "ui/instruments/KSVIMeterDetailNumTableViewController.h"
#include "ui/instruments/KSVIMeterDetailViewController.h"
#include "ui/shell/KSNaviBarView.h"

using namespace vitest;

namespace {

// Builds a meter whose ends, 500 and 7000, lie inside the 0 to 8000 that SetUp gives the item. Its
// other figures also fit the ranges expected below, so the one text a case types is the sole
// reason for a refusal. The factor of 1 with 0 decimals is what narrows the decimals field to
// "from 0 to 0".
std::shared_ptr<DOZERUZMeter> SpeedMeter() {
    auto m = std::make_shared<DOZERUZMeter>();
    m->uuid = Id(9);
    m->unitId = 0x0C;
    m->baseInfo = std::make_shared<DOZERUZMeterBaseInfo>();
    auto& b = *m->baseInfo;
    b.title = "Speed";
    b.unit = "rpm";
    b.minValue = std::make_shared<DEZUVMonitorValue>(Whole(500));
    b.maxValue = std::make_shared<DEZUVMonitorValue>(Whole(7000));
    b.myInitValue = std::make_shared<DEZUVMonitorValue>();
    b.scaleCnt = 8;
    b.unitMultipeBit = 1;
    b.holdDecimalBitCnt = 0;
    b.dynaXAxisSecond = 10;
    b.dynaXAxisScaleCnt = 5;
    return m;
}

struct MeterMessages : VIScreens {
    void SetUp() override {
        VIScreens::SetUp();
        fake.addItem(0x0C, "Engine speed", 0, Whole(0), Whole(8000));
        // With no words loaded an alert carries the bare key, as the detail tests expect, and
        // there would be no range to find in it.
        ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    }
    // The string table is shared by the whole process, so it is emptied again for tests that
    // compare keys.
    void TearDown() override {
        ui::Strings::shared().clear();
        VIScreens::TearDown();
    }
};

}  // namespace

TEST_F(MeterMessages, EachWholeNumberRefusalNamesTheFieldsRange) {
    using T = KSVIMeterDetailNumTableViewController;
    // The field is a pointer to member because the table it belongs to is built anew for each
    // case; it is resolved once that table exists.
    const struct Case {
        std::shared_ptr<ui::TextField> T::*field;
        const char* typed;
        const char* range;
    } cases[] = {
        // A factor of 1 moves no digit behind the point, and a whole item
        // has none of its own.
        {&T::holdXiaoshuCntTextField, "99", "from 0 to 0; with a scale factor of 1,"},
        {&T::holdXiaoshuCntTextField, "-1", "from 0 to 0; with a scale factor of 1,"},
        {&T::mainScaleCntTextField, "101", "from 2 to 100"},
        {&T::dynaMeterSecondXTextField, "601", "from 2 to 600"},
        {&T::dynaMeterScaleCntXTextField, "1", "from 2 to 100"},
        // The engine speed's largest reading.
        {&T::unitMulCntTextField, "0", "from 1 to 8000"},
        {&T::unitMulCntTextField, "2147483647", "from 1 to 8000"},
        {&T::unitMulCntTextField, "99999999999", "from 1 to 8000"},
        {&T::dynaMeterSecondXTextField, "1e309", "from 2 to 600"},
        // A fraction the whole figure would lose.
        {&T::dynaMeterSecondXTextField, "7.9", "from 2 to 600"},
        {&T::mainScaleCntTextField, "2.5", "from 2 to 100"},
        {&T::unitMulCntTextField, "10.5", "from 1 to 8000"},
        {&T::dynaMeterScaleCntXTextField, "4.5", "from 2 to 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new page and meter for each case keep the text of a refused one out of the next.
        auto page = make<KSVIMeterDetailViewController>("KSVIMeterDetailNumViewController");
        page->setMeterInfo(SpeedMeter());
        page->setGraphiceType(1);
        show(page);
        host.render();
        auto table = std::dynamic_pointer_cast<T>(page->contentController());
        ASSERT_TRUE(table);
        // The inner expression picks the shared pointer out of the table, the outer star gives the
        // field itself. Typing goes through the host, so a field that takes no input fails here.
        ASSERT_TRUE(uitap::TypeInto(host, *((*table).*(c.field)), c.typed)) << "the field cannot be typed into";
        auto bar = std::dynamic_pointer_cast<KSNaviBarView>(page->titleView->subviews().at(0));
        ASSERT_TRUE(bar);
        tapView(*bar->rightBtn());
        const auto said = alertTitles();
        // Stops the test before said[0] is read from an empty list, and rules out a second alert
        // for the same fault.
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(c.range), std::string::npos) << said[0];
        // Looked for in range faults such as "601" as well as fractions such as "7.9", since one
        // wording has to serve both.
        EXPECT_NE(said[0].find("whole"), std::string::npos) << said[0];
        EXPECT_EQ(top(), page) << "the page stays with the typed text";
        closeAlerts();
        nav->popToRootViewController(false);
        host.pump();
    }
}

// The meter's ends: a number outside the item's range, one beyond any figure
// and a text that is no number at all get one and the same message, which
// names the item's range.
TEST_F(MeterMessages, EveryRefusalOfAnEndIsOneMessageNamingTheItemsRange) {
    using T = KSVIMeterDetailNumTableViewController;
    // 400 nines are far beyond the largest double, about 1.8e308, though the text holds nothing
    // but digits.
    const std::string longDigits(400, '9');
    for (auto field : {&T::minValueTextField, &T::maxValueTextField}) {
        // Kept per field: the first text sets the message and the later ones must repeat it. The
        // minimum and the maximum may still differ in wording.
        std::vector<std::string> said;
        // c_str() keeps the braced list to a single type, const char*, without which its type
        // could not be deduced; the loop variable then makes a string of each entry.
        for (const std::string typed : {"99999", "-1", "1e309", "-1e400", "inf", "nan", "abc", longDigits.c_str()}) {
            SCOPED_TRACE(typed);
            auto page = make<KSVIMeterDetailViewController>("KSVIMeterDetailNumViewController");
            page->setMeterInfo(SpeedMeter());
            page->setGraphiceType(1);
            show(page);
            host.render();
            auto table = std::dynamic_pointer_cast<T>(page->contentController());
            ASSERT_TRUE(table);
            ASSERT_TRUE(uitap::TypeInto(host, *((*table).*field), typed)) << "the field cannot be typed into";
            auto bar = std::dynamic_pointer_cast<KSNaviBarView>(page->titleView->subviews().at(0));
            ASSERT_TRUE(bar);
            tapView(*bar->rightBtn());
            const auto alerts = alertTitles();
            ASSERT_EQ(alerts.size(), 1u);
            said.push_back(alerts[0]);
            EXPECT_NE(alerts[0].find("from 0 to 8000"), std::string::npos) << alerts[0];
            EXPECT_EQ(alerts[0], said.front()) << "one field, one message";
            closeAlerts();
            nav->popToRootViewController(false);
            host.pump();
        }
    }
}
