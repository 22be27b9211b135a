/*
 * Joins the stored work path with fixed folder parts and file names into the caller's buffer.
 * OLSetWorkPath has to run first, because each builder ends in Build, which starts from a fresh
 * copy of that path. Names made from an id come through BuildIdFile, while account and picture
 * names must pass the OLSafeName checks before they are joined. No builder is told the buffer's
 * size, so each one relies on out having SYS_MAX_PATH bytes.
 */
#include "online/core/OLWorkPaths.h"

#include <cstring>
#include <initializer_list>
#include <mutex>

#include "online/core/OLSafeName.h"

namespace {

// Guards g_workPath. It is held only while the path is copied in or out, so Build joins its parts
// with no lock held.
std::mutex g_workPathLock;
char g_workPath[SYS_MAX_PATH] = {};

constexpr const char* kCore = "core/";
constexpr const char* kPack = "pack/";
constexpr const char* kNet = "logic_net/";
constexpr const char* kVISkinDownload = "viskin/unit_dwonload/";
constexpr const char* kVIDownload = "vi/unit_download/";
constexpr const char* kDiagDownload = "diag/unit_download/";
constexpr const char* kDiagReport = "diag/report/";
constexpr const char* kWarnDownload = "warn/unit_dwonload/";
constexpr const char* kDR = "dr/";
constexpr const char* kDRTour = "dr/tour/";
constexpr const char* kFuel = "fuel/";
constexpr const char* kUserPic = "user/pic/";

// The work path followed by the parts, or an empty buffer and -1.
int Build(char* out, std::initializer_list<const char*> parts)
{
    if (out == nullptr) {
        return -4;
    }
    std::memset(out, 0, SYS_MAX_PATH);
    // The answer can be ignored: a null out was refused above, and an unset path shows as length 0
    // below.
    OLGetWorkPath(out);
    size_t len = std::strlen(out);
    if (len == 0) {
        return -1;
    }
    for (const char* part : parts) {
        size_t add = std::strlen(part);
        // The >= keeps a byte for the terminator. With 512 bytes, a work path of 500 can take 11
        // more bytes but not 12.
        if (len + add >= static_cast<size_t>(SYS_MAX_PATH)) {
            // Earlier parts may already be joined, and what is left of them would name a parent
            // folder.
            std::memset(out, 0, SYS_MAX_PATH);
            return -1;
        }
        SysStrCat(out, SYS_MAX_PATH, part);
        len += add;
    }
    return 0;
}

// A folder below "logic_net/" and the id's file name in the given format.
int BuildIdFile(const _taguuid_t* id, char* out, const char* folder, const char* fmt)
{
    if (out == nullptr) {
        return -4;
    }
    // Build is not reached without an id, so the buffer has to be cleared here.
    if (id == nullptr) {
        std::memset(out, 0, SYS_MAX_PATH);
        return -4;
    }
    char name[SYS_MAX_FILENAME];
    SysFormatUuid(fmt, id, name);
    // The list holds only a pointer to the local name, which is enough because Build copies the
    // text before this returns.
    return Build(out, {kNet, folder, name});
}

} // namespace

int OLSetWorkPath(const char* workPath)
{
    // The check comes before the lock and the clearing, so a refused path leaves the earlier one
    // in force. No separator is added, so the text must already end in '/' for the parts to join
    // properly.
    if (workPath == nullptr || std::strlen(workPath) >= static_cast<size_t>(SYS_MAX_PATH)) {
        return -4;
    }
    std::lock_guard<std::mutex> lock(g_workPathLock);
    std::memset(g_workPath, 0, sizeof(g_workPath));
    std::strcpy(g_workPath, workPath);
    return 0;
}

int OLGetWorkPath(char* out)
{
    if (out == nullptr) {
        return -4;
    }
    std::lock_guard<std::mutex> lock(g_workPathLock);
    // Copies the whole array whatever the text's length, so a smaller out would be overrun.
    std::memcpy(out, g_workPath, SYS_MAX_PATH);
    return 0;
}

