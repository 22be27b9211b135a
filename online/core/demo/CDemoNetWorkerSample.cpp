/*
 * Keeps the account's uploaded tours in files and answers upload, search and download from them.
 * Three levels work together: a list of vehicles, a tour list per vehicle, and one file per tour,
 * with paths built by TourListFile and TourFile from the ids. DoUpload writes all three, DoSearch
 * reads one vehicle's list, and DoDownload walks the vehicles to find a tour. Nothing is cached
 * between requests, as the lists are loaded anew each time.
 */
#include "online/core/demo/CDemoNetWorkerSample.h"

#include "online/core/demo/CDemoNetMgr.h"
#include "online/core/demo/CDemoNetVehicleSampleMgr.h"
#include "online/core/demo/CNetDemoSampleKestrovane.h"
#include "online/core/demo/DemoNetFiles.h"
#include "online/core/net/IOLCBNActionSampleDownloadSample.h"
#include "online/core/net/IOLCBNActionSampleSearchSamples.h"
#include "online/core/net/IOLCBNActionSampleUploadSample.h"

int CDemoNetWorkerSample::UploadSample(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerSample::SearchSamples(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerSample::DownloadSample(IOLCBNAction* r) { return m_pMgr->PushAction(r); }

int CDemoNetWorkerSample::ProcessAction(IOLCBNAction* request)
{
    switch (request->GetType()) {
    case 0x20001:
        DoUpload(request);
        return 0;
    case 0x20002:
        DoSearch(request);
        return 0;
    case 0x20003:
        DoDownload(request);
        return 0;
    default:
        return DEMO_NET_NOT_MINE;
    }
}

int CDemoNetWorkerSample::TourListFile(const _taguuid_t* vehicle, char* out512)
{
    // The null test comes first because the id is turned into text for the path. Callers test for
    // a current user before they get here.
    if (vehicle == nullptr) {
        return -4;
    }
    // Room for the 32 hex digits of an id and the closing zero.
    char v[33];
    DemoNetUuidStr(vehicle, v);
    return DemoNetFormatPath(out512, "%ssamples/%s/mgr.db", m_pMgr->GetCurUserPath(), v);
}

int CDemoNetWorkerSample::TourFile(const _taguuid_t* vehicle, const _taguuid_t* tour, char* out512)
{
    if (vehicle == nullptr || tour == nullptr) {
        return -4;
    }
    char v[33];
    char t[33];
    DemoNetUuidStr(vehicle, v);
    DemoNetUuidStr(tour, t);
    return DemoNetFormatPath(out512, "%ssamples/%s/tours/%s.db", m_pMgr->GetCurUserPath(), v, t);
}

int CDemoNetWorkerSample::GetVehicleTours(
    const _taguuid_t* vehicle, int begin, int end, std::vector<tagOLCBNTourInfo_t>& tours)
{
    // Cleared before the account check, so a caller never keeps old tours along with -7.
    tours.clear();
    if (!m_pMgr->HasCurUser()) {
        return -7;
    }
    char list[512];
    CDemoNetVehicleSampleMgr mgr;
    // A null vehicle or a path that cannot be built leaves the list unloaded, and the method still
    // returns 0.
    if (TourListFile(vehicle, list) == 0) {
        mgr.Load(list);
    }
    int total = 0;
    mgr.SearchTours(begin, end, 0, -1, tours, &total);
    return 0;
}

// The tour's file is copied first: the lists never name a tour without its file.
void CDemoNetWorkerSample::DoUpload(IOLCBNAction* request)
{
    auto* req = static_cast<IOLCBNActionSampleUploadSample*>(request);
    if (!m_pMgr->HasCurUser()) {
        req->SetResult(-7);
        return;
    }
    const tagOLCBNTourInfo_t* tour = req->GetTourInfo();
    const _taguuid_t* vehicle = req->GetVehicleID();
    char file[512];
    char list[512];
    char vehicles[512];
    // All three paths are built before anything is written, so a request refused with -4 leaves no
    // trace on disk.
    if (tour == nullptr || vehicle == nullptr || TourFile(vehicle, &tour->tourId, file) != 0
        || TourListFile(vehicle, list) != 0
        || DemoNetFormatPath(vehicles, "%ssamples/vehicle_mgr.db", m_pMgr->GetCurUserPath()) != 0) {
        req->SetResult(-4);
        return;
    }
    const char* src = req->GetTourFile();
    if (src == nullptr || src[0] == 0 || SysCopyFile(src, file) != 0) {
        req->SetResult(-1);
        return;
    }
    CNetDemoSampleKestrovane known;
    known.Load(vehicles);
    // The vehicle list is saved only when AddVehicle returns true. The vehicle must be in it
    // before the upload reports success, because DoDownload finds tours only through this list.
    if (known.AddVehicle(vehicle) && !known.Save(vehicles)) {
        req->SetResult(-1);
        return;
    }
    CDemoNetVehicleSampleMgr tours;
    tours.Load(list);
    tours.AddTour(*tour);
    req->SetResult(tours.Save(list) ? 0 : -1);
}

void CDemoNetWorkerSample::DoSearch(IOLCBNAction* request)
{
    auto* req = static_cast<IOLCBNActionSampleSearchSamples*>(request);
    if (!m_pMgr->HasCurUser()) {
        req->SetResult(-7, 0, 0, nullptr);
        return;
    }
    char list[512];
    CDemoNetVehicleSampleMgr tours;
    // An unusable vehicle id is no error here: the search runs on an unloaded list and answers
    // with code 0.
    if (TourListFile(req->GetVehicleID(), list) == 0) {
        tours.Load(list);
    }
    std::vector<tagOLCBNTourInfo_t> page;
    int total = 0;
    // A negative count becomes 0, so a request cannot pass the -1 that GetVehicleTours hands to
    // SearchTours.
    int count = req->GetCount() < 0 ? 0 : req->GetCount();
    tours.SearchTours(req->GetStartTime(), req->GetEndTime(), req->GetOffset(), count, page, &total);
    // The records are handed out from the local vector, so the pointer is valid only until this
    // method returns.
    req->SetResult(0, total, static_cast<int>(page.size()), page.empty() ? nullptr : page.data());
}

void CDemoNetWorkerSample::DoDownload(IOLCBNAction* request)
{
    auto* req = static_cast<IOLCBNActionSampleDownloadSample*>(request);
    if (!m_pMgr->HasCurUser()) {
        req->SetResult(-7);
        return;
    }
    char vehicles[512];
    CNetDemoSampleKestrovane known;
    // A missing tour id gets the same -17 as a tour that is not found.
    if (req->GetTourID() == nullptr
        || DemoNetFormatPath(vehicles, "%ssamples/vehicle_mgr.db", m_pMgr->GetCurUserPath()) != 0) {
        req->SetResult(-17);
        return;
    }
    known.Load(vehicles);
    // The request names a tour but no vehicle, so each known vehicle's list is searched in turn
    // and the first one that holds the tour ends the search.
    for (int i = 0; i < known.GetCount(); ++i) {
        char list[512];
        CDemoNetVehicleSampleMgr tours;
        if (TourListFile(&known.At(i), list) != 0) {
            continue;
        }
        tours.Load(list);
        if (tours.Find(req->GetTourID()) < 0) {
            continue;
        }
        char file[512];
        // Leaving the loop here leads to the -17 below, as if the tour were unknown.
        if (TourFile(&known.At(i), req->GetTourID(), file) != 0) {
            break;
        }
        // The result of the copy is the answer, so a failed copy of a listed tour is reported with
        // that code and not with -17.
        req->SetResult(DemoNetCopyOut(file, req->GetDstFile()));
        return;
    }
    req->SetResult(-17);
}
