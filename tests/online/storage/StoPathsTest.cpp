// The account path tree: every builder's result, refused picture names and
// paths that would not fit (an empty buffer, never a shorter path).
#include <functional>

#include "StoTestKit.h"
#include "online/storage/StoPaths.h"

using namespace StoTest;

namespace {

// Calls the path builders with a fixed account folder and compares the complete result with
// literal text, so a renamed folder or file in the tree shows up here. Builders that need just the
// account folder run from one table and those that also take an id from a second one; the picture
// builders take a name too and are called one by one. The tests also fix the return codes: 0 for a
// built path, -4 for a null argument or a refused name, and -1 for an empty account folder or a
// path that is too long.
const char kUser[] = "/w/logic_sto/alice/";

struct PathCase {
    const char* expect;  // relative to the account folder
    std::function<int(const char*, char*)> build;
};

} // namespace

TEST(StoPathsTest, EveryBuilderJoinsItsPart)
{
    // Id puts the number into Data1 and its low byte, here 0x04, into the last byte of Data4. The
    // expected text comes from SysUuidToStr, so these cases check where the id stands in the path,
    // not how it is spelled.
    const _taguuid_t id = Id(0x01020304);
    const std::string idText = IdText(id);
    // Folder results end in a slash, file results do not. The tour index is an exception in the
    // tree: its folder is dr/tour_search/, but search.db lies in the account folder itself. The
    // spelling "dwonload" is part of the path and has to match exactly.
    const std::vector<PathCase> cases = {
        {"devicesoftware.db", BuildDeviceSoftwareFilePath},
        {"viskin/unit_search/", BuildVISkinSearchDirPath},
        {"viskin/unit_search/search.db", BuildVISkinSearchFilePath},
        {"vi/unit_search/", BuildVISearchDirPath},
        {"vi/unit_search/search.db", BuildVISearchFilePath},
        {"diag/unit_search/", BuildDiagSearchDirPath},
        {"diag/unit_search/search.db", BuildDiagSearchFilePath},
        {"diag/report_search/", BuildDiagReportSearchDirPath},
        {"diag/report_search/search.db", BuildDiagReportSearchFilePath},
        {"warn/unit_search/", BuildWarnSearchDirPath},
        {"warn/unit_search/search.db", BuildWarnSearchFilePath},
        {"dr/tour_search/", BuildTourSearchDirPath},
        {"search.db", BuildTourSearchFilePath},
        {"dr/dwonload/", BuildDRDownloadDirPath},
        {"dr/dwonload/sample.db", BuildDRDownloadSampleFilePath},
        {"dr/dwonload/sample.mgr", BuildDRDownloadMgrFilePath},
        {"fuel/download/", BuildFuelDownloadDirPath},
        {"fuel/download/sample.db", BuildFuelDownloadSampleFilePath},
        {"fuel/download/sample.mgr", BuildFuelDownloadMgrFilePath},
        {"user/", BuildUserDirPath},
        {"user/mgr.db", BuildUserMgrFilePath},
        {"user/maintain_search.db", BuildMaintainSearchFilePath},
        {"user/repair_search.db", BuildRepairSearchFilePath},
        {"user/succor_search.db", BuildSuccorSearchFilePath},
        {"user/notify/", BuildNotifyDirPath},
        {"user/notify/notify.db", BuildNotifyFilePath},
    };
    char out[SYS_MAX_PATH];
    // The buffer is reused without clearing, so a builder that failed to end its text would show
    // the tail of a longer earlier path.
    for (const PathCase& c : cases) {
        ASSERT_EQ(c.build(kUser, out), 0) << c.expect;
        EXPECT_EQ(std::string(out), std::string(kUser) + c.expect);
    }
    struct IdCase {
        std::string expect;
        int (*build)(const char*, const _taguuid_t*, char*);
    };
    const std::vector<IdCase> idCases = {
        {"viskin/unit_search/" + idText + ".unit", BuildVISkinUnitFilePath},
        {"viskin/unit_search/" + idText + ".png", BuildVISkinPicFilePath},
        {"vi/unit_search/" + idText + ".unit", BuildVIUnitFilePath},
        {"vi/unit_search/" + idText + ".png", BuildVIPicFilePath},
        {"diag/unit_search/" + idText + ".unit", BuildDiagUnitFilePath},
        {"diag/unit_search/" + idText + ".png", BuildDiagPicFilePath},
        {"diag/report_search/" + idText + ".report", BuildDiagReportFilePath},
        {"warn/unit_search/" + idText + ".unit", BuildWarnUnitFilePath},
        {"dr/tour_search/" + idText + ".tour", BuildTourFilePath},
        {"user/vehicle_group_" + idText + "/", BuildGroupDirPath},
        {"user/vehicle_group_" + idText + "/mgr.db", BuildGroupFilePath},
        {"user/vehicle_group_" + idText + "/bulletins/", BuildBulletinDirPath},
        {"user/vehicle_group_" + idText + "/bulletins/bulletins.db", BuildBulletinFilePath},
    };
    for (const IdCase& c : idCases) {
        ASSERT_EQ(c.build(kUser, &id, out), 0) << c.expect;
        EXPECT_EQ(std::string(out), std::string(kUser) + c.expect);
        // The successful call just before left a full path in the buffer, so the zero first byte
        // shows that the refusal cleared it.
        EXPECT_EQ(c.build(kUser, nullptr, out), -4);
        EXPECT_EQ(out[0], 0);
    }
    // The builder adds ".png" itself; callers pass the bare name.
    EXPECT_EQ(BuildUserPicFilePath(kUser, "UserPicPortait", out), 0);
    EXPECT_EQ(std::string(out), std::string(kUser) + "user/UserPicPortait.png");
    EXPECT_EQ(BuildGroupPicFilePath(kUser, &id, "logo", out), 0);
    EXPECT_EQ(std::string(out), std::string(kUser) + "user/vehicle_group_" + idText + "/logo.png");
    EXPECT_EQ(BuildBulletinPicFilePath(kUser, &id, "b1", out), 0);
    EXPECT_EQ(std::string(out), std::string(kUser) + "user/vehicle_group_" + idText + "/bulletins/b1.png");
    char name[SYS_MAX_FILENAME];
    EXPECT_EQ(BuildPicFileName("car", name), 0);
    EXPECT_STREQ(name, "car.png");
}

