// The meter detail screen with its number and enumeration tables.
#include <climits>

#include "VIScreensFixture.h"
#include "platform/ui/Resources.h"
#include "tests/ui/LabelFitKit.h"
#include "ui/instruments/KSVIGraphicTypeSelViewController.h"
#include "ui/instruments/KSVIMeterDetailEnumTableViewController.h"
#include "ui/instruments/KSVIMeterDetailNumTableViewController.h"
#include "ui/instruments/KSVIMeterDetailViewController.h"
#include "ui/shell/KSNaviBarView.h"

using namespace vitest;

namespace {

// Records what a finish hands on. The count lets a test tell a refused finish, which leaves it at
// 0, from one that went through, and the kept pointer shows which meter object came back.
struct MeterClient : KSVIMeterDetailViewControllerDelegate {
    int calls = 0;
    std::shared_ptr<DOZERUZMeter> meter;
    int type = 0;
    // In the order of the callback's arguments: minimum, maximum, average, title, unit.
    bool flags[5] = {};
    void viMeterDetailViewController(KSVIMeterDetailViewController&, const std::shared_ptr<DOZERUZMeter>& m, int t,
                                     bool mn, bool mx, bool avg, bool title, bool unit) override {
        ++calls;
        meter = m;
        type = t;
        bool f[5] = {mn, mx, avg, title, unit};
        std::copy(f, f + 5, flags);
    }
};

// Builds a meter with valid figures throughout, so that a test changes just what it is about. The
// ends carry their own kind, made by Whole or Real, while initKind goes into the initial value
// alone; the tests pass 1 there for the state item 0x03.
std::shared_ptr<DOZERUZMeter> Meter(uint32_t item, DEZUVMonitorValue lo, DEZUVMonitorValue hi, int initKind = 0) {
    auto m = std::make_shared<DOZERUZMeter>();
    m->uuid = Id(9);
    m->unitId = item;
    m->baseInfo = std::make_shared<DOZERUZMeterBaseInfo>();
    auto& b = *m->baseInfo;
    b.title = "Speed";
    b.unit = "rpm";
    b.minValue = std::make_shared<DEZUVMonitorValue>(lo);
    b.maxValue = std::make_shared<DEZUVMonitorValue>(hi);
    b.myInitValue = std::make_shared<DEZUVMonitorValue>();
    b.myInitValue->mvk = initKind;
    b.scaleCnt = 8;
    b.unitMultipeBit = 1;
    b.holdDecimalBitCnt = 0;
    b.dynaXAxisSecond = 10;
    b.dynaXAxisScaleCnt = 5;
    return m;
}

// Sets up one item for each sort of meter: 0x0C reads whole numbers, 0x42 real ones and 0x03 named
// states. No words are loaded here, so alerts and labels show their keys and the tests can compare
// those exactly.
struct MeterDetail : VIScreens {
    std::shared_ptr<MeterClient> client = std::make_shared<MeterClient>();
    // The meter of the latest open() call; a second call in the same test replaces it.
    std::shared_ptr<DOZERUZMeter> meter;

    void SetUp() override {
        VIScreens::SetUp();
        fake.addItem(0x0C, "Engine speed", 0, Whole(0), Whole(8000));
        fake.addItem(0x42, "Module voltage", 3, Real(0), Real(65.535), {2, 4, 5});
        // Three decimals for this item are why 1.5 shows as "1.500" and its decimals label as "3".
        fake.decimals[0x42] = 3;
        fake.addItem(0x03, "Fuel system", 1, Whole(0), Whole(3), {1, 5});
        fake.states[0x03] = {{"Off", 0}, {"Open", 1}, {"Closed", 2}, {"Fault", 3}};
    }
    // Hands the page its meter, type, switches and delegate before showing it. Maximum and title
    // are left unset on purpose of the checks: tests expect those two flags to come out false,
    // beside the three set here.
    std::shared_ptr<KSVIMeterDetailViewController> open(const char* scene, std::shared_ptr<DOZERUZMeter> m,
                                                        int type = 1) {
        // The fixture keeps the meter as well as the page, so a test can look at the original
        // object after a refusal or after going back.
        meter = std::move(m);
        auto page = make<KSVIMeterDetailViewController>(scene);
        page->setMeterInfo(meter);
        page->setGraphiceType(type);
        page->setShowMinValue(true);
        page->setShowAvgValue(true);
        page->setShowUnit(true);
        page->delegate = client;
        show(page);
        return page;
    }
    // Gives null when the page holds the other table, so a wrong scene shows up at the caller's
    // assertion.
    std::shared_ptr<KSVIMeterDetailNumTableViewController> num(const std::shared_ptr<KSVIMeterDetailViewController>& p) {
        return std::dynamic_pointer_cast<KSVIMeterDetailNumTableViewController>(p->contentController());
    }
    std::shared_ptr<KSVIMeterDetailEnumTableViewController> enumTable(
        const std::shared_ptr<KSVIMeterDetailViewController>& p) {
        return std::dynamic_pointer_cast<KSVIMeterDetailEnumTableViewController>(p->contentController());
    }
};

TEST_F(MeterDetail, TheNumberTableShowsTheMeterBesideTheItemsOwnValues) {
    // The ends differ from the item's 0 and 8000, so a label that took its value from the wrong
    // source would be noticed. Type 2 is the one whose label ends in HalfCir.
    auto page = open("KSVIMeterDetailNumViewController", Meter(0x0C, Whole(500), Whole(7000)), 2);
    auto t = num(page);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->titleTextField->text(), "Speed");
    EXPECT_EQ(t->baseTitleLabel->text(), "Engine speed");
    EXPECT_EQ(t->minValueTextField->text(), "500");
    EXPECT_EQ(t->maxValueTextField->text(), "7000");
    EXPECT_EQ(t->baseMinValueLabel->text(), "0");
    EXPECT_EQ(t->baseMaxValueLabel->text(), "8000");
    EXPECT_EQ(t->baseHoldXioshuCntLabel->text(), "0");
    EXPECT_EQ(t->mainScaleCntTextField->text(), "8");
    EXPECT_EQ(t->dynaMeterSecondXTextField->text(), "10");
    EXPECT_EQ(t->graphiceTypeLabel->text(), "DOZERUZ_METER_GRAPHIC_TYPE_HalfCir");
    EXPECT_TRUE(t->showMinValueSwitch->isOn());
    EXPECT_FALSE(t->showMaxValueSwitch->isOn());
    EXPECT_TRUE(t->showUnitSwitch->isOn());

