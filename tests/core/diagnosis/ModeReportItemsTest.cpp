// Result lines and records of the mode report items: trouble codes, O2
// monitor results, on-board tests in both forms, vehicle information and the
// sensor items.
#include <fstream>
#include <functional>

#include "ModeReportTestKit.h"
#include "core/foundation/CommonTools.h"
#include "core/link/VSDAAnswer.h"
#include "core/link/driver/Obd2Lib.h"

using namespace Obd2Core;
using namespace ReportTest;

namespace {

class ItemsTest : public ReportFixture {
protected:
    // The report as it is, then as read back from each of its stored forms.
    template <class Check>
    void ForEachForm(const CVDMReportInfo& report, Check check)
    {
        check(&report);
        for (int form : {CVDMReportInfo::kForm_File, CVDMReportInfo::kForm_Buffer}) {
            SCOPED_TRACE(form);
            CVDMReportInfo stored;
            std::vector<uint8_t> bytes(static_cast<size_t>(report.GetSize(form)));
            report.Write(bytes.data(), form);
            ASSERT_EQ(stored.Read(bytes.data(), static_cast<int>(bytes.size()), form, &m_cfg), 0);
            check(&stored);
        }
    }
    tagDiagnoseModeItemValue_t Line(const CVDMReportInfoItem& item, uint32_t parent, int idx, int expect = 0)
    {
        tagDiagnoseModeItemValue_t v;
        std::memset(&v, 0xAB, sizeof(v));
        EXPECT_EQ(item.GetItemValueByParentItemId(parent, idx, &v), expect) << std::hex << parent << " " << idx;
        return v;
    }
    // Writes the record in both forms and reads it into a fresh item of the kind.
    template <class T>
    std::unique_ptr<T> RoundTrip(const T& item, int flag)
    {
        std::vector<uint8_t> rec(static_cast<size_t>(item.GetPackSize(flag)));
        EXPECT_EQ(item.PackTo(rec.data(), flag), static_cast<int>(rec.size()));
        std::unique_ptr<T> back(static_cast<T*>(CVDMReportInfo::CreateItem(item.GetKind(), &m_cfg)));
        EXPECT_EQ(back->UnpackFrom(rec.data(), static_cast<int>(rec.size()), flag), 0);
        std::vector<uint8_t> again(static_cast<size_t>(back->GetPackSize(flag)));
        back->PackTo(again.data(), flag);
        EXPECT_EQ(again, rec);
        return back;
    }
};

TEST_F(ItemsTest, NoTroubleCodesShowFourOkLines)
{
    std::unique_ptr<CVDMReportInfoItemTC> item(CodesItem(&m_cfg, {}));
    EXPECT_EQ(item->GetPackSize(0), 4);
    auto back = RoundTrip(*item, 0);
    EXPECT_EQ(back->IsOK(), 1);
    ASSERT_EQ(back->GetItemCntByParentItemId(3), 4);
    const char16_t* titles[] = {u"Powertrain", u"Body", u"Chassis", u"Network"};
    for (int i = 0; i < 4; ++i) {
        tagDiagnoseModeItemValue_t v = Line(*back, 3, i);
        EXPECT_EQ(v.iItemId, 3 + (i + 1) * 256);
        EXPECT_EQ(v.iOK, 1);
        EXPECT_EQ(Text(v.szTitle), titles[i]);
        EXPECT_EQ(Text(v.szValue), u"no fault");
        EXPECT_EQ(back->GetItemCntByParentItemId(3 + (i + 1) * 256), 0);
    }
    Line(*back, 3, 4, -4);
    Line(*back, 3 + 256, 0, -4);
}

TEST_F(ItemsTest, TroubleCodeSystemsAndMissingTexts)
{
    // No text database is open: every code keeps its code text only.
    std::unique_ptr<CVDMReportInfoItemTC> item(CodesItem(&m_cfg, {0x4123, 0x8123, 0x0301}, true));
    EXPECT_EQ(item->GetKind(), 6u);
    EXPECT_EQ(item->IsOK(), 0);
    auto back = RoundTrip(*item, 1);
    ASSERT_EQ(back->GetItemCntByParentItemId(6), 3);
    EXPECT_EQ(Text(Line(*back, 6, 0).szTitle), u"C0123");
    EXPECT_EQ(Text(Line(*back, 6, 1).szTitle), u"B0123");
    EXPECT_EQ(Text(Line(*back, 6, 2).szTitle), u"P0301");
    struct Case {
        uint32_t parent;
        const char16_t* system;
    } cases[] = {{6 + 1 * 256, u"chassis system no text"},
                 {6 + 2 * 256, u"body system no text"},
                 {6 + 3 * 256, u"powertrain system no text"}};
    for (const Case& c : cases) {
        ASSERT_EQ(back->GetItemCntByParentItemId(c.parent), 4);
        tagDiagnoseModeItemValue_t first = Line(*back, c.parent, 0);
        EXPECT_EQ(first.iItemId, static_cast<int32_t>(c.parent + 65536));
        EXPECT_EQ(first.iOK, 0);
        EXPECT_EQ(Text(first.szTitle), u"Description");
        EXPECT_EQ(Text(first.szValue), c.system);
        const char16_t* titles[] = {u"Phenomena", u"Reasons", u"Resolution"};
        for (int j = 1; j < 4; ++j) {
            tagDiagnoseModeItemValue_t v = Line(*back, c.parent, j);
            EXPECT_EQ(Text(v.szTitle), titles[j - 1]);
            EXPECT_EQ(Text(v.szValue), u"no text");
        }
    }
    EXPECT_EQ(back->GetItemCntByParentItemId(6 + 4 * 256), 0);
}

// With a text table open, a code it holds shows its name and texts, and a
// code it lacks shows its code alone with "TC_No_Find_Text" in its details.
TEST_F(ItemsTest, TroubleCodesWithAndWithoutAnEntryInTheOpenTable)
{
    // Header (longest text 19, index at 8), a slot for every code, then the
    // one entry: P0301 with a leading blank before its name.
    const std::u16string texts[5] = {u" Cylinder 1 misfire", u"Misfire on cyl 1", u"Shaking", u"Spark plug",
                                     u"Check the plug"};
    std::string file(8 + 4 * 65536, '\0');
    file[2] = 19;
    file[4] = 8;
    const uint32_t at = static_cast<uint32_t>(file.size()) - 8;
    for (int i = 0; i < 4; ++i) file[8 + 4 * 0x0301 + i] = static_cast<char>(at >> (8 * i));
    for (const std::u16string& t : texts) {
        file.push_back(static_cast<char>(t.size()));
        file.push_back(0);
        for (char16_t u : t) {
            file.push_back(static_cast<char>(u));
            file.push_back(0);
        }
    }
    const std::string path = m_root + "tctable.db";
    std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
    ASSERT_EQ(Obd2LibOpenCodeTextDb(path.c_str()), 0);

    std::unique_ptr<CVDMReportInfoItemTC> item(CodesItem(&m_cfg, {0x0301, 0x0133}));
    auto back = RoundTrip(*item, 0);
    Obd2LibCloseCodeTextDb();
    ASSERT_EQ(back->GetItemCntByParentItemId(3), 2);
    EXPECT_EQ(Text(Line(*back, 3, 0).szTitle), u"P0301 Cylinder 1 misfire");
    EXPECT_EQ(Text(Line(*back, 3, 1).szTitle), u"P0133");
    EXPECT_EQ(Text(Line(*back, 3 + 256, 0).szValue), u"powertrain system Misfire on cyl 1");
    EXPECT_EQ(Text(Line(*back, 3 + 256, 1).szValue), u"Shaking");
    EXPECT_EQ(Text(Line(*back, 3 + 256, 2).szValue), u"Spark plug");
    EXPECT_EQ(Text(Line(*back, 3 + 256, 3).szValue), u"Check the plug");
    // Its kind alone would read as a text lost: the description says there is none.
    EXPECT_EQ(Text(Line(*back, 3 + 512, 0).szValue), u"powertrain system no text");
    for (int j = 1; j < 4; ++j) {
        EXPECT_EQ(Text(Line(*back, 3 + 512, j).szValue), u"no text");
    }
}

TEST_F(ItemsTest, O2ValueAtItsMaximumPasses)
{
    std::unique_ptr<CVDMReportInfoItemO2SMonitor> atMax(O2Item(&m_cfg, 0.9f, 0.9f));
    EXPECT_EQ(atMax->IsOK(), 1);
    EXPECT_EQ(atMax->GetPackSize(0), 6 + 4 + 13 * 2);
    auto back = RoundTrip(*atMax, 0);
    EXPECT_EQ(back->IsOK(), 1);
    ASSERT_EQ(back->GetItemCntByParentItemId(4), 2);
    tagDiagnoseModeItemValue_t first = Line(*back, 4, 0);
    EXPECT_EQ(first.iItemId, 4 + 256);
    EXPECT_EQ(first.iOK, 1);
    // The first present sensor in the layout of PID 0x13 is bank 1, sensor 1.
    EXPECT_EQ(Text(first.szTitle).rfind(u"Bank 1 Sensor 1-$01-", 0), 0u);
    ASSERT_EQ(back->GetItemCntByParentItemId(4 + 256), 4);
    EXPECT_EQ(Text(Line(*back, 4 + 256, 0).szTitle), u"Value");
    EXPECT_EQ(Text(Line(*back, 4 + 256, 3).szValue), u"passed");
    EXPECT_EQ(Line(*back, 4 + 256, 3).iItemId, 4 + 256 + 4 * 65536);
    Line(*back, 4 + 3 * 256, 0, -4);

    std::unique_ptr<CVDMReportInfoItemO2SMonitor> above(O2Item(&m_cfg, 0.91f, 0.9f));
    EXPECT_EQ(above->IsOK(), 0);
    EXPECT_EQ(Line(*above, 4, 0).iOK, 0);
    EXPECT_EQ(Line(*above, 4, 1).iOK, 1);
    EXPECT_EQ(Text(Line(*above, 4 + 256, 3).szValue), u"failed");
}

TEST_F(ItemsTest, CanTestsGroupByMid)
{
    std::unique_ptr<CVDMReportInfoItemSpecMonitor> item(CanItem(&m_cfg));
    EXPECT_EQ(item->IsOK(), 1);   // the CAN form never fails the report
    EXPECT_EQ(item->GetPackSize(0), 5 + 9 * 3);
    auto back = RoundTrip(*item, 0);
    ASSERT_EQ(back->GetItemCntByParentItemId(5), 2);
    tagDiagnoseModeItemValue_t mid1 = Line(*back, 5, 0);
    EXPECT_EQ(mid1.iItemId, 0x105);
    EXPECT_EQ(mid1.iOK, 1);
    EXPECT_EQ(Text(mid1.szTitle), u"MID$01(Oxygen sensor)");
    tagDiagnoseModeItemValue_t mid21 = Line(*back, 5, 1);
    EXPECT_EQ(mid21.iItemId, 0x2105);
    EXPECT_EQ(mid21.iOK, 0);
    EXPECT_EQ(back->GetItemCntByParentItemId(0x105), 2);
    EXPECT_EQ(back->GetItemCntByParentItemId(0x2105), 1);
    EXPECT_EQ(Line(*back, 0x105, 1).iItemId, 0x830105);
    EXPECT_EQ(back->GetItemCntByParentItemId(0x830105), 4);
    tagDiagnoseModeItemValue_t test = Line(*back, 0x830105, 0);
    EXPECT_EQ(test.iItemId, 0x01830105);
    EXPECT_EQ(Text(test.szTitle), u"Test value");
    EXPECT_EQ(back->GetItemCntByParentItemId(0x01830105), 0);
    Line(*back, 0x840105, 0, -4);
    Line(*back, 0x01830105, 0, -1);
}

TEST_F(ItemsTest, LegacyTestsAndUnknownForm)
{
    tagReportLegacyTest_t tests[2];
    std::memset(tests, 0, sizeof(tests));
    tests[0] = {0x11, 0x02, {}, 500, 500, 1};   // maximum equal to the value
    tests[1] = {0x12, 0x03, {}, 10, 20, 0};     // below its minimum
    CVDMReportInfoItemSpecMonitor item(&m_cfg);
    ASSERT_EQ(item.SetResults(1, 2, tests, nullptr), 0);
    EXPECT_EQ(item.IsOK(), 0);
    EXPECT_EQ(item.GetPackSize(1), 5 + 11 * 2);
    auto back = RoundTrip(item, 1);
    ASSERT_EQ(back->GetItemCntByParentItemId(5), 2);
    EXPECT_EQ(Line(*back, 5, 0).iOK, 1);
    EXPECT_EQ(Line(*back, 5, 1).iOK, 0);
    EXPECT_EQ(Text(Line(*back, 5, 0).szTitle), u"TID$02-CID$11");
    EXPECT_EQ(back->GetItemCntByParentItemId(5 + 256), 3);
    EXPECT_EQ(Text(Line(*back, 5 + 256, 1).szTitle), u"Maximum");
    EXPECT_EQ(Text(Line(*back, 5 + 2 * 256, 1).szTitle), u"Minimum");
    Line(*back, 5 + 256, 3, -4);
    Line(*back, 5 + 256 + 65536, 0, -1);

    uint8_t odd[] = {9};
    CVDMReportInfoItemSpecMonitor unknown(&m_cfg);
    EXPECT_EQ(unknown.UnpackFrom(odd, 1, 0), -1);
    EXPECT_EQ(unknown.GetPackSize(0), 1);
    EXPECT_EQ(unknown.GetItemCntByParentItemId(5), -1);
    Line(unknown, 5, 0, -1);
}

TEST_F(ItemsTest, VehicleInformationCalibrationIds)
{
    std::unique_ptr<CVDMReportInfoItemVI> one(VIItem(&m_cfg, 1));
    auto back = RoundTrip(*one, 0);
    ASSERT_EQ(back->GetItemCntByParentItemId(7), 3);
    tagDiagnoseModeItemValue_t vin = Line(*back, 7, 0);
    EXPECT_EQ(vin.iItemId, 7 + 2 * 256);
    EXPECT_EQ(Text(vin.szTitle), u"VIN");
    EXPECT_EQ(Text(vin.szValue), u"1HGCM82633A004352");
    tagDiagnoseModeItemValue_t cal = Line(*back, 7, 1);
    EXPECT_EQ(cal.iItemId, 7 + 4 * 256);
    EXPECT_EQ(Text(cal.szValue), u"CAL00");
    EXPECT_EQ(back->GetItemCntByParentItemId(7 + 4 * 256), 0);
    EXPECT_EQ(Line(*back, 7, 2).iItemId, 7 + 6 * 256);

    std::unique_ptr<CVDMReportInfoItemVI> three(VIItem(&m_cfg, 3, 2));
    back = RoundTrip(*three, 1);
    EXPECT_EQ(Text(Line(*back, 7, 1).szValue), u"");
    ASSERT_EQ(back->GetItemCntByParentItemId(7 + 4 * 256), 3);
    for (int i = 0; i < 3; ++i) {
        tagDiagnoseModeItemValue_t v = Line(*back, 7 + 4 * 256, i);
        EXPECT_EQ(v.iItemId, 7 + 4 * 256 + (i + 1) * 65536);
        EXPECT_EQ(Text(v.szTitle), u"CALID");
        EXPECT_EQ(Text(v.szValue), std::u16string(u"CAL0") + static_cast<char16_t>(u'0' + i));
    }
    EXPECT_EQ(back->GetItemCntByParentItemId(7 + 6 * 256), 2);
    EXPECT_EQ(Text(Line(*back, 7 + 6 * 256, 1).szTitle), u"CVN");
    Line(*back, 7 + 4 * 256, 3, -4);
    tagDiagnoseModeItemValue_t deep;
    std::memset(&deep, 0x5A, sizeof(deep));
    EXPECT_EQ(back->GetItemValueByParentItemId(7 + 4 * 256 + 65536, 0, &deep), 0);
    EXPECT_EQ(deep.iItemId, 0x5A5A5A5A);   // nothing filled

    CVDMReportInfoItemVI empty(&m_cfg);
    EXPECT_EQ(empty.GetPackSize(0), 17);
    auto none = RoundTrip(empty, 0);
    EXPECT_EQ(none->GetItemCntByParentItemId(7), 0);
}

TEST_F(ItemsTest, VehicleInformationCountsAreCutToTwenty)
{
    // From the vehicle: a count of 25 keeps 20 entries.
    std::unique_ptr<CVDMReportInfoItemVI> many(VIItem(&m_cfg, 25, 99));
    EXPECT_EQ(many->GetCalIdCount(), 20);
    EXPECT_EQ(many->GetCvnCount(), 20);
    // From a record: a stored count of 25 with 25 entries reads 20 of them;
    // a count whose entries reach past the record is refused.
    std::vector<uint8_t> rec(17 + 4 + 25 * 20, 0);
    rec[0] = 2;
    SysBufWriteU32(0, 17, &rec[1]);
    SysBufWriteU32(0, 17, &rec[5]);
    SysBufWriteU32(0, static_cast<uint32_t>(rec.size()), &rec[9]);
    SysBufWriteU32(0, static_cast<uint32_t>(rec.size()), &rec[13]);
    SysBufWriteU32(0, 25, &rec[17]);
    CVDMReportInfoItemVI read(&m_cfg);
    EXPECT_EQ(read.UnpackFrom(rec.data(), static_cast<int>(rec.size()), 0), 0);
    EXPECT_EQ(read.GetCalIdCount(), 20);
    EXPECT_EQ(read.UnpackFrom(rec.data(), 17 + 4 + 19 * 20, 0), -1);
    EXPECT_EQ(read.GetCalIdCount(), 0);
    SysBufWriteU32(0, 0xFFFFFFF0u, &rec[5]);
    EXPECT_EQ(read.UnpackFrom(rec.data(), static_cast<int>(rec.size()), 0), -1);
}

TEST_F(ItemsTest, SensorRecordLayout)
{
    std::unique_ptr<CVDMReportInfoItemSysStatus> item(SysStatusItem(&m_cfg));
    for (int flag : {0, 1}) {
        ASSERT_EQ(item->GetPackSize(flag), 611);
        std::vector<uint8_t> rec(611);
        ASSERT_EQ(item->PackTo(rec.data(), flag), 611);
        const uint32_t head[] = {611, 24, 56, 120, 158, 603};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(SysBufReadU32(&rec[4 * i], 0), head[i]) << i;
        }
        for (int at = 599; at < 603; ++at) {
            EXPECT_EQ(rec[at], 0) << at;
        }
        EXPECT_EQ(SysBufReadU16(&rec[597], 0), 0xBEEF);   // PID 0x4E ends the values
        EXPECT_EQ(SysBufReadI32(&rec[603], 0), 1234);
        EXPECT_EQ(SysBufReadI32(&rec[607], 0), 77);
        auto back = RoundTrip(*item, flag);
        EXPECT_EQ(std::memcmp(&back->GetRecord(), &item->GetRecord(), sizeof(tagVDMSensorRecord_t)), 0);
        EXPECT_EQ(back->GetRecord().stValues.stPid34_3B[5].dCurrent, -1.25);
    }
    // Blocks beyond the record are refused.
    std::vector<uint8_t> rec(611);
    item->PackTo(rec.data(), 0);
    SysBufWriteU32(0, 400, &rec[16]);
    CVDMReportInfoItemSysStatus bad(&m_cfg);
    EXPECT_EQ(bad.UnpackFrom(rec.data(), 611, 0), -1);
    EXPECT_EQ(bad.UnpackFrom(rec.data(), 23, 0), -1);
}

