/*
 * Binds each entry of the service table to the facade's user manager. The shared table is built
 * once, on first use, and handed out by reference, so an entry replaced through it changes what
 * later callers reach, while facade() gives a fresh default set.
 */
#include "ui/records/KSDeviceFileServices.h"

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"

namespace {
// Asked anew inside each entry, so no entry holds on to a user manager. Without one, the entries
// answer false or 0, and end does nothing.
std::shared_ptr<DEZUVUserMgr> u() { return DEZUVGlobalMgr::getInstance()->userMgr(); }
}  // namespace

KSDeviceFileServices& KSDeviceFileServices::shared() {
    static KSDeviceFileServices services = facade();
    return services;
}

KSDeviceFileServices KSDeviceFileServices::facade() {
    KSDeviceFileServices s;
    s.begin = [](DEZUVDeviceFileOptDelegate* d) { return u() && u()->deviceFileOptBegin(d); };
    s.recvStat = [] { return u() && u()->deviceFileOptRecvStat(); };
    s.end = [] {
        if (u()) u()->deviceFileOptEnd();
    };
    s.count = [] { return u() ? u()->deviceFileOptGetNeedSyncFileCount() : 0; };
    s.fileAtIdx = [](DEZUVDeviceTourRecordIdx* f, int i) { return u() && u()->deviceFileOptGetNeedSyncFile(f, i); };
    s.fileById = [](DEZUVDeviceTourRecordIdx* f, int id) {
        return u() && u()->deviceFileOptGetNeedSyncFileByID(f, id);
    };
    s.status = [](int* st, int* ratio, int id) {
        return u() && u()->deviceFileOptGetNeedSyncFileStatus(st, ratio, id);
    };
    s.allFinished = [] { return u() && u()->deviceFileOptIsAllNeedSyncFileFinished(); };
    s.syncFiles = [](const Files& f) { return u() && u()->deviceFileOptSyncFiles(f); };
    s.delFiles = [](const Files& f) { return u() && u()->deviceFileOptDelFiles(f); };
    return s;
}