    // The same fields over a real item: the meter's ends are padded to the item's three decimals,
    // 14.25 becoming "14.250".
    auto real = open("KSVIMeterDetailNumViewController", Meter(0x42, Real(1.5), Real(14.25)));
    auto r = num(real);
    EXPECT_EQ(r->minValueTextField->text(), "1.500");
    EXPECT_EQ(r->maxValueTextField->text(), "14.250");
    EXPECT_EQ(r->baseMaxValueLabel->text(), "65.535");
    EXPECT_EQ(r->baseHoldXioshuCntLabel->text(), "3");
}

// Calls the table's check directly, without the finish button or an alert. The answer is the key
// of the first fault, or no value when the input was accepted and stored.
TEST_F(MeterDetail, NumberChecksStopAtTheFirstFaultInTheirOrder) {
    using Field = std::shared_ptr<ui::TextField> KSVIMeterDetailNumTableViewController::*;
    // The input is a list because some faults need two fields. A missing text and an empty one are
    // different cases: for the minimum, nullopt answers with the Null key while "" answers with
    // the Error key, as a text that is no number.
    struct Case {
        std::vector<std::pair<Field, std::optional<std::string>>> input;
        const char* fault;  // nullptr: accepted
    };
    const Field kMin = &KSVIMeterDetailNumTableViewController::minValueTextField;
    const Field kMax = &KSVIMeterDetailNumTableViewController::maxValueTextField;
    const Field kScale = &KSVIMeterDetailNumTableViewController::mainScaleCntTextField;
    const Field kMul = &KSVIMeterDetailNumTableViewController::unitMulCntTextField;
    const Field kDec = &KSVIMeterDetailNumTableViewController::holdXiaoshuCntTextField;
    const Field kSec = &KSVIMeterDetailNumTableViewController::dynaMeterSecondXTextField;
    const Field kAxis = &KSVIMeterDetailNumTableViewController::dynaMeterScaleCntXTextField;
    const std::string longDigits(400, '9');  // beyond a double
    // A field not named keeps the opened meter's figure, so pairs of ends are typed together. On a
    // whole item 101.9 counts as 101, still above 100, and 100.7 counts as 100, which equals the
    // minimum. For decimals, a factor of 1000 allows 3 and refuses 4, while 8000, being above 1000
    // but below 10000, allows 4.
    const Case cases[] = {
        {{{kMin, "0"}, {kMax, "8000"}}, nullptr},  // the item's own ends
        // Out of the item's range, beyond any figure or no number: one
        // message for each end, naming the range.
        {{{kMin, "-1"}}, "KSVIMinValueTextField_Error"},
        {{{kMax, "8001"}}, "KSVIMaxValueTextField_Error"},
        {{{kMin, "8001"}}, "KSVIMinValueTextField_Error"},
        {{{kMin, "99999999999"}}, "KSVIMinValueTextField_Error"},
        {{{kMin, "1e309"}}, "KSVIMinValueTextField_Error"},
        {{{kMax, "-1e400"}}, "KSVIMaxValueTextField_Error"},
        {{{kMax, longDigits}}, "KSVIMaxValueTextField_Error"},
        {{{kMin, "6000"}, {kMax, "100"}}, "KSVIMinValueTextField_AboveMax"},
        {{{kMin, "101.9"}, {kMax, "100"}}, "KSVIMinValueTextField_AboveMax"},  // whole values
        {{{kMin, "99"}, {kMax, "100"}}, nullptr},
        {{{kMin, "100"}, {kMax, "100"}}, "KSVIMaxValueTextField_SameAsMin"},  // no range
        {{{kMin, "100"}, {kMax, "100.7"}}, "KSVIMaxValueTextField_SameAsMin"},  // whole values meet
        {{{kMin, std::nullopt}}, "KSVIMinValueTextField_Null"},
        {{{kMin, ""}}, "KSVIMinValueTextField_Error"},
        {{{kMax, "x"}}, "KSVIMaxValueTextField_Error"},
        {{{kScale, "1"}}, "KSVIMainScaleCntTextField_Error"},
        {{{kScale, "1.5"}}, "KSVIMainScaleCntTextField_Error"},
        {{{kScale, "2"}}, nullptr},
        {{{kScale, "100"}}, nullptr},
        {{{kScale, "101"}}, "KSVIMainScaleCntTextField_Error"},
        {{{kScale, std::nullopt}}, "KSVIMainScaleCntTextField_Null"},
        {{{kMul, "0"}}, "KSVIUnitMulCntTextField_Error"},
        {{{kMul, ""}}, "KSVIUnitMulCntTextField_Error"},
        {{{kMul, std::nullopt}}, "KSVIUnitMulCntTextField_Null"},
        // Up to the item's largest reading (8000), which still shows 1.
        {{{kMul, "8000"}}, nullptr},
        {{{kMul, "8001"}}, "KSVIUnitMulCntTextField_Error"},
        {{{kMul, "2147483647"}}, "KSVIUnitMulCntTextField_Error"},
        {{{kMul, "2147483648"}}, "KSVIUnitMulCntTextField_Error"},  // not cut to the int range
        {{{kMul, "1e309"}}, "KSVIUnitMulCntTextField_Error"},
        {{{kMul, "10.5"}}, "KSVIUnitMulCntTextField_Error"},
        // As many decimals as the factor moves behind the point (a whole
        // item has none of its own).
        {{{kDec, "0"}}, nullptr},
        {{{kDec, "-1"}}, "KSVIHoldXiaoshuCntTextField_Error"},
        {{{kDec, "1"}}, "KSVIHoldXiaoshuCntTextField_Error"},
        {{{kMul, "1000"}, {kDec, "3"}}, nullptr},
        {{{kMul, "1000"}, {kDec, "4"}}, "KSVIHoldXiaoshuCntTextField_Error"},
        {{{kMul, "8000"}, {kDec, "4"}}, nullptr},
        {{{kMul, "8000"}, {kDec, "9"}}, "KSVIHoldXiaoshuCntTextField_Error"},
        {{{kMul, "10"}, {kDec, "1.5"}}, "KSVIHoldXiaoshuCntTextField_Error"},
        {{{kSec, "1"}}, "KSdynaMeterSecondXTextField_Error"},
        {{{kSec, "600"}}, nullptr},
        {{{kSec, "601"}}, "KSdynaMeterSecondXTextField_Error"},
        {{{kSec, "99999999999"}}, "KSdynaMeterSecondXTextField_Error"},
        {{{kSec, std::nullopt}}, "KSdynaMeterSecondXTextField_Null"},
        {{{kAxis, "1"}}, "KSdynaMeterScaleCntXTextField_Error"},
        {{{kAxis, "101"}}, "KSdynaMeterScaleCntXTextField_Error"},
        {{{kAxis, std::nullopt}}, "KSdynaMeterScaleCntXTextField_Null"},
        // Of two faults the earlier one in the check order.
        {{{kDec, "-1"}, {kScale, "1"}}, "KSVIMainScaleCntTextField_Error"},
        {{{kAxis, "0"}, {kMax, "9000"}}, "KSVIMaxValueTextField_Error"},
    };
    for (const auto& c : cases) {
        // Opened anew for each case, because an accepted input writes into the meter and would
        // move the starting figures of the next one.
        auto page = open("KSVIMeterDetailNumViewController", Meter(0x0C, Whole(500), Whole(7000)));
        auto t = num(page);
        // Puts the texts straight into the fields, which also allows nullopt, a state that typing
        // could not produce.
        for (const auto& [field, text] : c.input) ((*t).*field)->setText(text);
        const auto answer = t->updateDataToLogic();
        if (c.fault) {
            // The key must match exactly, and the meter must still hold 500 and 8. The case with
            // 6000 over 100 shows why that matters: 6000 is a good minimum by itself, yet must not
            // be stored once the pair is refused.
            EXPECT_EQ(answer, std::optional<std::string>(c.fault));
            // A refused input changes nothing.
            EXPECT_EQ(t->meterInfo->baseInfo->minValue->nValue, 500);
            EXPECT_EQ(t->meterInfo->baseInfo->scaleCnt, 8);
        } else {
            // The streamed part is evaluated only when the check fails, and then the answer does
            // hold a key, so an empty optional is not dereferenced.
            EXPECT_EQ(answer, std::nullopt) << *answer;
        }
        nav->popToRootViewController(false);
    }
}