TEST_F(ItemsTest, SensorLines)
{
    std::unique_ptr<CVDMReportInfoItemSysStatus> item(SysStatusItem(&m_cfg));
    // Position (every other id), PID 0x01, PID 0x0C, counter 2.
    tagVDMSensorRecord_t rec = item->GetRecord();
    CVDMReportInfoItemSensor::SetSubItemBit(rec.ucBitmap, CVDMReportInfoItemSensor::SubItemNoOfItemId(3));
    item->SetRecord(rec);
    ASSERT_EQ(item->GetItemCntByParentItemId(1), 4);
    EXPECT_EQ(Line(*item, 1, 0).iItemId, 0x101);
    EXPECT_EQ(Line(*item, 1, 1).iItemId, 0x501);
    EXPECT_EQ(Line(*item, 1, 2).iItemId, 0x1001);
    tagDiagnoseModeItemValue_t rpm = Line(*item, 1, 2);
    EXPECT_EQ(Text(rpm.szTitle), u"Engine speed");
    EXPECT_EQ(Text(rpm.szValue), u"2750rpm");
    tagDiagnoseModeItemValue_t counter = Line(*item, 1, 3);
    EXPECT_EQ(counter.iItemId, 81 * 256 + 1);
    EXPECT_EQ(Text(counter.szValue), u"1234km");
    Line(*item, 1, 4, -4);

    ASSERT_EQ(item->GetItemCntByParentItemId(0x501), 13);
    EXPECT_EQ(Text(Line(*item, 0x501, 0).szValue), u"3pcs");
    EXPECT_EQ(Text(Line(*item, 0x501, 1).szValue), u"MIL on");
    tagDiagnoseModeItemValue_t misfire = Line(*item, 0x501, 2);
    EXPECT_EQ(misfire.iItemId, 0x501 + 3 * 65536);
    EXPECT_EQ(Text(misfire.szTitle), u"Misfire");
    EXPECT_EQ(Text(misfire.szValue), u"supported  finished");
    // A monitor the car lacks reads only that it is unsupported.
    EXPECT_EQ(Text(Line(*item, 0x501, 5).szValue), u"unsupported");
    // An index beyond the lines gives only its id.
    tagDiagnoseModeItemValue_t past = Line(*item, 0x501, 20);
    EXPECT_EQ(past.iItemId, 0x501 + 21 * 65536);
    EXPECT_EQ(past.szTitle[0], 0);

    // Stored codes and the lamp on: the status, its monitor line and those
    // two lines are at fault; the readings beside them are not.
    EXPECT_EQ(item->IsOK(), 0);
    EXPECT_EQ(Line(*item, 1, 1).iOK, 0);
    EXPECT_EQ(Line(*item, 1, 0).iOK, 1);
    EXPECT_EQ(rpm.iOK, 1);
    EXPECT_EQ(Line(*item, 0x501, 0).iOK, 0);
    EXPECT_EQ(Line(*item, 0x501, 1).iOK, 0);
    EXPECT_EQ(misfire.iOK, 1);
    struct Status {
        uint8_t a;
        bool shown;
        int ok;
    } statuses[] = {{0x00, true, 1}, {0x01, true, 0}, {0x80, true, 0}, {0x83, false, 1}};
    for (const Status& c : statuses) {
        tagVDMSensorRecord_t r = rec;
        r.stValues.ucPid01[0] = c.a;
        if (!c.shown) std::memset(r.ucBitmap, 0, sizeof(r.ucBitmap));
        CVDMReportInfoItemSysStatus rated(&m_cfg);
        rated.SetRecord(r);
        EXPECT_EQ(rated.IsOK(), c.ok) << int(c.a) << " shown " << c.shown;
        // A kept report reads its status the same way.
        EXPECT_EQ(RoundTrip(rated, 0)->IsOK(), c.ok);
    }

    struct Case {
        int32_t fix;
        int lines;
    } cases[] = {{0, 0}, {1, 3}, {2, 7}};
    for (const Case& c : cases) {
        std::memcpy(rec.ucPos + 32, &c.fix, 4);
        item->SetRecord(rec);
        EXPECT_EQ(item->GetItemCntByParentItemId(0x101), c.lines);
        EXPECT_EQ(Text(Line(*item, 1, 0).szValue), c.fix == 0 ? u"no position" : u"");
    }
    EXPECT_EQ(Text(Line(*item, 0x101, 0).szValue), u"satellite fix");

    // PID 0x1D supported: the per-sensor O2 subtitles use the L2 key.
    CVDMReportInfoItemSensor::SetSubItemBit(rec.ucBitmap, CVDMReportInfoItemSensor::SubItemNoOfItemId(1044));
    item->SetRecord(rec);
    auto titleOf1044 = [&]() {
        int n = item->GetItemCntByParentItemId(1);
        for (int i = 0; i < n; ++i) {
            tagDiagnoseModeItemValue_t v = Line(*item, 1, i);
            if (v.iItemId == (1044 - 1020) * 256 + 1) return Text(v.szTitle);
        }
        return std::u16string(u"?");
    };
    EXPECT_EQ(titleOf1044(), u"O2 B1S1 (L1)");
    SetPidSupportInSample(&rec.stValues, 0x1D);
    item->SetRecord(rec);
    EXPECT_EQ(titleOf1044(), u"O2 B1S1 (L2)");
}

