/*
 * Gives the mode report tests a vehicle and a unit on disk, and ready-made items to put into
 * reports. SetUp writes the strings, reloads the configuration and starts the unit; NewReport then
 * makes reports over the shared tool box. The builder functions take the fixture's configuration
 * and return new items, which a test hands to AddItem between BeginFill and FinishAndSave. Packed
 * and ReportPath give the two views that tests compare, the buffer form and the file's location.
 */
#pragma once
// A vehicle tool box over a temporary core folder whose string file carries
// the mode report texts, a mode unit to make reports of, and builders of one
// report item of each kind.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DiagnosisTestKit.h"
#include "core/diagnosis/CDiagnoseModeUnit.h"
#include "core/diagnosis/CVDMReportInfoItemFF.h"
#include "core/diagnosis/CVDMReportInfoItemO2SMonitor.h"
#include "core/diagnosis/CVDMReportInfoItemSpecMonitor.h"
#include "core/diagnosis/CVDMReportInfoItemSysStatus.h"
#include "core/diagnosis/CVDMReportInfoItemTC.h"
#include "core/diagnosis/CVDMReportInfoItemUTC.h"
#include "core/diagnosis/CVDMReportInfoItemVI.h"
#include "core/diagnosis/CVehicleDiagnoseModeReport.h"
#include "core/link/CVehicleToolBox.h"

namespace ReportTest {

// Keys end in the number of what they name: Item1_SubTitle_1025 and Item1_SubTitle_1036 belong to
// the item ids that SysStatusItem switches on, and Title_1 is the title the round trip test reads
// from item 1. Being const at namespace scope, the array is local to each source that includes the
// header.
const char16_t kReportStrings[] =
    u"[UnitRel]\r\n"
    u"RPM=rpm\r\n"
    u"Speed_kmH=km/h\r\n"
    u"Distance_Km=km\r\n"
    u"Distance_m=m\r\n"
    u"Angle=deg\r\n"
    u"Count=pcs\r\n"
    u"Voltage_V=V\r\n"
    u"[ValueRel]\r\n"
    u"Pos_0=no position\r\n"
    u"Pos_1=network fix\r\n"
    u"Pos_2=satellite fix\r\n"
    u"Mil_0=MIL off\r\n"
    u"Mil_1=MIL on\r\n"
    u"Support_0=unsupported\r\n"
    u"Support_1=supported\r\n"
    u"Finish_0=not finished\r\n"
    u"Finish_1=finished\r\n"
    u"Enable_0=disabled this drive cycle\r\n"
    u"Enable_1=enabled\r\n"
    u"Exist_0=absent\r\n"
    u"Exist_1=present\r\n"
    u"TestRet_0=failed\r\n"
    u"TestRet_1=passed\r\n"
    u"[DiagnoseModeRel]\r\n"
    u"Title_1=System status\r\n"
    u"Title_3=Trouble codes\r\n"
    u"Title_TC_0=Powertrain\r\n"
    u"Title_TC_1=Body\r\n"
    u"Title_TC_2=Chassis\r\n"
    u"Title_TC_3=Network\r\n"
    u"TC_RET_OK=no fault\r\n"
    u"TC_KIND_TITLE_0=powertrain system\r\n"
    u"TC_KIND_TITLE_1=body system\r\n"
    u"TC_KIND_TITLE_2=chassis system\r\n"
    u"TC_KIND_TITLE_3=network system\r\n"
    u"SubTitle_TC_Desc=Description\r\n"
    u"SubTitle_TC_Phenomena=Phenomena\r\n"
    u"SubTitle_TC_Reason=Reasons\r\n"
    u"SubTitle_TC_Resol=Resolution\r\n"
    u"TC_No_Find_Text=no text\r\n"
    u"Title_TID=TID\r\n"
    u"Title_CID=CID\r\n"
    u"Title_MID=MID\r\n"
    u"MIDTitle_1=Oxygen sensor\r\n"
    u"Title_Test_Value=Test value\r\n"
    u"Title_Cur_Value=Value\r\n"
    u"Title_Min_Value=Minimum\r\n"
    u"Title_Max_Value=Maximum\r\n"
    u"Title_Ret_Value=Result\r\n"
    u"Item7_Vin=VIN\r\n"
    u"Item7_CALID=Calibration id\r\n"
    u"Item7_CVN=Verification number\r\n"
    u"L1_B1S1=Bank 1 Sensor 1\r\n"
    u"L1_B1S2=Bank 1 Sensor 2\r\n"
    u"Item1_SubTitle_1=Position\r\n"
    u"Item1_SubTitle_1025=Monitor status\r\n"
    u"Item1_SubTitle_1036=Engine speed\r\n"
    u"Item1_SubTitle_1043=O2 sensors\r\n"
    u"Item1_SubTitle_L1_1044=O2 B1S1 (L1)\r\n"
    u"Item1_SubTitle_L2_1044=O2 B1S1 (L2)\r\n"
    u"Item1_LeafTitle_MonitorStat_0=Stored codes\r\n"
    u"Item1_LeafTitle_MonitorStat_1=MIL\r\n"
    u"Item1_LeafTitle_MonitorStat_2=Misfire\r\n"
    u"[DiagnoseTraceRel]\r\n"
    u"Title_1051=Engine speed\r\n"
    u"Title_L1_1058=O2 B1S1 voltage (L1)\r\n"
    u"Title_L2_1058=O2 B1S1 voltage (L2)\r\n";

// A started vehicle's tool box over the fixture's core, and a mode unit.
class ReportFixture : public DiagTest::DiagFixture {
protected:
    void SetUp() override
    {
        DiagFixture::SetUp();
        // The strings must be on disk before the configuration is closed and initialised again
        // below, or the reports would be built with the earlier texts.
        DashTest::WriteUtf16Ini(m_root + "cfg/strings.ini", kReportStrings);
        m_cfg.Uninit();
        ASSERT_EQ(m_cfg.Init(&m_tb), 0);
        m_vtb.SetCoreTools(&m_tb);
        // The vehicle gets a new uuid for each test, set before the unit is made.
        _taguuid_t vehicle;
        SysUuidGenerate(&vehicle);
        m_vtb.SetUuid(&vehicle);
        m_unit = new Obd2Core::CDiagnoseModeUnit(m_kindFolder.c_str(), &m_cfg);
        ASSERT_EQ(m_unit->InitUnit(), 0);
        m_unit->UseUnit();
    }
    void TearDown() override
    {
        // The unit was made with a pointer to the base fixture's configuration, so it goes before
        // the base fixture is torn down.
        m_unit->Release();
        DiagFixture::TearDown();
    }