// Follows the accepted path to its end: the fields are checked, written into the meter, and the
// meter goes to the delegate with its type and switches. Each new figure differs from the one the
// meter was built with, so a field left unstored would show.
TEST_F(MeterDetail, AcceptedNumbersAreStoredAsWholeValuesAndHandedToTheDelegate) {
    auto page = open("KSVIMeterDetailNumViewController", Meter(0x0C, Whole(500), Whole(7000)), 1);
    auto t = num(page);
    t->titleTextField->setText(std::string(""));
    t->unitTextField->setText(std::string("x100 rpm"));
    t->minValueTextField->setText(std::string("250"));
    // The fraction is cut off, not rounded: 6000.9 is stored as 6000.
    t->maxValueTextField->setText(std::string("6000.9"));
    t->mainScaleCntTextField->setText(std::string("2.0"));  // whole, written with a point
    // A factor of 100 moves two digits behind the point, which leaves room for the one decimal
    // typed next.
    t->unitMulCntTextField->setText(std::string("100"));
    t->holdXiaoshuCntTextField->setText(std::string("1"));
    t->dynaMeterSecondXTextField->setText(std::string("30"));
    t->dynaMeterScaleCntXTextField->setText(std::string("6"));
    t->showMaxValueSwitch->setOn(true);
    t->showUnitSwitch->setOn(false);
    // Plays the picker's answer by calling the table's delegate method directly. The picker made
    // here serves just as the argument and is not shown.
    t->viGraphicTypeSelViewController(*make<KSVIGraphicTypeSelViewController>("KSVIGraphicTypeSelViewController"), 3);
    EXPECT_EQ(t->graphiceTypeLabel->text(), "DOZERUZ_METER_GRAPHIC_TYPE_Dynamic");
    page->goFinish();
    host.advance(1);
    ASSERT_EQ(client->calls, 1);
    const auto& b = *client->meter->baseInfo;
    // The delegate receives the very object that was opened, not merely one with equal figures.
    EXPECT_EQ(client->meter, meter);
    EXPECT_EQ(b.title, "");
    EXPECT_EQ(b.unit, "x100 rpm");
    EXPECT_EQ(b.minValue->nValue, 250);
    EXPECT_EQ(b.maxValue->nValue, 6000);
    EXPECT_EQ(b.scaleCnt, 2);
    EXPECT_EQ(b.unitMultipeBit, 100);
    EXPECT_EQ(b.holdDecimalBitCnt, 1);
    EXPECT_EQ(b.dynaXAxisSecond, 30);
    EXPECT_EQ(b.dynaXAxisScaleCnt, 6);
    EXPECT_EQ(client->type, 3);
    // open() had switched on minimum, average and unit; the test turned the maximum on and the
    // unit off, and the title was never set.
    const bool flags[5] = {true, true, true, false, false};
    EXPECT_TRUE(std::equal(flags, flags + 5, client->flags));
    EXPECT_EQ(top(), rootPage);
}

