/*
 * Builds the paths of an account's files and folders, and keeps the path fields of cached items in
 * step with them. The Build functions add fixed pieces, a formatted id or a checked picture name
 * to the account folder, and all of them that make a full path end in Join, which does the length
 * checks. The Sto functions at the end use the same Join on an item folder to copy a file in or to
 * renew a stored path. Results are 0, -4 for a bad argument and -1 for a path that does not fit,
 * with the output cleared on failure.
 */
#include "online/storage/StoPaths.h"

#include <cstring>
#include <initializer_list>

#include "online/core/OLSafeName.h"

namespace {

// Picture names arrive converted to GBK into at most 64 bytes.
constexpr int32_t kPicNameBytes = 64;

// Clears the whole buffer and passes the code through, so a caller can fail in one statement. It
// writes SYS_MAX_PATH bytes, so each output buffer must be that large and must not be null.
int Fail(char* out, int code)
{
    std::memset(out, 0, SYS_MAX_PATH);
    return code;
}

// The account folder followed by the parts, or an empty buffer.
int Join(const char* userPath, char* out, std::initializer_list<const char*> parts)
{
    if (out == nullptr) {
        return -4;
    }
    // The copies below bring no terminator; this clearing supplies it. It also runs before
    // userPath is read, so out must not overlap userPath.
    std::memset(out, 0, SYS_MAX_PATH);
    if (userPath == nullptr) {
        return -4;
    }
    // The bounded length finds a userPath without a terminator: it then equals SYS_MAX_PATH and is
    // refused, as is an empty folder.
    size_t len = strnlen(userPath, SYS_MAX_PATH);
    if (len == 0 || len >= static_cast<size_t>(SYS_MAX_PATH)) {
        return -1;
    }
    std::memcpy(out, userPath, len);
    // No separator is put between the parts, so userPath and each folder part must end in one.
    // With "/data/u/", "user/notify/" and "notify.db" the length grows from 8 to 20 to 29.
    for (const char* part : parts) {
        if (part == nullptr) {
            return Fail(out, -4);
        }
        size_t add = std::strlen(part);
        // The longest path accepted has SYS_MAX_PATH - 1 bytes, which leaves the last zero byte as
        // terminator. A part that does not fit clears what was joined before it, so no shortened
        // path gets out.
        if (len + add >= static_cast<size_t>(SYS_MAX_PATH)) {
            return Fail(out, -1);
        }
        std::memcpy(out + len, part, add);
        len += add;
    }
    return 0;
}

int JoinId(const char* userPath, char* out, const char* dir, const char* fmt, const _taguuid_t* id)
{
    if (out == nullptr) {
        return -4;
    }
    // Join would not notice a missing id, because it sees only the finished name, so it is refused
    // here and out is cleared.
    if (id == nullptr) {
        return Fail(out, -4);
    }
    char name[SYS_MAX_FILENAME];
    SysFormatUuid(fmt, id, name);
    return Join(userPath, out, {dir, name});
}

int JoinPic(const char* userPath, char* out, const char* dir, const char* name)
{
    if (out == nullptr) {
        return -4;
    }
    char file[SYS_MAX_FILENAME];
    int r = BuildPicFileName(name, file);
    // The code of BuildPicFileName is passed on, so a refused name gives -4 and one that is too
    // long gives -1.
    if (r != 0) {
        return Fail(out, r);
    }
    return Join(userPath, out, {dir, file});
}

int JoinGroup(const char* userPath, char* out, const _taguuid_t* vehicle, const char* fmt, const char* tail)
{
    if (out == nullptr) {
        return -4;
    }
    if (vehicle == nullptr) {
        return Fail(out, -4);
    }
    char dir[SYS_MAX_FILENAME];
    SysFormatUuid(fmt, vehicle, dir);
    // The formatted piece may hold more than one folder level: kBulletin yields the vehicle's
    // group folder and "bulletins/" below it. An empty tail gives the folder itself, with its
    // separator at the end.
    return Join(userPath, out, {"user/", dir, tail});
}

// These pieces are names on disk, so changing a spelling cuts the program off from files already
// stored. Each ends in a slash because Join adds none. kGroup and kBulletin are formats that need
// the vehicle id and go through JoinGroup, not straight to Join.
constexpr const char* kVISkin = "viskin/unit_search/";
constexpr const char* kVI = "vi/unit_search/";
constexpr const char* kDiag = "diag/unit_search/";
constexpr const char* kReport = "diag/report_search/";
constexpr const char* kWarn = "warn/unit_search/";
constexpr const char* kTour = "dr/tour_search/";
constexpr const char* kDRDownload = "dr/dwonload/";
constexpr const char* kFuelDownload = "fuel/download/";
constexpr const char* kUser = "user/";
constexpr const char* kNotify = "user/notify/";
constexpr const char* kGroup = "vehicle_group_%s/";
constexpr const char* kBulletin = "vehicle_group_%s/bulletins/";

} // namespace