    // The caller owns the result and gives it back with Release. Without a list, a title change on
    // a finished report stays in memory.
    Obd2Core::CVehicleDiagnoseModeReport* NewReport(Obd2Core::CVDUnitReportMgrInfo* list = nullptr)
    {
        return new Obd2Core::CVehicleDiagnoseModeReport(&m_vtb, list);
    }
    // Builds the path from the two ids the report holds, so the report must have been created or
    // opened first. It does not look at the disk; a reopened report gives the same path as the one
    // that wrote the file.
    std::string ReportPath(Obd2Core::IVehicleDiagnoseReport* report)
    {
        _taguuid_t unit, id;
        report->GetUnitUuid(&unit);
        report->GetReportUuid(&id);
        return std::string(m_vtb.GetVehicleDir()) + "diag/m_reports/" + DashTest::UuidText(unit) + "/" +
               DashTest::UuidText(id) + ".db";
    }
    static std::vector<uint8_t> Packed(Obd2Core::IVehicleDiagnoseReport* report)
    {
        int size = report->CalcPackSize();
        std::vector<uint8_t> buf(static_cast<size_t>(size));
        // The check is non-fatal because gtest's ASSERT macros need a void function; after a
        // failed Pack the caller still receives a buffer of the full size.
        EXPECT_EQ(report->Pack(buf.data(), &size), 0);
        return buf;
    }