// The same checks as for whole numbers, but without cutting fractions. A step of 0.001 past either
// end of 0 to 65.535 is refused, and 14.001 over 14 counts as a minimum above the maximum.
TEST_F(MeterDetail, RealItemsAreCheckedAndStoredAsRealNumbers) {
    struct Case {
        const char* min;
        const char* max;
        const char* fault;
    } cases[] = {
        {"0.000", "65.535", nullptr},
        {"-0.001", "12", "KSVIMinValueTextField_Error"},
        {"0", "65.536", "KSVIMaxValueTextField_Error"},
        {"0", "1e309", "KSVIMaxValueTextField_Error"},
        {"1.25", "1.25", "KSVIMaxValueTextField_SameAsMin"},
        {"1.25", "1.75", nullptr},  // whole values meet, real ones do not
        {"1.75", "1.25", "KSVIMinValueTextField_AboveMax"},
        {"14.001", "14", "KSVIMinValueTextField_AboveMax"},
    };
    for (const auto& c : cases) {
        auto page = open("KSVIMeterDetailNumViewController", Meter(0x42, Real(1), Real(14)));
        auto t = num(page);
        t->minValueTextField->setText(std::string(c.min));
        t->maxValueTextField->setText(std::string(c.max));
        const auto answer = t->updateDataToLogic();
        if (c.fault) {
            EXPECT_EQ(answer, std::optional<std::string>(c.fault)) << c.min << " " << c.max;
        } else {
            EXPECT_EQ(answer, std::nullopt) << c.min << " " << c.max;
            // A real end is kept in dValue, where a whole one is read from nValue. The comparison
            // allows the few last bits in which two conversions of one text may differ.
            EXPECT_DOUBLE_EQ(t->meterInfo->baseInfo->maxValue->dValue, std::stod(c.max));
        }
        nav->popToRootViewController(false);
    }
}

TEST_F(MeterDetail, AFaultIsShownAndTheScreenStaysBackStoresNothingAndHidesTheStatusBarAgain) {
    // Hidden beforehand, so the test can see both halves: the page brings the bar up while it is
    // open and hides it again on leaving.
    host.app().setStatusBarHidden(true);
    auto page = open("KSVIMeterDetailNumViewController", Meter(0x0C, Whole(500), Whole(7000)));
    EXPECT_FALSE(statusBarHidden());
    auto t = num(page);
    t->mainScaleCntTextField->setText(std::string("1"));
    page->goFinish();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSVIMainScaleCntTextField_Error"});
    EXPECT_EQ(top(), page);
    EXPECT_EQ(client->calls, 0);
    closeAlerts();
    // A valid figure, unlike the 1 before it. The meter keeping its 8 afterwards is therefore due
    // to going back and not to a failed check.
    t->mainScaleCntTextField->setText(std::string("4"));
    page->goBack();
    host.advance(1);
    EXPECT_EQ(client->calls, 0);
    EXPECT_EQ(meter->baseInfo->scaleCnt, 8);
    EXPECT_TRUE(statusBarHidden());
    EXPECT_EQ(top(), rootPage);
}