TEST(StoPathsTest, RefusedPictureNamesCountAsAbsent)
{
    const _taguuid_t id = Id(1);
    char out[SYS_MAX_PATH];
    char name[SYS_MAX_FILENAME];
    // The list covers the empty name, both dot entries, both kinds of slash and a control
    // character. The escape in "x\x01y" ends before the y, which is not a hex digit, so that name
    // has three bytes.
    for (const char* bad : {"", "..", "a/b", "a\\b", "../x", "x\x01y", "."}) {
        // With the buffer full of 'x', the zero first byte has to come from the builder.
        std::memset(out, 'x', sizeof(out));
        EXPECT_EQ(BuildUserPicFilePath(kUser, bad, out), -4) << bad;
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(BuildGroupPicFilePath(kUser, &id, bad, out), -4) << bad;
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(BuildBulletinPicFilePath(kUser, &id, bad, out), -4) << bad;
        EXPECT_EQ(BuildPicFileName(bad, name), -4) << bad;
        EXPECT_EQ(name[0], 0);
    }
    EXPECT_EQ(BuildUserPicFilePath(kUser, nullptr, out), -4);
    // A Chinese name in GBK is a plain entry.
    EXPECT_EQ(BuildUserPicFilePath(kUser, "\xC6\xFB\xB3\xB5", out), 0);
}

TEST(StoPathsTest, APathThatWouldReach512BytesIsNotBuilt)
{
    char out[SYS_MAX_PATH];
    // "search.db" is 9 bytes: an account folder of 502 bytes gives 511, one of 503 gives 512.
    std::string fits(502, 'a');
    fits.back() = '/';
    EXPECT_EQ(BuildTourSearchFilePath(fits.c_str(), out), 0);
    // 511 characters and the terminating zero take exactly 512 bytes.
    EXPECT_EQ(std::strlen(out), 511u);
    std::string tooLong(503, 'a');
    tooLong.back() = '/';
    std::memset(out, 'x', sizeof(out));
    EXPECT_EQ(BuildTourSearchFilePath(tooLong.c_str(), out), -1);
    EXPECT_EQ(out[0], 0);
    // The folder alone would fit, its file would not: the file is refused, the
    // buffer does not fall back to the folder.
    std::string folderFits(512 - 20, 'a');
    folderFits.back() = '/';
    // The account folder has 492 bytes. "vi/unit_search/" adds 15 and gives 507, which fits;
    // "search.db" adds 9 more and gives 516, which does not.
    EXPECT_EQ(BuildVISearchDirPath(folderFits.c_str(), out), 0);
    EXPECT_EQ(BuildVISearchFilePath(folderFits.c_str(), out), -1);
    // The folder path from the previous successful call was still in the buffer, so this proves it
    // was cleared.
    EXPECT_EQ(out[0], 0);
    // An empty account folder and a null one are told apart by their codes.
    EXPECT_EQ(BuildUserDirPath("", out), -1);
    EXPECT_EQ(BuildUserDirPath(nullptr, out), -4);
}

TEST(StoPathsTest, AVehicleAlwaysGetsTheSameGroupFolder)
{
    const _taguuid_t id = Id(77);
    char a[SYS_MAX_PATH];
    char b[SYS_MAX_PATH];
    ASSERT_EQ(BuildGroupDirPath(kUser, &id, a), 0);
    // A second buffer keeps the first result from standing in for this one. Data stored for a
    // vehicle is found again just because the same id leads to the same folder.
    ASSERT_EQ(BuildGroupDirPath(kUser, &id, b), 0);
    EXPECT_STREQ(a, b);
    // The fixed parts have 19 and 20 characters and the id text 32, so the path is 71 long, the
    // final slash included.
    EXPECT_EQ(std::string(a).size(), std::strlen(kUser) + std::strlen("user/vehicle_group_/") + 32);
}