    Obd2Core::CVehicleToolBox m_vtb;
    Obd2Core::CDiagnoseModeUnit* m_unit = nullptr;
};

// Reads up to the first zero, so the text must be terminated.
inline std::u16string Text(const char16_t* s) { return std::u16string(s); }

// Items of each kind with content.
inline Obd2Core::CVDMReportInfoItemSysStatus* SysStatusItem(Obd2Core::CConfigCtrl* cfg)
{
    using namespace Obd2Core;
    tagVDMSensorRecord_t rec;
    std::memset(&rec, 0, sizeof(rec));
    CVDMReportInfoItemSensor::SetSubItemBit(rec.ucBitmap, CVDMReportInfoItemSensor::SubItemNoOfItemId(1025));
    CVDMReportInfoItemSensor::SetSubItemBit(rec.ucBitmap, CVDMReportInfoItemSensor::SubItemNoOfItemId(1036));
    // This bit is given directly as a sub-item number, whereas the two above are translated from
    // item ids.
    CVDMReportInfoItemSensor::SetSubItemBit(rec.ucBitmap, 81);
    // In the support bytes the highest bit is the lowest PID. Byte 0 covers 0x01 to 0x08, so 0x80
    // is 0x01 and 0x10 is 0x04; byte 1 starts at 0x09, so its 0x10 is 0x0C.
    rec.stValues.ucSupport01_20[0] = 0x80 | 0x10;  // PIDs 0x01 and 0x04
    rec.stValues.ucSupport01_20[1] = 0x10;         // PID 0x0C
    rec.stValues.ucPid01[0] = 0x83;
    rec.stValues.ucPid01[1] = 0x07;
    rec.stValues.usPid0C = 2750;
    // Index 5 counts from PID 0x34, so this is PID 0x39.
    rec.stValues.stPid34_3B[5].dCurrent = -1.25;
    rec.stValues.stPid34_3B[5].fRatio = 0.98f;
    rec.stValues.usPid4E = 0xBEEF;
    rec.iCounter2 = 1234;
    rec.iCounter1 = 77;
    int32_t fix = 2;
    // Copied bytewise because the target is a byte array, with no promise of alignment for an
    // int32.
    std::memcpy(rec.ucPos + 32, &fix, 4);
    auto* item = new CVDMReportInfoItemSysStatus(cfg);
    item->SetRecord(rec);
    return item;
}

inline Obd2Core::CVDMReportInfoItemTC* CodesItem(Obd2Core::CConfigCtrl* cfg, std::vector<uint16_t> codes,
                                                 bool pending = false)
{
    using namespace Obd2Core;
    // Both kinds come back through the stored-code type, so callers treat them alike. An empty
    // code list is valid and makes an item with a count of 0.
    CVDMReportInfoItemTC* item = pending ? new CVDMReportInfoItemUTC(cfg) : new CVDMReportInfoItemTC(cfg);
    item->SetCodesByValue(static_cast<int>(codes.size()), codes.data());
    return item;
}

inline Obd2Core::CVDMReportInfoItemO2SMonitor* O2Item(Obd2Core::CConfigCtrl* cfg, float value, float max)
{
    const int32_t counts[] = {2};
    const uint8_t tids[] = {0x01, 0x05};
    // Three floats per test, with the upper limit second and the measured value third. Only the
    // first test is steered by the arguments; the second always has 0.5 against a limit of 1.0.
    const float triples[] = {0.0f, max, value, 0.0f, 1.0f, 0.5f};
    auto* item = new Obd2Core::CVDMReportInfoItemO2SMonitor(cfg);
    item->SetResults(1, 0x01, 1, counts, tids, triples);
    return item;
}

inline Obd2Core::CVDMReportInfoItemSpecMonitor* CanItem(Obd2Core::CConfigCtrl* cfg)
{
    Obd2Core::tagReportCanTest_t tests[3];
    std::memset(tests, 0, sizeof(tests));
    // The first and last records share the leading byte 0x01 with a 0x21 record between them, so
    // records that belong together are not neighbours.
    tests[0] = {0x01, 0x81, 0x0A, 0, 100, 0, 200};
    tests[1] = {0x21, 0x82, 0x0A, 0, 300, 0, 200};  // out of range
    tests[2] = {0x01, 0x83, 0x0A, 0, 50, 0, 100};
    auto* item = new Obd2Core::CVDMReportInfoItemSpecMonitor(cfg);
    item->SetResults(Obd2Core::CVDMReportInfoItemSpecMonitor::kFormCan, 3, nullptr, tests);
    return item;
}

inline Obd2Core::CVDMReportInfoItemVI* VIItem(Obd2Core::CConfigCtrl* cfg, int calIds, int cvns = 1)
{
    char vin[20] = "1HGCM82633A004352";
    // The block is a 32-bit count followed by 20 slots of 20 bytes, 404 of the 408 bytes. All
    // slots are filled whatever the count says, so reading past the count would show as extra
    // texts.
    uint8_t cal[408] = {};
    int32_t n = calIds;
    std::memcpy(cal, &n, 4);
    for (int i = 0; i < 20; ++i) {
        std::snprintf(reinterpret_cast<char*>(cal + 4 + 20 * i), 20, "CAL%02d", i);
    }
    // Same layout with slots of 10 bytes: 4 + 200 = 204 bytes used. A text such as CV00000A takes
    // 8 characters and its zero, which fits.
    uint8_t cvn[208] = {};
    n = cvns;
    std::memcpy(cvn, &n, 4);
    for (int i = 0; i < 20; ++i) {
        std::snprintf(reinterpret_cast<char*>(cvn + 4 + 10 * i), 10, "CV%06X", i);
    }
    uint32_t counters[17] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0};
    auto* item = new Obd2Core::CVDMReportInfoItemVI(cfg);
    item->SetInfo(vin, cal, cvn, counters, 1, 1, 1, 1);
    return item;
}

} // namespace ReportTest