TEST_F(MeterDetail, TheGraphicTypeRowOpensThePickerForTheMetersItem) {
    auto page = open("KSVIMeterDetailNumViewController", Meter(0x42, Real(1), Real(14)));
    // Rows count from 0, so 9 is the tenth, the one for the graphic type.
    num(page)->didSelectRow(9);
    host.advance(1);
    auto picker = std::dynamic_pointer_cast<KSVIGraphicTypeSelViewController>(top());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->monitorItemId, 0x42u);
    // One entry for each of the types 2, 4 and 5 registered with item 0x42. Choosing the first
    // therefore changes the table's type from the opened 1 to 2.
    EXPECT_EQ(picker->graphicTaypeValues.size(), 3u);
    picker->didSelectRow(*picker->tableView, {0, 0});
    host.advance(1);
    EXPECT_EQ(top(), page);
    EXPECT_EQ(num(page)->graphiceType, 2);
}

// Goes from the item's states to the menus, from a choice to the table's meter and label, and from
// there through the finish to the delegate. The ends 0 and 3 are shown as the words of those
// states, not as numbers.
TEST_F(MeterDetail, EnumerationMenusHoldEveryStateInValueOrderAndAChoiceTakesEffectAtOnce) {
    auto page = open("KSVIMeterDetailEnumViewController", Meter(0x03, Whole(0), Whole(3), 1), 5);
    auto t = enumTable(page);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->minValueLabel->text(), "Off");
    EXPECT_EQ(t->maxValueLabel->text(), "Fault");
    std::vector<std::string> mins, maxs;
    for (auto& i : t->minValueMenuItems) mins.push_back(i.title);
    for (auto& i : t->maxValueMenuItems) maxs.push_back(i.title);
    const std::vector<std::string> states = {"Off", "Open", "Closed", "Fault"};
    EXPECT_EQ(mins, states);
    EXPECT_EQ(maxs, states);
    EXPECT_EQ(t->minValueMenuItems[0].alignment, ui::TextAlignment::Left);
    EXPECT_EQ(t->maxValueMenuItems[0].alignment, ui::TextAlignment::Center);

    // Ends chosen from the menus of rows 1 and 2 take effect at once.
    t->didSelectRow(2);
    // Menu entries count from 0, and in this item a state's value equals its place: entry 2 is
    // "Closed" with value 2. Row 2 sets the maximum and row 1 the minimum.
    ASSERT_TRUE(host.chooseMenuItem(2));
    t->didSelectRow(1);
    ASSERT_TRUE(host.chooseMenuItem(1));
    // It is the table's meterInfo that changes at once. The meter held by the fixture keeps its
    // ends until a finish is accepted, which the next test checks after a refusal.
    EXPECT_EQ(t->meterInfo->baseInfo->minValue->nValue, 1);
    EXPECT_EQ(t->meterInfo->baseInfo->maxValue->nValue, 2);
    EXPECT_EQ(t->minValueLabel->text(), "Open");
    EXPECT_EQ(t->maxValueLabel->text(), "Closed");
    t->titleTextField->setText(std::string(""));
    page->goFinish();
    host.advance(1);
    ASSERT_EQ(client->calls, 1);
    EXPECT_EQ(client->meter->baseInfo->minValue->nValue, 1);
    EXPECT_EQ(client->meter->baseInfo->title, "");
    EXPECT_EQ(client->type, 5);
}

// A minimum above the maximum would draw the dial backwards, and a reading
// below the maximum would stand past its end: typed into the number table or
// chosen from the enumeration table's menus, the pair is refused with the
// rule, the screen stays with the input and the meter keeps its ends; put
// right, the same finish stores it.
TEST_F(MeterDetail, AMinimumAboveTheMaximumIsRefusedWithTheRule) {
    // Looks the bar up among the title view's subviews, whatever its place there, and gives null
    // when there is none.
    auto finishButton = [](KSVIMeterDetailViewController& page) -> std::shared_ptr<ui::View> {
        for (const auto& sub : page.titleView->subviews())
            if (auto bar = std::dynamic_pointer_cast<KSNaviBarView>(sub)) return bar->rightBtn();
        return nullptr;
    };
    // A fatal assertion leaves just the lambda it stands in, and needs that to return nothing.
    // Callers wrap the call in ASSERT_NO_FATAL_FAILURE so that the test stops too.
    auto pressFinish = [&](KSVIMeterDetailViewController& page) {
        auto button = finishButton(page);
        ASSERT_TRUE(button);
        ASSERT_TRUE(uitap::Tap(host, *button)) << "the finish button cannot be reached by a finger";
    };

    auto page = open("KSVIMeterDetailNumViewController", Meter(0x0C, Whole(0), Whole(8000)));
    auto t = num(page);
    ASSERT_TRUE(uitap::TypeInto(host, *t->minValueTextField, "500"));
    ASSERT_TRUE(uitap::TypeInto(host, *t->maxValueTextField, "100\n"));
    ASSERT_NO_FATAL_FAILURE(pressFinish(*page));
    // 500 and 100 both lie within the item's 0 to 8000, so their order is the one thing wrong.
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSVIMinValueTextField_AboveMax"});
    EXPECT_EQ(client->calls, 0);
    EXPECT_EQ(top(), page);
    EXPECT_EQ(t->minValueTextField->text(), "500") << "the input stays";
    EXPECT_EQ(meter->baseInfo->minValue->nValue, 0);
    EXPECT_EQ(meter->baseInfo->maxValue->nValue, 8000);
    closeAlerts();
    ASSERT_TRUE(uitap::TypeInto(host, *t->maxValueTextField, "5000\n"));
    ASSERT_NO_FATAL_FAILURE(pressFinish(*page));
    // front() is reached only when the check fails, which means there is an alert to print.
    EXPECT_TRUE(alertTitles().empty()) << alertTitles().front();
    ASSERT_EQ(client->calls, 1);
    EXPECT_EQ(client->meter->baseInfo->minValue->nValue, 500);
    EXPECT_EQ(client->meter->baseInfo->maxValue->nValue, 5000);
    host.advance(1);

    // The client is shared by both halves of the test, and the number meter has already been
    // counted.
    client->calls = 0;
    auto states = open("KSVIMeterDetailEnumViewController", Meter(0x03, Whole(0), Whole(3), 1));
    auto e = enumTable(states);
    // Both helpers answer with an empty text when they succeed, so comparing with "" prints their
    // reason on failure. The callback moves the host's time on while the menu is being used.
    auto choose = [&](int row, const std::string& state) {
        ASSERT_EQ(uitap::TapRow(host, *e->tableView(), row), "");
        ASSERT_EQ(uitap::ChooseFromMenu(host, state, [&] { host.advance(1); }), "");
    };
    // Sets the maximum to "Open", value 1, and then the minimum to "Closed", value 2. Neither
    // choice is refused when made; the pair is judged at the finish.
    ASSERT_NO_FATAL_FAILURE(choose(2, "Open"));
    ASSERT_NO_FATAL_FAILURE(choose(1, "Closed"));
    ASSERT_NO_FATAL_FAILURE(pressFinish(*states));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSVIMinValueTextField_AboveMax"});
    EXPECT_EQ(client->calls, 0);
    EXPECT_EQ(top(), states);
    // This is the state meter now, since open() replaced the fixture's pointer. It still has 0 and
    // 3 although the table already shows the new choice.
    EXPECT_EQ(meter->baseInfo->minValue->nValue, 0);
    EXPECT_EQ(meter->baseInfo->maxValue->nValue, 3);
    closeAlerts();
    // One state for both ends is a meter of that state alone.
    ASSERT_NO_FATAL_FAILURE(choose(2, "Closed"));
    ASSERT_NO_FATAL_FAILURE(pressFinish(*states));
    EXPECT_TRUE(alertTitles().empty()) << alertTitles().front();
    ASSERT_EQ(client->calls, 1);
    // Equal ends are accepted here, both being 2, while the number table refuses them with its
    // SameAsMin key.
    EXPECT_EQ(client->meter->baseInfo->minValue->nValue, 2);
    EXPECT_EQ(client->meter->baseInfo->maxValue->nValue, 2);
}