// A readiness monitor the car has and has not completed is no fault, but the
// car is not ready for an inspection: its line, the monitor status and the
// system status are pending, the report still passes. A monitor the car does
// not have (or that does not run this drive cycle) owes nothing, whatever its
// not-complete bit says.
TEST_F(ItemsTest, MonitorsNotCompleteArePendingNotFaults)
{
    tagVDMSensorRecord_t rec;
    std::memset(&rec, 0, sizeof(rec));
    CVDMReportInfoItemSensor::SetSubItemBit(rec.ucBitmap, 5);   // PID 0x01
    CVDMReportInfoItemSensor::SetSubItemBit(rec.ucBitmap, 67);  // PID 0x41
    rec.stValues.ucSupport01_20[0] = 0x80;                       // PID 0x01
    rec.stValues.ucSupport41_60[0] = 0x80;                       // PID 0x41
    // After a clear: catalyst, evap and O2 sensor (C 65) not complete (D 25).
    const uint8_t afterClear[4] = {0x00, 0x07, 0x65, 0x25};
    std::memcpy(rec.stValues.ucPid01, afterClear, 4);
    // This drive cycle: misfire enabled, not complete (B 11); catalyst
    // enabled and complete, evap disabled with its bit set (C 01, D 04).
    const uint8_t cycle[4] = {0x00, 0x11, 0x01, 0x04};
    std::memcpy(rec.stValues.ucPid41, cycle, 4);
    CVDMReportInfoItemSysStatus item(&m_cfg);
    item.SetRecord(rec);

    EXPECT_EQ(item.IsOK(), 1);
    EXPECT_EQ(item.GetLineState(), kDiagLinePending);
    EXPECT_EQ(Line(item, 1, 0).iOK, kDiagLinePending);  // PID 0x01
    EXPECT_EQ(Line(item, 1, 1).iOK, kDiagLinePending);  // PID 0x41
    // Codes, lamp, misfire, fuel system, components, catalyst, heated
    // catalyst, evap, secondary air, A/C, O2 sensor, heater, EGR.
    const int32_t status[13] = {1, 1, 1, 1, 1, 2, 1, 2, 1, 1, 2, 1, 1};
    for (int j = 0; j < 13; ++j) EXPECT_EQ(Line(item, 0x501, j).iOK, status[j]) << "monitor status line " << j;
    EXPECT_EQ(Text(Line(item, 0x501, 5).szValue), u"supported  not finished");
    const int32_t thisCycle[11] = {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int j = 0; j < 11; ++j) EXPECT_EQ(Line(item, 0x4301, j).iOK, thisCycle[j]) << "drive cycle line " << j;
    EXPECT_EQ(Text(Line(item, 0x4301, 5).szValue), u"disabled this drive cycle");
    // A kept report reads the same.
    EXPECT_EQ(RoundTrip(item, 1)->GetLineState(), kDiagLinePending);

    // In the report: the item's line is pending, the report passes.
    CVDMReportInfo report;
    auto* held = new CVDMReportInfoItemSysStatus(&m_cfg);
    held->SetRecord(rec);
    ASSERT_EQ(report.AddItem(held), 0);
    tagDiagnoseModeItemValue_t top;
    ASSERT_EQ(report.GetItemValueByParentItemId(0, 0, &top), 0);
    EXPECT_EQ(top.iOK, kDiagLinePending);
    EXPECT_EQ(report.IsOK(), 1);

    struct Case {
        uint8_t status[4];
        bool shown;
        int32_t state;
    } cases[] = {
        {{0x00, 0x07, 0x65, 0x00}, true, kDiagLinePassed},   // every monitor complete
        {{0x00, 0x07, 0x64, 0x9B}, true, kDiagLinePassed},   // D bits only of monitors it lacks
        {{0x00, 0x25, 0x00, 0x00}, true, kDiagLinePassed},   // B: fuel system not complete, not had
        {{0x00, 0x17, 0x00, 0x00}, true, kDiagLinePending},  // B: misfire not complete
        {{0x01, 0x07, 0x65, 0x25}, true, kDiagLineFault},    // a code stored: a fault, not pending
        {{0x00, 0x07, 0x65, 0x25}, false, kDiagLinePassed},  // the status not shown
    };
    for (const Case& c : cases) {
        tagVDMSensorRecord_t r = rec;
        std::memcpy(r.stValues.ucPid01, c.status, 4);
        std::memset(r.stValues.ucPid41, 0, 4);
        if (!c.shown) std::memset(r.ucBitmap, 0, sizeof(r.ucBitmap));
        CVDMReportInfoItemSysStatus rated(&m_cfg);
        rated.SetRecord(r);
        EXPECT_EQ(rated.GetLineState(), c.state) << std::hex << int(c.status[0]) << " " << int(c.status[1]) << " "
                                                 << int(c.status[2]) << " " << int(c.status[3]);
    }
}