int OLGetCoreAccountPath(const char16_t* account, char* out)
{
    if (out == nullptr) {
        return -4;
    }
    char name[64];
    // The first 64 bounds the UTF-16 units read, the second the GBK bytes written with the
    // terminator. A name of 31 two-byte characters takes 62 bytes and fits; one of 32 needs 65 and
    // is refused.
    if (OLSafeNameToGBK(account, 64, name, sizeof(name)) != 0) {
        std::memset(out, 0, SYS_MAX_PATH);
        return -4;
    }
    return Build(out, {kCore, name, "/"});
}

int OLGetPackPath(char* out) { return Build(out, {kPack}); }
int OLGetPackDataFile(char* out) { return Build(out, {kPack, "ol_pack_data.db"}); }
int OLGetVehicleTypePath(char* out) { return Build(out, {kPack, "vehicle_type/"}); }

int OLNetGetRootPath(char* out) { return Build(out, {kNet}); }
int OLNetGetDeviceSoftwareFile(char* out) { return Build(out, {kNet, "devicesoftware.db"}); }

int OLNetGetVISkinDownloadPath(char* out) { return Build(out, {kNet, kVISkinDownload}); }
int OLNetGetVISkinDownloadFile(const _taguuid_t* id, char* out)
{
    return BuildIdFile(id, out, kVISkinDownload, "%s.unit");
}
int OLNetGetVISkinPicDownloadFile(const _taguuid_t* id, char* out)
{
    return BuildIdFile(id, out, kVISkinDownload, "%s.png");
}

int OLNetGetVIUnitDownloadPath(char* out) { return Build(out, {kNet, kVIDownload}); }
int OLNetGetVISyncPath(char* out) { return Build(out, {kNet, "vi/sync/"}); }
int OLNetGetVIUnitDownloadFile(const _taguuid_t* id, char* out) { return BuildIdFile(id, out, kVIDownload, "%s.unit"); }
int OLNetGetVIUnitPicDownloadFile(const _taguuid_t* id, char* out)
{
    return BuildIdFile(id, out, kVIDownload, "%s.png");
}

int OLNetGetDiagUnitDownloadPath(char* out) { return Build(out, {kNet, kDiagDownload}); }
int OLNetGetDiagSyncPath(char* out) { return Build(out, {kNet, "diag/sync/"}); }
int OLNetGetDiagUnitDownloadFile(const _taguuid_t* id, char* out)
{
    return BuildIdFile(id, out, kDiagDownload, "%s.unit");
}
int OLNetGetDiagUnitPicDownloadFile(const _taguuid_t* id, char* out)
{
    return BuildIdFile(id, out, kDiagDownload, "%s.png");
}
int OLNetGetDiagReportPath(char* out) { return Build(out, {kNet, kDiagReport}); }
int OLNetGetDiagReportFile(const _taguuid_t* id, char* out) { return BuildIdFile(id, out, kDiagReport, "%s.report"); }

int OLNetGetWarnUnitDownloadPath(char* out) { return Build(out, {kNet, kWarnDownload}); }
int OLNetGetWarnSyncPath(char* out) { return Build(out, {kNet, "warn/sync/"}); }
int OLNetGetWarnUnitDownloadFile(const _taguuid_t* id, char* out)
{
    return BuildIdFile(id, out, kWarnDownload, "%s.unit");
}

int OLNetGetDRPath(char* out) { return Build(out, {kNet, kDR}); }
int OLNetGetDRTourPath(char* out) { return Build(out, {kNet, kDRTour}); }
int OLNetGetDRTourFile(const _taguuid_t* id, char* out) { return BuildIdFile(id, out, kDRTour, "%s.tour"); }
int OLNetGetDRSampleDownloadFile(char* out) { return Build(out, {kNet, kDR, "download.sample"}); }

int OLNetGetFuelPath(char* out) { return Build(out, {kNet, kFuel}); }
int OLNetGetFuelSampleDownloadFile(char* out) { return Build(out, {kNet, kFuel, "download.sample"}); }

int OLNetGetUserPicPath(char* out) { return Build(out, {kNet, kUserPic}); }

int OLNetGetUserPicFile(const char* name, char* out)
{
    if (out == nullptr) {
        return -4;
    }
    // Also refuses a null name. The check has to precede Build, which joins any text as it stands,
    // separators included.
    if (OLIsSafeName(name, SYS_MAX_FILENAME) == 0) {
        std::memset(out, 0, SYS_MAX_PATH);
        return -4;
    }
    return Build(out, {kNet, kUserPic, name, ".png"});
}