// A state meter without a title of its own shows its item's: the Title field
// says the same, and left so the meter goes on following the item's title;
// a title typed over it is the meter's own.
TEST_F(MeterDetail, AStateMeterWithoutItsOwnTitleShowsItsItemsTitleInTheField) {
    auto pressFinish = [&](KSVIMeterDetailViewController& page) {
        std::shared_ptr<ui::View> button;
        for (const auto& sub : page.titleView->subviews())
            if (auto bar = std::dynamic_pointer_cast<KSNaviBarView>(sub)) button = bar->rightBtn();
        ASSERT_TRUE(button);
        ASSERT_TRUE(uitap::Tap(host, *button)) << "the finish button cannot be reached by a finger";
    };
    // The stored text differs from the shown one when nothing is typed: the field reads "Fuel
    // system" but the meter keeps an empty title. Emptying the field gives the same result.
    struct Case {
        const char* typed;  // nullptr: the field left as shown
        const char* stored;
    };
    for (const Case c : {Case{nullptr, ""}, Case{"Fuel", "Fuel"}, Case{"", ""}}) {
        SCOPED_TRACE(c.typed ? c.typed : "(left)");
        auto m = Meter(0x03, Whole(0), Whole(3), 1);
        // Replaces the "Speed" that the builder sets, because a title of its own would be shown
        // instead of the item's.
        m->baseInfo->title = std::string();
        auto page = open("KSVIMeterDetailEnumViewController", m, 5);
        auto t = enumTable(page);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->titleTextField->text(), "Fuel system") << "the field is empty over a meter that shows its item's title";
        // The null pointer must be kept away from std::string, which cannot be built from one.
        if (c.typed) {
            ASSERT_TRUE(uitap::TypeInto(host, *t->titleTextField, std::string(c.typed) + "\n"));
        }
        client->calls = 0;
        ASSERT_NO_FATAL_FAILURE(pressFinish(*page));
        ASSERT_EQ(client->calls, 1);
        // The substitute text keeps a title that is absent apart from one that is present but
        // empty; the empty one is wanted.
        EXPECT_EQ(client->meter->baseInfo->title.value_or("<none>"), c.stored);
        nav->popToRootViewController(false);
        host.advance(1);
    }
    // A title of its own is shown as it is.
    auto page = open("KSVIMeterDetailEnumViewController", Meter(0x03, Whole(0), Whole(3), 1), 5);
    EXPECT_EQ(enumTable(page)->titleTextField->text(), "Speed");
}