TEST_F(ItemsTest, O2PresenceAndFreezeFrame)
{
    tagVDMSensorRecord_t rec;
    std::memset(&rec, 0, sizeof(rec));
    CVDMReportInfoItemSensor::SetSubItemBit(rec.ucBitmap, 4);
    CVDMReportInfoItemSensor::SetSubItemBit(rec.ucBitmap, CVDMReportInfoItemSensor::SubItemNoOfItemId(1043));
    SetPidSupportInSample(&rec.stValues, 0x13);
    rec.stValues.ucPid13 = 0x01;
    CVDMReportInfoItemFF ff(&m_cfg);
    ff.SetRecord(rec);
    ASSERT_EQ(ff.GetItemCntByParentItemId(2), 1);   // number 4 is never listed
    EXPECT_EQ(ff.GetSubItemNoByIdx(0), 23);
    EXPECT_EQ(Line(ff, 2, 0).iItemId, 23 * 256 + 2);
    ASSERT_EQ(ff.GetItemCntByParentItemId(23 * 256 + 2), 8);
    tagDiagnoseModeItemValue_t s1 = Line(ff, 23 * 256 + 2, 0);
    EXPECT_EQ(Text(s1.szTitle), u"Bank 1 Sensor 1");
    EXPECT_EQ(Text(s1.szValue), u"present");
    for (int j = 1; j < 8; ++j) {
        EXPECT_EQ(Text(Line(ff, 23 * 256 + 2, j).szValue), u"absent") << j;
    }
    CVDMReportInfoItemSysStatus sys(&m_cfg);
    sys.SetRecord(rec);
    ASSERT_EQ(sys.GetItemCntByParentItemId(1), 2);
    EXPECT_EQ(sys.GetItemCntByParentItemId(4 * 256 + 1), 76);
    EXPECT_EQ(Text(Line(sys, 4 * 256 + 1, 18).szValue), u"supported");   // number 23, PID 0x13
    EXPECT_EQ(Text(Line(sys, 4 * 256 + 1, 0).szValue), u"unsupported");
    EXPECT_EQ(ff.IsOK(), 1);
    Line(ff, 2 + 23 * 256 + 65536, 0, -4);
    Line(ff, 1, 0, -4);
}

} // namespace

