// The adapter software requests through the root entries of the network table,
// and the kinds of every request class of the account, sample, statistics,
// report and adapter software groups.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "online/core/net/COLCBNActionDiagnoseDownloadReport.h"
#include "online/core/net/COLCBNActionDiagnoseSearchReports.h"
#include "online/core/net/COLCBNActionDiagnoseUploadReport.h"
#include "online/core/net/COLCBNActionGlobalSearchDeviceVersion.h"
#include "online/core/net/COLCBNActionSampleDownloadSample.h"
#include "online/core/net/COLCBNActionSampleSearchSamples.h"
#include "online/core/net/COLCBNActionSampleUploadSample.h"
#include "online/core/net/COLCBNActionStatGetFuelSamples.h"
#include "online/core/net/COLCBNActionStatGetTourSamples.h"
#include "online/core/net/COLCBNActionUserGetPortrait.h"
#include "online/core/net/COLCBNActionUserLogin.h"
#include "online/core/net/COLCBNActionUserLogoff.h"
#include "online/core/net/COLCBNActionUserRegister.h"
#include "online/core/net/COLCBNActionUserSyncUserInfo.h"
#include "online/core/net/COLCBNActionUserUpdatePW.h"
#include "online/core/net/COLCBNActionUserUpdatePortrait.h"
#include "online/core/net/COLCBNActionUserUpdateVehicleDynaInfo.h"
#include "online/core/net/OLCBNActionGlobalDownloadDeviceSoftware.h"
#include "tests/online/core/net/CBNRequestFamilyKit.h"

namespace {

// At 40 characters this is longer than the 31 a request keeps, so the search reply and the
// download parameter both use it to reach the cut.
const std::u16string kLongVersion(40, u'9');

// The expected text is a parameter of its own because it differs from the scripted one when the
// version is too long, the code is a failure or the pointer is null. The version is captured as a
// bare pointer, so its text must outlive the row; string literals and kLongVersion do.
tagRequestRow_t VersionRow(const char16_t* version, int code, const std::u16string& expected)
{
    // The entry number 4 stands both in the row and in the scripted reply, and the two must stay
    // equal. This request takes no parameters, so its argument list has to be empty.
    return {
        "version search, code " + std::to_string(code), 4, 0x90001,
        [] { return new COLCBNActionGlobalSearchDeviceVersion; },
        [version, code](CFakeNetTable& f) { f.Script<OLCBNNetSearchDeviceVersionDone_t>(4, code, version); },
        [](IOLCBNAction*, const TNetArgs& args) { EXPECT_TRUE(args.empty()); },
        [code, expected](IOLCBNAction* a) {
            auto* r = As<IOLCBNActionSearchDeviceVersion>(a);
            EXPECT_EQ(r->GetRet(), code);
            // The string is built straight from the getter's pointer, so the getter must return
            // terminated text, not null, even after a failed or null reply.
            EXPECT_EQ(std::u16string(r->GetVersion()), expected);
        },
    };
}

// The reply carries only a result code, so the same parameter checks hold for success and for
// failure.
tagRequestRow_t DownloadRow(int code)
{
    return {
        "software download, code " + std::to_string(code), 5, 0x90002,
        [] {
            auto* r = new OLCBNActionGlobalDownloadDeviceSoftware;
            // A version that is too long is accepted with 0 and cut, not refused.
            EXPECT_EQ(r->SetParam(kLongVersion.c_str(), "/work/logic_net/devicesoftware.db"), 0);
            return r;
        },
        [code](CFakeNetTable& f) { f.ScriptCode(5, code); },
        [](IOLCBNAction* a, const TNetArgs& args) {
            auto* r = As<IOLCBNActionDownloadDeviceSoftware>(a);
            ASSERT_EQ(args.size(), 1u);  // the path only
            // This compares addresses: the call must receive the request's own path buffer. The
            // next line then compares the text.
            EXPECT_EQ(NetArg<const char*>(args, 0), r->GetDstFile());
            EXPECT_STREQ(r->GetDstFile(), "/work/logic_net/devicesoftware.db");
        },
        [code](IOLCBNAction* a) {
            auto* r = As<IOLCBNActionDownloadDeviceSoftware>(a);
            EXPECT_EQ(r->GetRet(), code);
            // The version stays with the request for its worker, cut to 31.
            EXPECT_EQ(std::u16string(r->GetVersion()), kLongVersion.substr(0, 31));
        },
    };
}

TEST_F(CBNRequestFamilyTest, AdapterSoftwareRequestsRoundTrip)
{
    const tagRequestRow_t rows[] = {
        VersionRow(u"V2.10.3", 0, u"V2.10.3"),
        VersionRow(kLongVersion.c_str(), 0, kLongVersion.substr(0, 31)),
        VersionRow(u"V9.9", -1, u""),  // failed: empty text, whatever came along
        VersionRow(nullptr, 0, u""),
        DownloadRow(0),
        DownloadRow(-1),
    };
    for (const tagRequestRow_t& row : rows) {
        RunRow(row);
    }
}

// The requests are created without parameters and are not sent, so only their state straight after
// construction is read.
TEST(CBNRequestKinds, EveryClassHasItsOwnKind)
{
    IOLCBNAction* requests[] = {
        new COLCBNActionUserRegister,
        new COLCBNActionUserLogin,
        new COLCBNActionUserLogoff,
        new COLCBNActionUserUpdatePW,
        new COLCBNActionUserUpdatePortrait,
        new COLCBNActionUserGetPortrait,
        new COLCBNActionUserUpdateVehicleDynaInfo,
        new COLCBNActionUserSyncUserInfo,
        new COLCBNActionSampleUploadSample,
        new COLCBNActionSampleSearchSamples,
        new COLCBNActionSampleDownloadSample,
        new COLCBNActionStatGetFuelSamples,
        new COLCBNActionStatGetTourSamples,
        new COLCBNActionDiagnoseUploadReport,
        new COLCBNActionDiagnoseSearchReports,
        new COLCBNActionDiagnoseDownloadReport,
        new COLCBNActionGlobalSearchDeviceVersion,
        new OLCBNActionGlobalDownloadDeviceSoftware,
    };
    // One set collects the kinds the objects report, the other the kinds named in the entry table.
    std::set<int> kinds;
    std::set<int> listed;
// The table macro expands this once per entry and only the third field is used. The semicolon
// belongs to the definition, which is why the expansion below has none.
#define LISTED_KIND(index, member, kind) listed.insert(kind);
    OLCBN_SINK_REQUEST_ENTRIES(LISTED_KIND)
#undef LISTED_KIND
    for (IOLCBNAction* r : requests) {
        // The second member of the insert result is false when the kind is already in the set, so
        // two classes sharing a kind fail here, with the kind printed in hex.
        EXPECT_TRUE(kinds.insert(r->GetType()).second) << std::hex << r->GetType();
        EXPECT_EQ(listed.count(r->GetType()), 1u) << std::hex << r->GetType();
        // A request that has not run yet reports 0.
        EXPECT_EQ(r->GetRet(), 0);
        // The request must not be touched after this call, so it comes last in the loop.
        r->Release();
    }
    // Raise this number together with the array when a class is added.
    EXPECT_EQ(kinds.size(), 18u);
}

}  // namespace