// In the words the app ships, every row title of both tables reads whole at
// the form's size (no smaller face, no second line), each before its value.
TEST_F(MeterDetail, RowTitlesReadWholeBeforeTheirValues) {
    // The other tests of this fixture compare keys, so the words are loaded for this test and
    // emptied at its end.
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    const char* numberKeys[] = {"KSVIMeterDetail_Title",        "KSVIMeterDetail_Unit",
                                "KSVIMeterDetail_MinValue",     "KSVIMeterDetail_MaxValue",
                                "KSVIMeterDetail_ScaleCnt",     "KSVIMeterDetail_UnitMul",
                                "KSVIMeterDetail_Decimals",     "KSVIMeterDetail_CurveSeconds",
                                "KSVIMeterDetail_CurveScaleCnt", "KSVIMeterDetail_GraphicType"};
    // The state table is checked without the unit, scale, factor and decimals titles that the
    // number table has.
    const char* stateKeys[] = {"KSVIMeterDetail_Title", "KSVIMeterDetail_MinValue", "KSVIMeterDetail_MaxValue",
                               "KSVIMeterDetail_CurveSeconds", "KSVIMeterDetail_CurveScaleCnt",
                               "KSVIMeterDetail_GraphicType"};
    struct Table {
        const char* scene;
        std::shared_ptr<DOZERUZMeter> meter;
        std::vector<const char*> keys;
    };
    const Table tables[] = {
        {"KSVIMeterDetailNumViewController", Meter(0x0C, Whole(0), Whole(8000)),
         std::vector<const char*>(std::begin(numberKeys), std::end(numberKeys))},
        {"KSVIMeterDetailEnumViewController", Meter(0x03, Whole(0), Whole(3), 1),
         std::vector<const char*>(std::begin(stateKeys), std::end(stateKeys))},
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(table.scene);
        auto page = open(table.scene, table.meter);
        // The widths and positions measured below come from the laid out views, so the page is
        // drawn first.
        host.render();
        auto form = page->contentController();
        ASSERT_TRUE(form);
        for (const char* key : table.keys) {
            const std::string text = ui::Strings::shared().text(key);
            SCOPED_TRACE(text);
            // Finds the label by its words. A title that is missing from the page stops the test
            // here, before anything is measured.
            auto title = labelfit::LabelReading(page->view(), text);
            ASSERT_TRUE(title);
            EXPECT_EQ(labelfit::ReadsWhole(*title), "");
            // The value of the row: the view tagged 100 in the title's cell.
            std::shared_ptr<ui::View> value;
            // Climbs from the title towards the root and stops at the first ancestor with such a
            // view below it. Taking the nearest one matters because other rows use the same tag,
            // and a search from the top could return the value of another row.
            for (auto v = title->superview(); v && !value; v = v->superview()) value = v->viewWithTag(100);
            ASSERT_TRUE(value);
            // Both frames are converted to a common space first, as title and value may sit in
            // different parents. Their edges may overlap by up to 0.5 to allow for rounding.
            EXPECT_LE(title->convertRect(title->bounds(), nullptr).maxX(),
                      value->convertRect(value->bounds(), nullptr).minX() + 0.5);
        }
        nav->popToRootViewController(false);
        host.advance(1);
    }
    ui::Strings::shared().clear();
}

TEST_F(MeterDetail, TwoStatesOfOneTextSetTheFirstOnesValue) {
    // Replaces the states before the page is opened, so the table reads these. "Low" stands for
    // both 0 and 2.
    fake.states[0x03] = {{"Low", 0}, {"Mid", 1}, {"Low", 2}};
    auto page = open("KSVIMeterDetailEnumViewController", Meter(0x03, Whole(1), Whole(1), 1));
    auto t = enumTable(page);
    // The choice arrives as a text, which is looked up from the front, so "Low" gives 0 and never
    // 2. Both ends start at 1, which makes the change visible.
    t->maxValueSel("Low");
    EXPECT_EQ(t->meterInfo->baseInfo->maxValue->nValue, 0);
    t->minValueSel("Low");
    EXPECT_EQ(t->meterInfo->baseInfo->minValue->nValue, 0);
}

// Seconds run from 2 to 600 and divisions from 2 to 100, as in the number table, and faults carry
// the same keys. Both limits of each range are tried from inside and from just outside.
TEST_F(MeterDetail, EnumerationCurveFieldsTakeTheNumberTablesBounds) {
    struct Case {
        std::optional<std::string> seconds, divisions;
        const char* fault;
    } cases[] = {
        {"2", "2", nullptr},
        {"600", "100", nullptr},
        {"0", "5", "KSdynaMeterSecondXTextField_Error"},
        {"1", "5", "KSdynaMeterSecondXTextField_Error"},
        {"-3", "5", "KSdynaMeterSecondXTextField_Error"},
        {"601", "5", "KSdynaMeterSecondXTextField_Error"},
        {std::nullopt, "5", "KSdynaMeterSecondXTextField_Null"},
        {"10", "1", "KSdynaMeterScaleCntXTextField_Error"},
        {"10", "101", "KSdynaMeterScaleCntXTextField_Error"},
        {"10", "", "KSdynaMeterScaleCntXTextField_Error"},
        {"10", std::nullopt, "KSdynaMeterScaleCntXTextField_Null"},
    };
    for (const auto& c : cases) {
        auto page = open("KSVIMeterDetailEnumViewController", Meter(0x03, Whole(0), Whole(3), 1));
        auto t = enumTable(page);
        t->dynaMeterSecondXTextField->setText(c.seconds);
        t->dynaMeterScaleCntXTextField->setText(c.divisions);
        // As in the number table, the answer is a key for a fault and no value once the input is
        // stored.
        const auto answer = t->updateDataToLogic();
        if (c.fault) {
            EXPECT_EQ(answer, std::optional<std::string>(c.fault));
            EXPECT_EQ(t->meterInfo->baseInfo->dynaXAxisSecond, 10);
        } else {
            EXPECT_EQ(answer, std::nullopt);
            // Reading the optional is sound here because the accepted cases both carry a text for
            // the seconds.
            EXPECT_EQ(t->meterInfo->baseInfo->dynaXAxisSecond, std::stoi(*c.seconds));
        }
        nav->popToRootViewController(false);
    }
}

