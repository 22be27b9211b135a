// Pictures of the meter detail screen with its number and enumeration
// tables, in the words the app ships for the longest row titles, compared
// with reviewed references.
#include "VIScreensFixture.h"
#include "ui/instruments/KSVIMeterDetailEnumTableViewController.h"
#include "ui/instruments/KSVIMeterDetailViewController.h"

using namespace vitest;

namespace {

// Sets real words in place of the text keys, so row titles have their true widths in the pictures.
// Items, decimals and state names are fixed as well, because a change to any of them could change
// the image.
struct ScreenPictures : VIScreens {
    void SetUp() override {
        VIScreens::SetUp();
        const std::pair<const char*, const char*> texts[] = {
            {"KSVIMeterDetailViewController_title", "Meter"},
            {"KSVIMeterDetail_Title", "Title"},
            {"KSVIMeterDetail_Unit", "Unit"},
            {"KSVIMeterDetail_MinValue", "Minimum"},
            {"KSVIMeterDetail_MaxValue", "Maximum"},
            {"KSVIMeterDetail_ScaleCnt", "Divisions"},
            {"KSVIMeterDetail_UnitMul", "Scale factor"},
            {"KSVIMeterDetail_Decimals", "Decimals"},
            {"KSVIMeterDetail_CurveSeconds", "Time span (s)"},
            {"KSVIMeterDetail_CurveScaleCnt", "Time divisions"},
            {"KSVIMeterDetail_GraphicType", "Meter type"},
            {"KSVIMeterDetail_ShowMin", "Show minimum"},
            {"KSVIMeterDetail_ShowMax", "Show maximum"},
            {"KSVIMeterDetail_ShowAvg", "Show average"},
            {"KSVIMeterDetail_ShowTitle", "Show title"},
            {"KSVIMeterDetail_ShowUnit", "Show unit"},
            {"DOZERUZ_METER_GRAPHIC_TYPE_HalfCir", "Half-round dial"},
            {"DOZERUZ_METER_GRAPHIC_TYPE_Text", "Text"},
        };
        for (auto [key, text] : texts) ui::Strings::shared().set(key, text);
        fake.addItem(0x42, "Module voltage", 3, Real(0), Real(65.535), {2, 4, 5});
        fake.decimals[0x42] = 3;
        fake.addItem(0x03, "Fuel system", 1, Whole(0), Whole(3), {1, 5});
        // Pairs a state's name with its number; the four numbers fill the item's range 0 to 3.
        fake.states[0x03] = {{"Off", 0}, {"Open loop", 1}, {"Closed loop", 2}, {"Fault", 3}};
    }
    void TearDown() override {
        // The string table is shared by the whole process. Left filled, it would break tests that
        // expect the bare keys as texts.
        ui::Strings::shared().clear();
        VIScreens::TearDown();
    }
    // The scene name chooses between the number and enumeration tables, so it must suit the item's
    // kind. The limits are copied into values owned by the new meter, and everything is set before
    // show, so the page first appears complete.
    std::shared_ptr<KSVIMeterDetailViewController> open(const char* scene, uint32_t item, DEZUVMonitorValue lo,
                                                        DEZUVMonitorValue hi, int type) {
        auto m = std::make_shared<DOZERUZMeter>();
        m->unitId = item;
        m->baseInfo = std::make_shared<DOZERUZMeterBaseInfo>();
        m->baseInfo->title = item == 0x42 ? "Battery" : "Fuel loop";
        m->baseInfo->unit = "V";
        m->baseInfo->minValue = std::make_shared<DEZUVMonitorValue>(lo);
        m->baseInfo->maxValue = std::make_shared<DEZUVMonitorValue>(hi);
        m->baseInfo->scaleCnt = 8;
        m->baseInfo->dynaXAxisSecond = 60;
        m->baseInfo->dynaXAxisScaleCnt = 6;
        auto page = make<KSVIMeterDetailViewController>(scene);
        page->setMeterInfo(m);
        page->setGraphiceType(type);
        page->setShowMaxValue(true);
        page->setShowTitle(true);
        show(page);
        return page;
    }
    // On a mismatch the host puts its reason into why, which becomes the failure message.
    void expectReference(const char* name) {
        std::string why;
        EXPECT_TRUE(host.matchesReference(name, &why)) << why;
    }
};

TEST_F(ScreenPictures, NumberTable) {
    // Type 2, the half-round dial, is among the types 0x42 supports, and the limits 10.5 to 15 lie
    // inside its range of 0 to 65.535.
    open("KSVIMeterDetailNumViewController", 0x42, Real(10.5), Real(15), 2);
    host.advance(1);
    expectReference("vi_meter_detail_number");
}

TEST_F(ScreenPictures, EnumerationTableWithItsMinimumMenu) {
    // The limits 1 and 2 stand for "Open loop" and "Closed loop" in the state list above.
    auto page = open("KSVIMeterDetailEnumViewController", 0x03, Whole(1), Whole(2), 5);
    // Selecting row 1 opens the menu for the minimum; the clock then moves on a second before the
    // picture is taken.
    std::dynamic_pointer_cast<KSVIMeterDetailEnumTableViewController>(page->contentController())->didSelectRow(1);
    host.advance(1);
    expectReference("vi_meter_detail_enumeration");
}

}  // namespace