int BuildDeviceSoftwareFilePath(const char* u, char* out) { return Join(u, out, {"devicesoftware.db"}); }

int BuildVISkinSearchDirPath(const char* u, char* out) { return Join(u, out, {kVISkin}); }
int BuildVISkinSearchFilePath(const char* u, char* out) { return Join(u, out, {kVISkin, "search.db"}); }
// The "%s.unit" and "%s.png" names must stay the same as the formats in CStoSearchUnitCache.cpp,
// which names its copies with them.
int BuildVISkinUnitFilePath(const char* u, const _taguuid_t* id, char* out) { return JoinId(u, out, kVISkin, "%s.unit", id); }
int BuildVISkinPicFilePath(const char* u, const _taguuid_t* id, char* out) { return JoinId(u, out, kVISkin, "%s.png", id); }

int BuildVISearchDirPath(const char* u, char* out) { return Join(u, out, {kVI}); }
int BuildVISearchFilePath(const char* u, char* out) { return Join(u, out, {kVI, "search.db"}); }
int BuildVIUnitFilePath(const char* u, const _taguuid_t* id, char* out) { return JoinId(u, out, kVI, "%s.unit", id); }
int BuildVIPicFilePath(const char* u, const _taguuid_t* id, char* out) { return JoinId(u, out, kVI, "%s.png", id); }

int BuildDiagSearchDirPath(const char* u, char* out) { return Join(u, out, {kDiag}); }
int BuildDiagSearchFilePath(const char* u, char* out) { return Join(u, out, {kDiag, "search.db"}); }
int BuildDiagUnitFilePath(const char* u, const _taguuid_t* id, char* out) { return JoinId(u, out, kDiag, "%s.unit", id); }
int BuildDiagPicFilePath(const char* u, const _taguuid_t* id, char* out) { return JoinId(u, out, kDiag, "%s.png", id); }

int BuildDiagReportSearchDirPath(const char* u, char* out) { return Join(u, out, {kReport}); }
int BuildDiagReportSearchFilePath(const char* u, char* out) { return Join(u, out, {kReport, "search.db"}); }
int BuildDiagReportFilePath(const char* u, const _taguuid_t* id, char* out) { return JoinId(u, out, kReport, "%s.report", id); }

int BuildWarnSearchDirPath(const char* u, char* out) { return Join(u, out, {kWarn}); }
int BuildWarnSearchFilePath(const char* u, char* out) { return Join(u, out, {kWarn, "search.db"}); }
int BuildWarnUnitFilePath(const char* u, const _taguuid_t* id, char* out) { return JoinId(u, out, kWarn, "%s.unit", id); }

int BuildTourSearchDirPath(const char* u, char* out) { return Join(u, out, {kTour}); }
int BuildTourFilePath(const char* u, const _taguuid_t* id, char* out) { return JoinId(u, out, kTour, "%s.tour", id); }
int BuildTourSearchFilePath(const char* u, char* out) { return Join(u, out, {"search.db"}); }