namespace {

// The items of every kind as the check makes them when the car's values did
// not come: a sensor table whose shown PID carries the no-answer mark, or an
// item of a read that failed, which the check marks itself.
struct NotAnsweredRow {
    const char* name;
    std::function<CVDMReportInfoItem*(CConfigCtrl*)> make;
};

CVDMReportInfoItem* Marked(CVDMReportInfoItem* item)
{
    item->SetNoAnswer();
    return item;
}

CVDMReportInfoItem* SensorWithout(CVDMReportInfoItemSensor* item, int pid)
{
    tagVDMSensorRecord_t rec;
    std::memset(&rec, 0, sizeof(rec));
    SetPidSupportBit(rec.stValues.ucSupport01_20, 0x0C);
    SetPidSupportBit(rec.stValues.ucSupport01_20, pid);
    rec.stValues.usPid0C = 3000;
    VSDASetNoAnswer(rec.stValues, pid);
    for (int no = 5; no <= 80; ++no) {
        const int p = CVDMReportInfoItemSensor::PidOfSubItemNo(no);
        if (p == 0x0C || p == pid) CVDMReportInfoItemSensor::SetSubItemBit(rec.ucBitmap, no);
    }
    item->SetRecord(rec);
    return item;
}

const NotAnsweredRow kNotAnswered[] = {
    {"monitor status (PID 01)", [](CConfigCtrl* c) { return SensorWithout(new CVDMReportInfoItemSysStatus(c), 0x01); }},
    {"sensor value (PID 0D)", [](CConfigCtrl* c) { return SensorWithout(new CVDMReportInfoItemSysStatus(c), 0x0D); }},
    {"freeze frame PID", [](CConfigCtrl* c) { return SensorWithout(new CVDMReportInfoItemFF(c), 0x05); }},
    {"freeze frame read failed", [](CConfigCtrl* c) { return Marked(new CVDMReportInfoItemFF(c)); }},
    {"stored codes", [](CConfigCtrl* c) { return Marked(new CVDMReportInfoItemTC(c)); }},
    {"pending codes", [](CConfigCtrl* c) { return Marked(new CVDMReportInfoItemUTC(c)); }},
    {"O2 monitors", [](CConfigCtrl* c) { return Marked(new CVDMReportInfoItemO2SMonitor(c)); }},
    {"on-board tests", [](CConfigCtrl* c) {
         auto* item = new CVDMReportInfoItemSpecMonitor(c);
         item->SetResults(CVDMReportInfoItemSpecMonitor::kFormCan, 0, nullptr, nullptr);
         return Marked(item);
     }},
    {"vehicle information", [](CConfigCtrl* c) { return Marked(new CVDMReportInfoItemVI(c)); }},
};

} // namespace

