// The diagnosis report requests through the network bridge, one row per case.
#include <gtest/gtest.h>

#include <string>

#include "online/core/net/COLCBNActionDiagnoseDownloadReport.h"
#include "online/core/net/COLCBNActionDiagnoseSearchReports.h"
#include "online/core/net/COLCBNActionDiagnoseUploadReport.h"
#include "tests/online/core/net/CBNRequestFamilyKit.h"

namespace {

// Parameters and reply records shared by the rows below, so that a check can compare what arrived
// with what was put in.
struct tagReportData_t {
    _taguuid_t vehicleId;
    _taguuid_t unitId;
    _taguuid_t reportId;
    tagOLCBNDiagReport_t reports[3];
    std::string path512;
};

// The data is built on the first call and stays at one address until the program ends. The lambdas
// can therefore use pointers into it without capturing anything.
const tagReportData_t& Data()
{
    static const tagReportData_t data = [] {
        tagReportData_t d;
        d.vehicleId = TestUuid(0x61);
        d.unitId = TestUuid(0x62);
        d.reportId = TestUuid(0x63);
        for (int i = 0; i < 3; ++i) {
            // Zeroing the whole record first also gives the padding and the text behind the title
            // a known value, which the byte comparisons of full records depend on.
            SysMemSet(&d.reports[i], 0, sizeof(d.reports[i]));
            // The three records differ in id, time and result: ids from 0x70 to 0x72, times ending
            // in 0 to 2, and passed 0, 1, 0. A record delivered at the wrong index is thus
            // noticed.
            d.reports[i].reportId = TestUuid(static_cast<uint8_t>(0x70 + i));
            d.reports[i].unitId = d.unitId;
            d.reports[i].inspectTime = 1650000000 + i;
            d.reports[i].passed = i % 2;
            SysWcsCpy(d.reports[i].title, 32, u"engine check");
        }
        // With its terminator this path needs 513 bytes, one more than a 512 byte buffer holds.
        d.path512 = std::string(512, 'r');
        return d;
    }();
    return data;
}

// Compares contents and not addresses, since the request may hold the ids in its own storage.
void ExpectIds(const _taguuid_t* vehicle, const _taguuid_t* unit)
{
    EXPECT_TRUE(SameBytes(vehicle, &Data().vehicleId, sizeof(_taguuid_t)));
    EXPECT_TRUE(SameBytes(unit, &Data().unitId, sizeof(_taguuid_t)));
}

// The path is captured by value, so a row may be built from a temporary string. Its length goes
// into the row name, which tells the 512 character case from the others.
tagRequestRow_t UploadRow(const std::string& path, int code)
{
    return {
        "report upload, path " + std::to_string(path.size()) + ", code " + std::to_string(code), 42, 0x40008,
        [path] {
            auto* r = new COLCBNActionDiagnoseUploadReport;
            // Record 1 is the one whose passed field is not 0, so losing that field would show.
            // The call returns 0 even for the path that does not fit.
            EXPECT_EQ(r->SetParam(&Data().vehicleId, &Data().unitId, &Data().reports[1], path.c_str()), 0);
            return r;
        },
        [code](CFakeNetTable& f) { f.ScriptCode(42, code); },
        [path](IOLCBNAction* a, const TNetArgs& args) {
            auto* r = As<IOLCBNActionDiagUploadReport>(a);
            ASSERT_EQ(args.size(), 4u);
            // These four checks compare pointers: the call must be given the request's own
            // members. The contents are compared after them.
            EXPECT_EQ(NetArg<const _taguuid_t*>(args, 0), r->GetVehicleID());
            EXPECT_EQ(NetArg<const _taguuid_t*>(args, 1), r->GetUnitID());
            EXPECT_EQ(NetArg<const tagOLCBNDiagReport_t*>(args, 2), r->GetReport());
            EXPECT_EQ(NetArg<const char*>(args, 3), r->GetReportFile());
            ExpectIds(r->GetVehicleID(), r->GetUnitID());
            EXPECT_TRUE(SameBytes(r->GetReport(), &Data().reports[1], sizeof(tagOLCBNDiagReport_t)));
            // A path of 512 characters or more becomes empty instead of being cut, because a
            // shortened path would name a different file.
            EXPECT_EQ(std::string(r->GetReportFile()), path.size() < 512 ? path : std::string());
        },
        [code](IOLCBNAction* a) { EXPECT_EQ(a->GetRet(), code); },
    };
}

// The total and the number delivered are separate, as a page may hold fewer records than the
// search found: here 3 of 9.
tagRequestRow_t SearchRow(int code, int total, int delivered)
{
    return {
        "report search, " + std::to_string(delivered) + " delivered, code " + std::to_string(code), 43, 0x40009,
        [] {
            auto* r = new COLCBNActionDiagnoseSearchReports;
            // Offset 4 and count 3 differ, so swapping them would fail the argument checks.
            EXPECT_EQ(r->SetParam(&Data().vehicleId, &Data().unitId, 4, 3, 1640000000, 1660000000), 0);
            return r;
        },
        [code, total, delivered](CFakeNetTable& f) {
            // The record array is passed even when the code is a failure or nothing is delivered,
            // so an empty result must come from the request's own handling.
            f.Script<OLCBNNetSearchDiagReportDone_t>(43, code, total, delivered, Data().reports);
        },
        [](IOLCBNAction* a, const TNetArgs& args) {
            auto* r = As<IOLCBNActionDiagSearchReports>(a);
            ASSERT_EQ(args.size(), 6u);
            EXPECT_EQ(NetArg<const _taguuid_t*>(args, 0), r->GetVehicleID());
            EXPECT_EQ(NetArg<const _taguuid_t*>(args, 1), r->GetUnitID());
            ExpectIds(r->GetVehicleID(), r->GetUnitID());
            EXPECT_EQ(NetArg<int>(args, 2), 4);  // offset
            EXPECT_EQ(NetArg<int>(args, 3), 3);  // count
            EXPECT_EQ(NetArg<int>(args, 4), 1640000000);
            EXPECT_EQ(NetArg<int>(args, 5), 1660000000);
        },
        [code, total, delivered](IOLCBNAction* a) {
            auto* r = As<IOLCBNActionDiagSearchReports>(a);
            EXPECT_EQ(r->GetRet(), code);
            // With code -17 and 3 delivered this is 0, with code 0 and 3 delivered it is 3. The
            // loop and the bounds check below both follow from it.
            int held = code == 0 ? delivered : 0;
            EXPECT_EQ(r->GetTotal(), code == 0 ? total : 0);
            EXPECT_EQ(r->GetResultCount(), held);
            for (int i = 0; i < held; ++i) {
                EXPECT_TRUE(SameBytes(r->GetResultByIdx(i), &Data().reports[i], sizeof(tagOLCBNDiagReport_t)));
                // Equal bytes at a different address show that the request keeps copies and does
                // not point into the reply.
                EXPECT_NE(r->GetResultByIdx(i), &Data().reports[i]);
            }
            // This index is one past the last record: 3 after a full page, 0 after an empty or
            // failed search.
            EXPECT_EQ(r->GetResultByIdx(held), nullptr);
            EXPECT_EQ(r->GetResultByIdx(-1), nullptr);
        },
    };
}

// The result is only a code; the file itself plays no part in the row, just the path handed to the
// call.
tagRequestRow_t DownloadRow(int code)
{
    return {
        "report download, code " + std::to_string(code), 44, 0x4000a,
        [] {
            auto* r = new COLCBNActionDiagnoseDownloadReport;
            EXPECT_EQ(r->SetParam(&Data().vehicleId, &Data().unitId, &Data().reportId,
                                  "/work/logic_net/diag/report/x.report"),
                      0);
            return r;
        },
        [code](CFakeNetTable& f) { f.ScriptCode(44, code); },
        [](IOLCBNAction* a, const TNetArgs& args) {
            auto* r = As<IOLCBNActionDiagDownloadReport>(a);
            // The assertion leaves the lambda on a wrong count, so the reads by index below stay
            // within the list.
            ASSERT_EQ(args.size(), 4u);  // all four, although the cloud needs only the report id
            EXPECT_EQ(NetArg<const _taguuid_t*>(args, 0), r->GetVehicleID());
            EXPECT_EQ(NetArg<const _taguuid_t*>(args, 1), r->GetUnitID());
            EXPECT_EQ(NetArg<const _taguuid_t*>(args, 2), r->GetReportID());
            EXPECT_EQ(NetArg<const char*>(args, 3), r->GetDstFile());
            ExpectIds(r->GetVehicleID(), r->GetUnitID());
            EXPECT_TRUE(SameBytes(r->GetReportID(), &Data().reportId, sizeof(_taguuid_t)));
            EXPECT_STREQ(r->GetDstFile(), "/work/logic_net/diag/report/x.report");
        },
        [code](IOLCBNAction* a) { EXPECT_EQ(a->GetRet(), code); },
    };
}

TEST_F(CBNRequestFamilyTest, DiagnosisReportRequestsRoundTrip)
{
    // Each request has a success and a failure row, and the failures use different codes so that a
    // fixed error value would not pass.
    const tagRequestRow_t rows[] = {
        UploadRow("/work/logic_net/diag/report/a.report", 0),
        UploadRow(Data().path512, 0),  // 512 bytes: sent empty
        UploadRow("/work/r.report", -21),
        SearchRow(0, 9, 3),
        SearchRow(0, 0, 0),            // count 0: index 0 null
        SearchRow(-17, 9, 3),          // failed: no records, counts 0
        DownloadRow(0),
        DownloadRow(-1),
    };
    for (const tagRequestRow_t& row : rows) {
        RunRow(row);
    }
}

}  // namespace