int BuildDRDownloadDirPath(const char* u, char* out) { return Join(u, out, {kDRDownload}); }
int BuildDRDownloadSampleFilePath(const char* u, char* out) { return Join(u, out, {kDRDownload, "sample.db"}); }
int BuildDRDownloadMgrFilePath(const char* u, char* out) { return Join(u, out, {kDRDownload, "sample.mgr"}); }

int BuildFuelDownloadDirPath(const char* u, char* out) { return Join(u, out, {kFuelDownload}); }
int BuildFuelDownloadSampleFilePath(const char* u, char* out) { return Join(u, out, {kFuelDownload, "sample.db"}); }
int BuildFuelDownloadMgrFilePath(const char* u, char* out) { return Join(u, out, {kFuelDownload, "sample.mgr"}); }

int BuildUserDirPath(const char* u, char* out) { return Join(u, out, {kUser}); }
int BuildUserMgrFilePath(const char* u, char* out) { return Join(u, out, {kUser, "mgr.db"}); }
int BuildUserPicFilePath(const char* u, const char* name, char* out) { return JoinPic(u, out, kUser, name); }
int BuildMaintainSearchFilePath(const char* u, char* out) { return Join(u, out, {kUser, "maintain_search.db"}); }
int BuildRepairSearchFilePath(const char* u, char* out) { return Join(u, out, {kUser, "repair_search.db"}); }
int BuildSuccorSearchFilePath(const char* u, char* out) { return Join(u, out, {kUser, "succor_search.db"}); }
int BuildNotifyDirPath(const char* u, char* out) { return Join(u, out, {kNotify}); }
int BuildNotifyFilePath(const char* u, char* out) { return Join(u, out, {kNotify, "notify.db"}); }

int BuildPicFileName(const char* name, char* out256)
{
    if (out256 == nullptr) {
        return -4;
    }
    // Cleared before the name is checked, so a refused name leaves an empty text, and the two
    // copies below end in a zero byte.
    std::memset(out256, 0, SYS_MAX_FILENAME);
    // Only a name that passes the check becomes part of a path; it is joined to a folder unchanged
    // afterwards.
    if (name == nullptr || OLIsSafeName(name, kPicNameBytes) != 1) {
        return -4;
    }
    size_t len = std::strlen(name);
    // The 4 is the length of ".png". The test leaves one byte for the terminator: "car" becomes
    // "car.png", 7 characters and a zero.
    if (len + 4 >= static_cast<size_t>(SYS_MAX_FILENAME)) {
        return -1;
    }
    std::memcpy(out256, name, len);
    std::memcpy(out256 + len, ".png", 4);
    return 0;
}

int BuildGroupDirPath(const char* u, const _taguuid_t* v, char* out) { return JoinGroup(u, out, v, kGroup, ""); }
int BuildGroupFilePath(const char* u, const _taguuid_t* v, char* out) { return JoinGroup(u, out, v, kGroup, "mgr.db"); }
int BuildGroupPicFilePath(const char* u, const _taguuid_t* v, const char* name, char* out)
{
    // Checked here and not left to JoinGroup, because Fail writes to out when the picture name is
    // refused.
    if (out == nullptr) {
        return -4;
    }
    char file[SYS_MAX_FILENAME];
    int r = BuildPicFileName(name, file);
    return r != 0 ? Fail(out, r) : JoinGroup(u, out, v, kGroup, file);
}
int BuildBulletinDirPath(const char* u, const _taguuid_t* v, char* out) { return JoinGroup(u, out, v, kBulletin, ""); }
int BuildBulletinFilePath(const char* u, const _taguuid_t* v, char* out)
{
    return JoinGroup(u, out, v, kBulletin, "bulletins.db");
}
int BuildBulletinPicFilePath(const char* u, const _taguuid_t* v, const char* name, char* out)
{
    if (out == nullptr) {
        return -4;
    }
    char file[SYS_MAX_FILENAME];
    int r = BuildPicFileName(name, file);
    return r != 0 ? Fail(out, r) : JoinGroup(u, out, v, kBulletin, file);
}