// An item whose values did not come is neither passed nor failed: its line
// says "not answered" in the report, in the stored file and in the uploaded
// buffer, and the report beside a passed item has no fault. Codes not read
// are no "none stored" lines.
TEST_F(ItemsTest, AnItemWhoseValuesDidNotComeIsNotAnswered)
{
    for (const NotAnsweredRow& row : kNotAnswered) {
        SCOPED_TRACE(row.name);
        CVDMReportInfo report;
        CVDMReportInfoItem* item = row.make(&m_cfg);
        const uint32_t kind = item->GetKind();
        // A passed item of another kind first: no codes stored.
        CVDMReportInfoItemTC* passed = kind == 3 ? new CVDMReportInfoItemUTC(&m_cfg) : CodesItem(&m_cfg, {});
        passed->SetCodesByValue(0, nullptr);
        ASSERT_EQ(report.AddItem(passed), 0);
        ASSERT_EQ(report.AddItem(item), 0);
        ForEachForm(report, [&](const CVDMReportInfo* shown) {
            tagDiagnoseModeItemValue_t line;
            ASSERT_EQ(shown->GetItemValueByParentItemId(0, 0, &line), 0);
            EXPECT_EQ(line.iOK, kDiagLinePassed);
            ASSERT_EQ(shown->GetItemValueByParentItemId(0, 1, &line), 0);
            EXPECT_EQ(line.iItemId, static_cast<int32_t>(kind));
            EXPECT_EQ(line.iOK, kDiagLineNoAnswer);
            EXPECT_EQ(shown->IsOK(), 1);
            if (kind == 3 || kind == 6) {
                EXPECT_EQ(shown->GetItemCntByParentItemId(kind), 0);
            }
        });
    }
}