TEST_F(MeterDetail, AnItemWhoseStatesCannotBeReadGivesEmptyMenus) {
    // Item 0x77 is not among those registered in SetUp, so there are no states to read. The page
    // must still open, with the minimum's label blank although the meter holds a 0 there.
    auto page = open("KSVIMeterDetailEnumViewController", Meter(0x77, Whole(0), Whole(3), 1));
    auto t = enumTable(page);
    EXPECT_FALSE(t->enumItems);
    EXPECT_TRUE(t->minValueMenuItems.empty());
    EXPECT_TRUE(t->maxValueMenuItems.empty());
    EXPECT_EQ(t->minValueLabel->text(), "");
}

// The field of a detail page's table, null when the page has another table.
template <class Table, std::shared_ptr<ui::TextField> Table::*Field>
ui::TextField* FieldOf(KSVIMeterDetailViewController& page) {
    // The member pointer is a template argument, so each use becomes a plain function of one
    // signature. That lets the case table below hold fields of two different table classes in one
    // column. The pointer returned does not keep the field alive; the page's table does.
    auto table = std::dynamic_pointer_cast<Table>(page.contentController());
    return table ? ((*table).*Field).get() : nullptr;
}

}  // namespace

// A meter's title or unit longer than the room the stored meter keeps
// (UTF-16 units) is kept whole as typed, and the finish refuses it naming
// the room, handing nothing on; shortened to the room, with an accented
// letter last, it is handed on as shown. A state meter's title has the same
// room as a number meter's.
TEST_F(MeterDetail, ATitleOrUnitLongerThanTheStoredMeterIsRefusedNeverSavedCut) {
    // Ties a field on the screen to the text member it is stored in and to the room that member
    // has, so one loop can serve title and unit, number and state meters.
    struct Case {
        const char* what;
        bool states;  // the state meter's page, else the number meter's
        ui::TextField* (*field)(KSVIMeterDetailViewController&);
        DEZUVText DOZERUZMeterBaseInfo::*kept;
        size_t room;
    };
    using Num = KSVIMeterDetailNumTableViewController;
    using States = KSVIMeterDetailEnumTableViewController;
    const Case cases[] = {
        {"number title", false, &FieldOf<Num, &Num::titleTextField>, &DOZERUZMeterBaseInfo::title,
         DOZERUZMeterBaseInfo::kTitleUnits},
        {"number unit", false, &FieldOf<Num, &Num::unitTextField>, &DOZERUZMeterBaseInfo::unit,
         DOZERUZMeterBaseInfo::kUnitUnits},
        {"state title", true, &FieldOf<States, &States::titleTextField>, &DOZERUZMeterBaseInfo::title,
         DOZERUZMeterBaseInfo::kTitleUnits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One client serves the three cases, so the count starts again for each.
        client->calls = 0;
        auto page = c.states ? open("KSVIMeterDetailEnumViewController", Meter(0x03, Whole(0), Whole(3), 1), 5)
                             : open("KSVIMeterDetailNumViewController", Meter(0x0C, Whole(500), Whole(7000)), 1);
        ui::TextField* typed = c.field(*page);
        ASSERT_TRUE(typed);
        std::shared_ptr<ui::View> finish;
        for (const auto& sub : page->titleView->subviews())
            if (auto bar = std::dynamic_pointer_cast<KSNaviBarView>(sub)) finish = bar->rightBtn();
        ASSERT_TRUE(finish);
        ui::TextField& field = *typed;
        // One unit too long: the room filled with single letters, then an accented one.
        const std::string over = std::string(c.room, 'm') + "é";
        ASSERT_TRUE(uitap::TypeInto(host, field, over));
        // The field itself must not shorten the text, or the finish would have nothing to refuse
        // and a cut title would be saved unnoticed.
        EXPECT_EQ(field.textOrEmpty(), over) << "kept whole as typed";
        tapView(*finish);
        host.advance(1);
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"TextRoom_Over"});
        EXPECT_EQ(client->calls, 0) << "the meter was handed on";
        EXPECT_EQ(top(), page);
        closeAlerts();
        // Fills the room exactly. The accented letter is one UTF-16 unit but two bytes in UTF-8,
        // so a check that counted bytes would find room + 1 and wrongly refuse this text.
        const std::string fits = std::string(c.room - 1, 'm') + "é";
        // Typing here replaces the long text; what is stored at the end is this one alone.
        ASSERT_TRUE(uitap::TypeInto(host, field, fits));
        tapView(*finish);
        host.advance(1);
        EXPECT_TRUE(alertTitles().empty()) << alertTitles().front();
        ASSERT_EQ(client->calls, 1);
        // Compared as an optional, so a text that was not stored at all fails as surely as a
        // shortened one.
        EXPECT_EQ((*client->meter->baseInfo).*c.kept, std::optional<std::string>(fits));
        nav->popToRootViewController(false);
        host.advance(1);
    }
}