namespace {

// The part after the last separator ('/' or '\\', as the file layer reads both).
const char* BaseName(const char* path)
{
    // A path without a separator is returned whole, and one that ends in a separator gives an
    // empty text. For "a/b\c.png" the result points to "c.png" inside the given text, so it lives
    // as long as path does.
    const char* base = path;
    for (const char* p = path; *p != 0; ++p) {
        if (*p == '/' || *p == '\\') {
            base = p + 1;
        }
    }
    return base;
}

} // namespace

int StoItemFilePath(const char* dir, const char* fmt, const _taguuid_t* id, char* out)
{
    if (out == nullptr) {
        return -4;
    }
    if (dir == nullptr || dir[0] == 0 || fmt == nullptr || id == nullptr) {
        return Fail(out, -4);
    }
    char name[SYS_MAX_FILENAME];
    SysFormatUuid(fmt, id, name);
    // The item folder takes the place of the account folder, so it too must end in a separator, as
    // the search folders built above do.
    return Join(dir, out, {name});
}

int StoCopyItemFile(const char* dir, const char* fmt, const _taguuid_t* id, const char* src, char* field)
{
    if (field == nullptr) {
        return -1;
    }
    // Cleared first, so each failure below leaves the item without a file. For the same reason src
    // must not point into field.
    std::memset(field, 0, SYS_MAX_PATH);
    if (src == nullptr || src[0] == 0) {
        return -1;
    }
    char path[SYS_MAX_PATH];
    // The target is built in a local buffer, and field stays empty until the copy is done.
    if (StoItemFilePath(dir, fmt, id, path) != 0) {
        return -1;
    }
    // Only a copy that landed makes the field, so "has file" never answers 1
    // for a file that is not there.
    if (SysCopyFile(src, path) != 0) {
        return -1;
    }
    // Join cleared the rest of path, so copying the full size brings no stray bytes into a field
    // that may be stored.
    std::memcpy(field, path, SYS_MAX_PATH);
    return 0;
}

int StoRebuildCachedPath(const char* expected, char* field)
{
    if (field == nullptr) {
        return -1;
    }
    // An empty field means that no file was copied. That is a valid state, so the result is 0 and
    // no path is invented.
    if (field[0] == 0) {
        return 0;
    }
    // The field may come from a stored record without a terminator, and BaseName and strcmp below
    // read up to one.
    field[SYS_MAX_PATH - 1] = 0;
    // The stored text is only a hint that the file was copied: the path
    // handed out is the one this account's folder gives, never the stored one.
    if (expected == nullptr || expected[0] == 0 || std::strcmp(BaseName(field), BaseName(expected)) != 0) {
        std::memset(field, 0, SYS_MAX_PATH);
        return -1;
    }
    // Clears the tail of a longer old text before the copy. expected must therefore not point into
    // field.
    std::memset(field, 0, SYS_MAX_PATH);
    SysStrCpy(field, SYS_MAX_PATH, expected);
    return 0;
}

int StoRebuildItemFile(const char* dir, const char* fmt, const _taguuid_t* id, char* field)
{
    // Returns before any path is built, so an item without a file gives 0 even when the folder is
    // null.
    if (field == nullptr || field[0] == 0) {
        return 0;
    }
    char expected[SYS_MAX_PATH];
    // Without a usable folder or id the stored path cannot be confirmed, so it is dropped and the
    // item counts as having no file.
    if (StoItemFilePath(dir, fmt, id, expected) != 0) {
        std::memset(field, 0, SYS_MAX_PATH);
        return -1;
    }
    return StoRebuildCachedPath(expected, field);
}