// A system status with a stored code (PID 01: one code, lamp off) beside a
// vehicle speed the car did not answer: the code is a fault the car sent,
// and a fault outranks what is missing. The item, and the report in both
// stored forms, read failed; only the speed's own line is not answered.
TEST_F(ItemsTest, AStoredCodeBesideAValueNotAnsweredIsAFault)
{
    tagVDMSensorRecord_t rec;
    std::memset(&rec, 0, sizeof(rec));
    SetPidSupportBit(rec.stValues.ucSupport01_20, 0x01);
    SetPidSupportBit(rec.stValues.ucSupport01_20, 0x0D);
    const uint8_t oneCode[4] = {0x01, 0x07, 0x65, 0x00};
    std::memcpy(rec.stValues.ucPid01, oneCode, 4);
    VSDASetNoAnswer(rec.stValues, 0x0D);
    CVDMReportInfoItemSensor::SetSubItemBit(rec.ucBitmap, 5);  // PID 0x01
    CVDMReportInfoItemSensor::SetSubItemBit(rec.ucBitmap, 17); // PID 0x0D
    CVDMReportInfo report;
    auto* item = new CVDMReportInfoItemSysStatus(&m_cfg);
    item->SetRecord(rec);
    EXPECT_EQ(item->IsOK(), 0);
    EXPECT_EQ(item->GetLineState(), kDiagLineFault);
    EXPECT_EQ(Line(*item, 1, 0).iOK, kDiagLineFault);    // the monitor status
    EXPECT_EQ(Line(*item, 1, 1).iOK, kDiagLineNoAnswer); // the speed
    ASSERT_EQ(report.AddItem(item), 0);
    ForEachForm(report, [&](const CVDMReportInfo* shown) {
        tagDiagnoseModeItemValue_t top;
        ASSERT_EQ(shown->GetItemValueByParentItemId(0, 0, &top), 0);
        EXPECT_EQ(top.iOK, kDiagLineFault);
        EXPECT_EQ(shown->IsOK(), 0);
    });
}

// A report stored before the not-answered state reads as it did: its index
// holds the OK flag only, so codes that came empty still read "none stored".
TEST_F(ItemsTest, AReportStoredBeforeTheNotAnsweredStateReadsAsBefore)
{
    CVDMReportInfo report;
    ASSERT_EQ(report.AddItem(CodesItem(&m_cfg, {})), 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(report.GetSize(CVDMReportInfo::kForm_Buffer)));
    report.Write(bytes.data(), CVDMReportInfo::kForm_Buffer);
    CVDMReportInfo old;
    ASSERT_EQ(old.Read(bytes.data(), static_cast<int>(bytes.size()), CVDMReportInfo::kForm_Buffer, &m_cfg), 0);
    tagDiagnoseModeItemValue_t line;
    ASSERT_EQ(old.GetItemValueByParentItemId(0, 0, &line), 0);
    EXPECT_EQ(line.iOK, kDiagLinePassed);
    EXPECT_EQ(old.GetItemCntByParentItemId(3), 4);
}

namespace {

// A sensor item's record as the check makes it: the values chosen in the
// bitmap, the PIDs the car lists in the support words. PID 02 (the freeze
// frame's code) is chosen and not listed wherever a row names it.
struct NotOfferedItemRow {
    const char* name;
    bool freezeFrame;
    std::vector<int> listed;      // PIDs the car lists, with their answers
    std::vector<int> chosen;      // PIDs shown, in sub-item order
    int unanswered;               // a listed PID left without an answer, or 0
    bool storedCode;              // PID 01 reports one stored code
    std::vector<int32_t> lines;   // the first-level lines' states
    int32_t item;                 // the item's own state
    int32_t ok;                   // the report's result
};

const NotOfferedItemRow kNotOfferedItems[] = {
    {"beside a value read", false, {0x0C}, {0x02, 0x0C}, 0, false,
     {kDiagLineNotOffered, kDiagLinePassed}, kDiagLinePassed, 1},
    {"alone", false, {}, {0x02}, 0, false, {kDiagLineNotOffered}, kDiagLineNotOffered, 1},
    {"beside a value not answered", false, {0x0D}, {0x02, 0x0D}, 0x0D, false,
     {kDiagLineNotOffered, kDiagLineNoAnswer}, kDiagLineNoAnswer, 1},
    {"beside a stored code", false, {0x01}, {0x01, 0x02}, 0, true,
     {kDiagLineFault, kDiagLineNotOffered}, kDiagLineFault, 0},
    {"in a freeze frame, alone", true, {}, {0x02}, 0, false, {kDiagLineNotOffered}, kDiagLineNotOffered, 1},
};

} // namespace

// A value the car does not offer is neither passed nor failed nor "not
// answered": its line says not offered in the report, its stored file and
// its uploaded buffer, and makes the item not offered only when it shows
// nothing else. What the car did say outranks it.
TEST_F(ItemsTest, AValueTheCarDoesNotOfferIsNotOfferedInEveryForm)
{
    for (const NotOfferedItemRow& row : kNotOfferedItems) {
        SCOPED_TRACE(row.name);
        tagVDMSensorRecord_t rec;
        std::memset(&rec, 0, sizeof(rec));
        for (int pid : row.listed) SetPidSupportBit(rec.stValues.ucSupport01_20, pid);
        rec.stValues.usPid0C = 3000;
        if (row.storedCode) {
            const uint8_t oneCode[4] = {0x01, 0x07, 0x65, 0x00};
            std::memcpy(rec.stValues.ucPid01, oneCode, 4);
        }
        if (row.unanswered != 0) VSDASetNoAnswer(rec.stValues, row.unanswered);
        for (int no = 5; no <= 80; ++no) {
            const int pid = CVDMReportInfoItemSensor::PidOfSubItemNo(no);
            for (int c : row.chosen)
                if (pid == c) CVDMReportInfoItemSensor::SetSubItemBit(rec.ucBitmap, no);
        }
        CVDMReportInfoItemSensor* item = row.freezeFrame ? static_cast<CVDMReportInfoItemSensor*>(new CVDMReportInfoItemFF(&m_cfg))
                                                         : new CVDMReportInfoItemSysStatus(&m_cfg);
        item->SetRecord(rec);
        const uint32_t kind = item->GetKind();
        CVDMReportInfo report;
        ASSERT_EQ(report.AddItem(item), 0);
        ForEachForm(report, [&](const CVDMReportInfo* shown) {
            tagDiagnoseModeItemValue_t line;
            ASSERT_EQ(shown->GetItemValueByParentItemId(0, 0, &line), 0);
            EXPECT_EQ(line.iOK, row.item);
            EXPECT_EQ(shown->IsOK(), row.ok);
            ASSERT_EQ(shown->GetItemCntByParentItemId(kind), static_cast<int>(row.lines.size()));
            for (size_t i = 0; i < row.lines.size(); ++i) {
                ASSERT_EQ(shown->GetItemValueByParentItemId(kind, static_cast<int>(i), &line), 0);
                EXPECT_EQ(line.iOK, row.lines[i]) << i;
                if (row.lines[i] == kDiagLineNotOffered) {
                    // No value of it to open: it was never asked for.
                    EXPECT_EQ(shown->GetItemCntByParentItemId(static_cast<uint32_t>(line.iItemId)), 0);
                }
            }
        });
    }
}
