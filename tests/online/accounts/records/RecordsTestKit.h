/*
 * Stands in for the vehicle core and the cloud around the account's drive-record and fuel code,
 * and wires them to the real stores and request manager in a gtest fixture. A test fills a
 * vehicle's tagFakeTours_t, which its sample, drive-record and fuel managers read through a shared
 * pointer, so one change shows in all three. Code under test reaches the vehicle through CTestHost
 * and CFakeCore, and its requests queue up in CFakeCloud. The fixture's Answer then takes the
 * oldest request, lets the test fill it in, finishes it and dispatches the completion. Failures
 * are scripted through the result fields, where 0 means success.
 */
#pragma once
// The drive-record and fuel side's surroundings in tests: a scripted vehicle
// core (vehicles with their sample, drive-record and fuel managers, tours with
// scripted statistics), a scripted cloud that holds every request until the
// test answers it, the account storage's real drive-record and fuel caches in
// a temporary folder, and a host that hands them to the managers. Everything
// runs on the test's thread, which stands for "Obd2LogicMainThread" and the
// phone's main thread at once.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/dashboard/ICtrl.h"
#include "core/link/IVehicleCtrl.h"
#include "core/samples/DriveFuelStat.h"
#include "core/samples/IDriveRecordCtrl.h"
#include "core/samples/IFuelCtrl.h"
#include "core/samples/IVehicleDriveRecordMgr.h"
#include "core/samples/IVehicleFuelMgr.h"
#include "core/samples/IVehicleSampleMgr.h"
#include "core/samples/IVehicleTourContainer.h"
#include "online/accounts/IOLDRHost.h"
#include "online/core/IOLIFSearchSink.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/IOLCBNActionSampleDownloadSample.h"
#include "online/core/net/IOLCBNActionSampleSearchSamples.h"
#include "online/core/net/IOLCBNActionSampleUploadSample.h"
#include "online/core/net/IOLCBNActionStatGetFuelSamples.h"
#include "online/core/net/IOLCBNActionStatGetTourSamples.h"
#include "online/core/net/IOLCBNMgrSink.h"
#include "online/core/net/IOLCBNMgrSinkSample.h"
#include "online/core/net/IOLCBNMgrSinkStat.h"
#include "online/core/net/OLNewActionID.h"
#include "online/storage/CStoCtrlDriveRecord.h"
#include "online/storage/CStoCtrlFuel.h"
#include "systemlib/system/systemapi.h"

namespace rectest {

using namespace Obd2Core;

// The fixed last byte keeps even Id(0) different from an all-zero id. The same n gives the same
// bytes, so a test can rebuild an id instead of keeping it.
inline _taguuid_t Id(uint32_t n)
{
    _taguuid_t id{};
    id.Data1 = n;
    id.Data4[7] = 0x5A;
    return id;
}

// Compares raw bytes, so both ids must be fully initialised; Id() zeroes its struct first for that
// reason.
inline bool Same(const _taguuid_t& a, const _taguuid_t& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// An end of 0 means "600 after begin": Tour(1, 1000) runs from 1000 to 1600, while Tour(1, 1000,
// 1200) keeps 1200. A tour that really ends at 0 therefore has to be set by hand.
inline tagTourSample_t Tour(uint32_t id, int begin, int end = 0)
{
    tagTourSample_t t;
    // The record is later copied as raw bytes by CloudTour and may be written to a file whole, so
    // fields not set below must hold zero and not stack leftovers.
    std::memset(&t, 0, sizeof(t));
    t.uuid = Id(id);
    t.nBeginTime = begin;
    t.nEndTime = end != 0 ? end : begin + 600;
    t.nDriveDistance = 1000;
    return t;
}

// Copies the leading bytes of a core record into the cloud's struct. This relies on
// tagTourSample_t being at least as large as tagOLCBNTourInfo_t and on both having the same layout
// over that length; a field added to just one of them breaks it.
inline tagOLCBNTourInfo_t CloudTour(uint32_t id, int begin)
{
    tagTourSample_t t = Tour(id, begin);
    tagOLCBNTourInfo_t out;
    std::memcpy(&out, &t, sizeof(out));
    return out;
}

// ---------------------------------------------------------------- scripted core

// A tour whose statistics the test sets.
class CFakeTour final : public IVehicleTour {
public:
    // The tour starts with one reference, which belongs to whoever receives the pointer and is
    // given back through Release.
    explicit CFakeTour(const tagTourSample_t& rec) : info(rec) {}
    int Release() override
    {
        // The count goes into a local because the object may be gone by the return statement, when
        // m_ref can no longer be read.
        const int left = --m_ref;
        // Counts Release calls, not destroyed tours: a tour with one extra AddRef adds 2 by the
        // time it is deleted.
        ++released;
        if (left == 0) delete this;
        return left;
    }
    int AddRef() override { return ++m_ref; }
    int GetRefCount() override { return m_ref; }
    int GetUuid(_taguuid_t* out) override { *out = info.uuid; return 0; }
    int GetTourId(_taguuid_t* out) override { *out = info.uuid; return 0; }
    int GetTourInfo(tagTourSample_t* out) override { *out = info; return 0; }
    // The answer is in the out value; the return is 0 for supported and unsupported items alike,
    // so a caller has to read both.
    int IsSupportItem(int item, int* supported) override
    {
        *supported = item == 1052 ? 1 : 0;
        return 0;
    }
    // Gives n ratios that add up to 100, or fails with proportionResult after spoiling the array,
    // so a caller that uses the ratios without checking the result shows -99 values.
    int GetProportionStat(int, int n, const tagMonitorPartitionParam_t*, int* ratios) override
    {
        if (proportionResult != 0) {
            // A failing computation may have scribbled over the ratios.
            for (int i = 0; i < n; ++i) ratios[i] = -99;
            return proportionResult;
        }
        // The first part takes what the others leave: n = 4 gives 70, 10, 10, 10 and n = 1 gives
        // 100. With more than 11 parts the first ratio would turn negative.
        for (int i = 0; i < n; ++i) ratios[i] = i == 0 ? 100 - 10 * (n - 1) : 10;
        return 0;
    }
    // Fails without touching either value, so callers have to cope with an item that has no
    // minimum and maximum.
    int GetItemMinMax(int, tagMonitorValue_t*, tagMonitorValue_t*) override { return -20; }
    // Builds a series from the test's vectors. Kind 3 takes doubles from reals, kind 4 gives
    // zeroed points, as many as ints has entries, and other kinds give 32-bit integers from ints.
    // The arrays are allocated anew per call and not kept here, so the receiver frees them,
    // choosing the type of pValues by uKind.
    int GetContinuousStat(int, int, int, int, tagMonitorValueSamples_t* out) override
    {
        // A scripted failure returns before the struct is cleared, so the caller's own contents
        // stay as they were.
        if (seriesResult != 0) return seriesResult;
        std::memset(out, 0, sizeof(*out));
        out->uKind = static_cast<uint32_t>(seriesKind);
        const int n = static_cast<int>(seriesKind == 3 ? reals.size() : ints.size());
        out->nCount = n;
        // One element more than nCount is allocated here and for the values below. For doubles and
        // integers that spare value is left unset, so readers must stop at nCount.
        out->pBegins = new int64_t[static_cast<size_t>(n) + 1]();
        out->pEnds = new int64_t[static_cast<size_t>(n) + 1]();
        if (seriesKind == 3) {
            auto* v = new double[static_cast<size_t>(n) + 1];
            for (int i = 0; i < n; ++i) v[i] = reals[static_cast<size_t>(i)];
            out->pValues = v;
        } else if (seriesKind == 4) {
            out->pValues = new tagPoint_t[static_cast<size_t>(n) + 1]();
        } else {
            auto* v = new int32_t[static_cast<size_t>(n) + 1];
            for (int i = 0; i < n; ++i) v[i] = ints[static_cast<size_t>(i)];
            out->pValues = v;
        }
        return 0;
    }
    // On success the caller receives a new array of three points to free with delete[].
    int GetTrackShapePoints(int* count, tagPoint_t** points) override
    {
        // The failure path leaves a count and a non-null pointer that was never allocated. A
        // caller must go by the result alone: testing the pointer for null before reading or
        // freeing it would not help.
        if (trackResult != 0) {
            *count = 77;  // what a failing core may leave behind
            *points = reinterpret_cast<tagPoint_t*>(0x10);
            return trackResult;
        }
        *count = 3;
        *points = new tagPoint_t[3]{{1, 2}, {3, 4}, {5, 6}};
        return 0;
    }
    // Ignores the item and partition arguments and hands out two fixed sections in a new array. It
    // shares trackResult with the other two track calls, so one setting fails all three, here too
    // with a bogus pointer.
    int GetTrackWeightSections(int, int, const tagMonitorPartitionParam_t*, int* count,
                               tagGeoWeightSection_t** sections) override
    {
        if (trackResult != 0) {
            *count = 55;
            *sections = reinterpret_cast<tagGeoWeightSection_t*>(0x10);
            return trackResult;
        }
        *count = 2;
        *sections = new tagGeoWeightSection_t[2]{{0, 2, 0}, {2, 1, -1}};
        return 0;
    }
    // Follows the same success and failure rules as the track shape. The single point sits at 7, 8
    // with the integer value 42, which a test can look for after conversion.
    int GetTrackWeightImportPois(int, int, const tagMonitorPartitionParam_t*, int* count,
                                 tagGeoImportantPoi_t** pois) override
    {
        if (trackResult != 0) {
            *count = 44;
            *pois = reinterpret_cast<tagGeoImportantPoi_t*>(0x10);
            return trackResult;
        }
        *count = 1;
        *pois = new tagGeoImportantPoi_t[1]{};
        (*pois)[0].stPos = {7, 8};
        (*pois)[0].stValue.iKind = 0;
        (*pois)[0].stValue.iValue = 42;
        return 0;
    }

    // A copy of the record, so later changes to the vehicle's list do not reach a tour already
    // handed out.
    tagTourSample_t info;
    int seriesKind = 0;
    int seriesResult = 0;
    std::vector<int> ints;
    std::vector<double> reals;
    int proportionResult = 0;
    int trackResult = 0;
    // Shared by all fake tours and not reset anywhere in the kit, so a test should compare it with
    // the value it had at the start or clear it first.
    static inline int released = 0;

private:
    // Private, so that a tour can be destroyed through Release alone; a stack object or an outside
    // delete does not compile.
    ~CFakeTour() = default;
    int m_ref = 1;
};

// A vehicle's tour list: the sample manager's upload listing and the drive
// record or fuel manager's tours, figures and period statistics.
struct tagFakeTours_t {
    // The order matters: the time-span query answers with a first index and a count, which
    // describes one unbroken run only while the begin times are sorted.
    std::vector<tagTourSample_t> list;            // newest first
    // May be shorter than the list; entries past its end count as not waiting. The same goes for
    // unpackable, whose absent entries count as loadable.
    std::vector<uint8_t> waiting;                 // per list entry: 1 waits for upload
    std::vector<uint8_t> unpackable;              // per list entry: 1 cannot be loaded
    // Runs on each tour the drive-record or fuel manager creates, before the caller sees it. It is
    // the way to script tours that do not exist yet when the test is set up.
    std::function<void(CFakeTour*)> shape;        // sets a handed-out tour's statistics
    int packFileCalls = 0;
};

class CFakeSampleMgr final : public IKestrovanePrototal, public IVehicleSampleMgr {
public:
    // The pointer is borrowed from the vehicle, which must outlive the manager.
    explicit CFakeSampleMgr(tagFakeTours_t* t) : tours(t) {}
    int Init(CVehicleToolBox*) override { return 0; }
    int Uninit() override { return 0; }
    int Process() override { return 0; }
    int GetPollRequest(_tagVSDAContentRequest_t*, _tagVSDAContentRequest_t*) override { return -17; }
    int OnContentUpdated(const _tagVSDAContentRequest_t*) override { return 0; }
    int GetInstantRequest(_tagVSDAContentRequest_t*) override { return -17; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int ForceSaveToFileSys() override { return 0; }
    int IsNeedUpdate() override { return 0; }
    int GetTourCount(int* n) override { *n = static_cast<int>(tours->list.size()); return 0; }
    int GetTourCountInTimeSpan(int, int, int* first, int* count) override { *first = 0; *count = 0; return 0; }
    int GetTourInfoByIdx(int, tagTourSample_t*) override { return -1; }
    int GetTourSampleById(const _taguuid_t&, ITourSample**) override { return -17; }
    int GetTourSampleByIdx(int, ITourSample**) override { return -1; }
    int GetToursBeginTime(int* out) override { *out = 0; return 0; }
    int GetToursEndTime(int* out) override { *out = 0; return 0; }
    int IsHasTour(const _taguuid_t*, int* has) override { *has = 0; return 0; }
    // Starts an upload walk by noting the list indexes that wait: waiting = {1, 0, 1} gives listed
    // = {0, 2} and a count of 2. The result is 5 when nothing waits. Since indexes are kept, the
    // tour list must not be reordered or shortened until the walk ends.
    int BeginUploadTours(int* count) override
    {
        ++listings;
        // Set before the outcome is known, so it is true after the empty result 5 as well and
        // falls back only in EndUploadTours. A test can use it to see whether a walk was closed.
        open = true;
        // One before the first entry, because NextUploadTour advances before it reads.
        cursor = -1;
        listed.clear();
        for (size_t i = 0; i < tours->list.size(); ++i) {
            if (i < tours->waiting.size() && tours->waiting[i] != 0) listed.push_back(i);
        }
        *count = static_cast<int>(listed.size());
        return listed.empty() ? 5 : 0;
    }
    // Writes the next waiting tour to the file named in pack->path, which the caller must set
    // beforehand. It returns 5 at the end of the walk, 10 for a tour marked unpackable and -1 when
    // the file cannot be opened.
    int NextUploadTour(tagDataPack_t* pack, tagTourSample_t* info) override
    {
        // Moving on before any check means that a tour which fails to load is passed over by the
        // next call, so one bad tour does not hold up the rest.
        ++cursor;
        if (cursor >= static_cast<int>(listed.size())) return 5;
        const size_t at = listed[static_cast<size_t>(cursor)];
        // Counts attempts, including those that then fail with 10, but not the call that finds the
        // end of the list.
        ++loads;
        if (at < tours->unpackable.size() && tours->unpackable[at] != 0) return 10;
        *info = tours->list[at];
        FILE* f = SysFOpen(pack->path, "wb");
        if (f == nullptr) return -1;
        fputs("tour", f);
        fclose(f);
        return 0;
    }
    // Clears the waiting flag by id and returns 0 even for an unknown id. The running walk keeps
    // its own index list, so marking a tour in the middle of it does not shift the cursor; the
    // next BeginUploadTours leaves the tour out.
    int SetTourUploaded(const _taguuid_t* tour) override
    {
        for (size_t i = 0; i < tours->list.size(); ++i) {
            if (Same(tours->list[i].uuid, *tour) && i < tours->waiting.size()) tours->waiting[i] = 0;
        }
        return 0;
    }
    int EndUploadTours() override
    {
        open = false;
        return 0;
    }
    // A downloaded file holds the tour's record (the test writes it).
    int CreateTourSampleFromPack(const tagDataPack_t* pack, ITourSample** out) override;

    tagFakeTours_t* tours;
    std::vector<size_t> listed;
    int cursor = -1;
    bool open = false;
    // Number of walks begun, empty ones included, so a test can tell that no listing took place.
    int listings = 0;
    int loads = 0;
};

// A tour sample made from a file.
class CFakeTourSample final : public ITourSample {
public:
    // Keeps its own copy of the record and starts with one reference, owned by the receiver.
    explicit CFakeTourSample(const tagTourSample_t& r) : rec(r) {}
    int Release() override
    {
        const int left = --m_ref;
        if (left == 0) delete this;
        return left;
    }
    int AddRef() override { return ++m_ref; }
    int GetRefCount() override { return m_ref; }
    int GetUuid(_taguuid_t* out) override { *out = rec.uuid; return 0; }
    int GetTourInfo(tagTourSample_t* out) override { *out = rec; return 0; }
    int IsRecording() override { return 0; }
    tagTourSample_t rec;

private:
    ~CFakeTourSample() = default;
    int m_ref = 1;
};

// Reads the record back as raw bytes, so the test has to write a whole tagTourSample_t. It stands
// down here because it needs the complete CFakeTourSample type.
inline int CFakeSampleMgr::CreateTourSampleFromPack(const tagDataPack_t* pack, ITourSample** out)
{
    FILE* f = SysFOpen(pack->path, "rb");
    if (f == nullptr) return -1;
    tagTourSample_t rec;
    const size_t got = fread(&rec, 1, sizeof(rec), f);
    fclose(f);
    // A shorter file is refused: the four-byte "tour" file that NextUploadTour writes would end
    // here. Bytes after a full record are ignored, and on failure the out pointer is not written.
    if (got != sizeof(rec)) return -22;
    *out = new CFakeTourSample(rec);
    return 0;
}

// The drive-record (Fuel false) or fuel manager of a vehicle.
template <bool Fuel>
class CFakeTotalsMgr final : public IKestrovanePrototal,
                             public IVehicleTourContainer,
                             public std::conditional_t<Fuel, IVehicleFuelMgr, IVehicleDriveRecordMgr> {
public:
    using Summary = std::conditional_t<Fuel, tagVFuelTourInfo_t, tagVDRTourInfo_t>;
    using Item = std::conditional_t<Fuel, tagVFuelSampleItem_t, tagVDRSampleItem_t>;
    using Listen = std::conditional_t<Fuel, IVehicleFuelMgrListen, IVehicleDriveRecordMgrListen>;

    explicit CFakeTotalsMgr(tagFakeTours_t* t) : tours(t) {}
    int Init(CVehicleToolBox*) override { return 0; }
    int Uninit() override { return 0; }
    int Process() override { return 0; }
    int GetPollRequest(_tagVSDAContentRequest_t*, _tagVSDAContentRequest_t*) override { return -17; }
    int OnContentUpdated(const _tagVSDAContentRequest_t*) override { return 0; }
    int GetInstantRequest(_tagVSDAContentRequest_t*) override { return -17; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int ForceSaveToFileSys() override { return 0; }
    int IsNeedUpdate() override { return 0; }

    int GetTourCount(int* n) override { *n = static_cast<int>(tours->list.size()); return 0; }
    // Counts tours whose begin time lies in the span, both ends included; end times play no part.
    // With begins 300, 200, 100 a span of 100 to 200 gives first = 1 and count = 2.
    int GetTourCountInTimeSpan(int begin, int end, int* first, int* count) override
    {
        if (spanResult != 0) return spanResult;
        // -1 marks "no match yet", since 0 is a valid index. It is turned into 0 before it leaves,
        // so a caller must look at the count to recognise an empty span.
        int f = -1, n = 0;
        for (size_t i = 0; i < tours->list.size(); ++i) {
            const int b = tours->list[i].nBeginTime;
            if (b >= begin && b <= end) {
                if (f < 0) f = static_cast<int>(i);
                ++n;
            }
        }
        *first = f < 0 ? 0 : f;
        *count = n;
        return 0;
    }
    int GetTourInfoByIdx(int idx, tagTourSample_t* out) override
    {
        // The negative test has to come before the cast to size_t below, which would turn -1 into
        // a huge index.
        if (idx < 0 || idx >= static_cast<int>(tours->list.size())) return -1;
        *out = tours->list[static_cast<size_t>(idx)];
        return 0;
    }
    // Creates a new tour object on each successful call, so two calls with one id give two
    // objects, and the caller owes a Release for each.
    int GetTourById(const _taguuid_t& id, IVehicleTour** out) override
    {
        for (const auto& t : tours->list) {
            if (Same(t.uuid, id)) {
                *out = Make(t);
                return 0;
            }
        }
        return -1;
    }
    int GetTourByIdx(int, IVehicleTour**) override { return -1; }
    int CreateTour(ITourSample* sample, IVehicleTour** out) override
    {
        // Just the record is taken over; the sample is not kept, so its reference stays the
        // caller's to release.
        tagTourSample_t rec;
        sample->GetTourInfo(&rec);
        *out = Make(rec);
        return 0;
    }

    int SetListener(Listen*) override { return 0; }
    int ClearListener() override { return 0; }
    int GetMonitorItemById(int, tagMonitorItem_t*) override { return -1; }
    int GetMonitorItemValueRange(int, tagMonitorValue_t*, tagMonitorValue_t*) override { return -1; }
    int GetMonitorItemEnumTexts(int, int*, tagMonitorItemValue_t**) override { return -1; }
    int GetAddTourInfo(Summary* out) override { *out = add; return 0; }
    int GetCurTourInfo(Summary* out) override { *out = cur; return 0; }
    // Both clear calls add to the same counter, so clears tells how many resets happened but not
    // which figures were reset.
    int ClearAddTourInfo() override { ++clears; add = Summary{}; return 0; }
    int ClearCurTourInfo() override { ++clears; cur = Summary{}; return 0; }
    // Returns one item that spans exactly the requested period, so a test can recognise its own
    // begin and end in the result. The caller frees the array.
    int SearchSamples(int begin, int end, int, int* count, Item** samples) override
    {
        // Counted before the scripted failure, so failed searches show up too and a test can prove
        // whether local statistics were asked at all.
        ++localSearches;
        if (localResult != 0) return localResult;
        *count = 1;
        *samples = new Item[1]{};
        (*samples)[0].beginTime = begin;
        (*samples)[0].endTime = end;
        return 0;
    }
    // A statistics file is the core's data pack of period records.
    int UnpackSearchSamples(const tagDataPack_t* pack, int* count, void** samples) override
    {
        // Unpacking takes two steps: the pack becomes a plain byte buffer, then the buffer becomes
        // an array of this manager's item type.
        uint8_t* data = nullptr;
        int size = 0;
        const int unpacked = UnpackDataPack(pack, &data, &size);
        if (unpacked != 0) return unpacked;
        Item* items = nullptr;
        int r = 0;
        // Chosen at compile time, because the two readers take different item types and the unused
        // branch would not compile.
        if constexpr (Fuel) {
            r = ReadVFuelSamples(data, size, count, &items);
        } else {
            r = ReadVDRSamples(data, size, count, &items);
        }
        // Freed before the result is looked at, so a buffer that unpacked well but could not be
        // read is released as well.
        delete[] data;
        // The array leaves as void*, so the caller has to know from the kind of manager which item
        // type to cast it to and free it as.
        if (r == 0) *samples = items;
        return r;
    }

    // The one place where this manager creates tours, so lookups by id and tours made from samples
    // are shaped alike. An empty shape is skipped, since calling an empty std::function throws.
    CFakeTour* Make(const tagTourSample_t& t)
    {
        auto* tour = new CFakeTour(t);
        if (tours->shape) tours->shape(tour);
        return tour;
    }

    tagFakeTours_t* tours;
    Summary add{};
    Summary cur{};
    int clears = 0;
    // A non-zero value makes the time-span query fail with it and leave both outputs untouched.
    int spanResult = 0;
    int localResult = 0;
    int localSearches = 0;
};

using CFakeDRMgr = CFakeTotalsMgr<false>;
using CFakeFuelMgr = CFakeTotalsMgr<true>;

// A statistics file of count day records, as the cloud writes it.
inline void WriteSamplesFile(const std::string& path, int count, int firstBegin)
{
    // The items start zeroed and just their begin times are set below: a count of 3 with
    // firstBegin 100 gives 100, 101 and 102, enough to tell the records and their order apart.
    std::vector<tagVDRSampleItem_t> items(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) items[static_cast<size_t>(i)].beginTime = firstBegin + i;
    tagDataPack_t pack;
    std::memset(&pack, 0, sizeof(pack));
    pack.isFile = 1;
    // Copies at most one byte less than the field holds; together with the memset above this keeps
    // the path zero-terminated. A longer path would be cut off.
    std::strncpy(pack.path, path.c_str(), sizeof(pack.path) - 1);
    // A failed ASSERT leaves this helper, not the calling test, which runs on unless it checks for
    // the failure itself.
    ASSERT_EQ(PackVDRSamples(items.data(), count, &pack), 0);
}

class CFakeVehicle final : public IKestrovane {
public:
    // The managers receive the address of this object's own tours member, so a vehicle must stay
    // where it was built: a copy's managers would still read the first vehicle's list.
    explicit CFakeVehicle(const _taguuid_t& id) : uuid(id), samples(&tours), dr(&tours), fuel(&tours) {}
    int GetUuid(_taguuid_t* out) override { *out = uuid; return 0; }
    int SetConnectListen(IVehicleConnectListen*) override { return 0; }
    int ClearConnectListen() override { return 0; }
    int Start(IPSChunnel*, IOSChunnel*, IOBD2DataChunnel*) override { return -1; }
    int Stop() override { return 0; }
    int DeviceSetX28() override { return -1; }
    int DeviceGetID(char*) override { return -1; }
    int DeviceUpdateSoftware(IObd2DevicesoftWareUpdateListener*, const char*) override { return -1; }
    int DeviceSetSwitchX08(int32_t) override { return -1; }
    int DeviceFileOptBegin(IVehicleDeviceFileOptListener*) override { return -1; }
    int DeviceFileOptList() override { return -1; }
    int DeviceFileOptDownload(const tagOBD2DeviceTourRecordIdx_t*) override { return -1; }
    int DeviceFileOptDelete(const tagOBD2DeviceTourRecordIdx_t*) override { return -1; }
    int DeviceFileOptEnd() override { return -1; }
    int GetConnectState() override { return 0; }
    int GetConnectStateText(char16_t*) override { return 0; }
    // Hands out a member without passing on ownership. The pointer lives as long as the vehicle
    // and must not be deleted; the same holds for the fuel and drive-record managers.
    int GetSampleMgr(IKestrovanePrototal** out) override { *out = &samples; return 0; }
    // Managers the kit does not provide give both a null pointer and an error, so either check on
    // the caller's side catches them.
    int GetVIMgr(IKestrovanePrototal** out) override { *out = nullptr; return -1; }
    int GetWarningMgr(IKestrovanePrototal** out) override { *out = nullptr; return -1; }
    int GetDiagnoseMgr(IKestrovanePrototal** out) override { *out = nullptr; return -1; }
    int GetFuelMgr(IKestrovanePrototal** out) override { *out = &fuel; return 0; }
    int GetDriveRecordMgr(IKestrovanePrototal** out) override { *out = &dr; return 0; }
    int SetSetting(const tagVehicleSetting_t*) override { return -1; }
    int GetSetting(tagVehicleSetting_t*) override { return -1; }
    int ResetSetting(tagVehicleSetting_t*) override { return -1; }
    int SaveSetting() override { return 0; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int SaveAll() override { return 0; }

    _taguuid_t uuid;
    tagFakeTours_t tours;
    CFakeSampleMgr samples;
    CFakeDRMgr dr;
    CFakeFuelMgr fuel;
};

// The account-wide item controllers: items 1 to 3 as integers 0 to 2 with
// five enumeration texts each (more than the value range holds).
class CFakeItemCtrl final : public IDriveRecordCtrl, public IFuelCtrl {
public:
    int GetMonitorItemCnt(int* count) override { *count = 3; return 0; }
    // Indexes count from 0 and item ids from 1, so index 2 gives item 3. The index itself is not
    // checked against the count.
    int GetMonitorItemByIdx(int index, tagMonitorItem_t* item) override { return GetMonitorItemById(index + 1, item); }
    // Accepts any id and fills in just the id and the kind; other fields of the item keep what the
    // caller had in them.
    int GetMonitorItemById(int itemId, tagMonitorItem_t* item) override
    {
        item->iItemId = itemId;
        item->iKind = 0;
        return 0;
    }
    int GetMonitorItemValueRange(int, tagMonitorValue_t* min, tagMonitorValue_t* max) override
    {
        min->iKind = 1;
        min->iValue = 0;
        max->iKind = 1;
        max->iValue = 2;
        return 0;
    }
    int GetMonitorItemEnumTexts(int, int* count, tagMonitorItemValue_t** texts) override
    {
        *count = 5;
        *texts = new tagMonitorItemValue_t[5]{};
        // The texts carry the values 0 to 4 while the range ends at 2, so the last two lie outside
        // it. Code that sizes a table by the range gets 2 - 0 + 1 = 3 places and must not copy all
        // five.
        for (int i = 0; i < 5; ++i) {
            (*texts)[i].stValue.iKind = 1;
            (*texts)[i].stValue.iValue = i;
        }
        return 0;
    }
    int Init(CToolBox*) override { return 0; }
    int Uninit() override { return 0; }
    int ForceSaveStaticInfo() override { return 0; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int ForceSaveToFileSys() override { return 0; }
};

class CFakeCore final : public ICtrl, public IVehicleCtrl {
public:
    // The returned pointer is borrowed and stays valid when more vehicles are added, because the
    // vector moves its unique_ptrs and not the vehicles.
    CFakeVehicle* AddVehicle(uint32_t n)
    {
        vehicles.push_back(std::make_unique<CFakeVehicle>(Id(n)));
        return vehicles.back().get();
    }
    // ICtrl
    int GetVISkinCtrl(IVISkinCtrl** out) override { *out = nullptr; return -1; }
    int GetVIUnitCtrl(IVIUnitCtrl** out) override { *out = nullptr; return -1; }
    int GetDiagnoseUnitCtrl(IDiagnoseUnitCtrl** out) override { *out = nullptr; return -1; }
    int GetWarningUnitCtrl(IWarningUnitCtrl** out) override { *out = nullptr; return -1; }
    // The core is its own vehicle controller, so this pointer lives exactly as long as the core.
    int GetVehicleCtrl(IVehicleCtrl** out) override { *out = this; return 0; }
    // One object serves as both item controllers, so drive-record and fuel items have the same
    // ids, range and texts.
    int GetDriveRecordCtrl(IDriveRecordCtrl** out) override { *out = &items; return 0; }
    int GetFuelCtrl(IFuelCtrl** out) override { *out = &items; return 0; }
    int SetKeepDays(int) override { return 0; }
    int GetKeepDays(int*) override { return 0; }
    int GetMaxKeepDays(int*) override { return 0; }
    int ResetKeepDays(int*) override { return 0; }
    int ForceSaveStaticInfo() override { return 0; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int ForceSaveToFileSys() override { return 0; }
    int DeviceCmdATX28(IOBD2DataChunnel*) override { return -1; }
    int DeviceGetATX03Info(IOBD2DataChunnel*, char*) override { return -1; }
    int DeviceUpdateSoftware(IOBD2DataChunnel*, IObd2DevicesoftWareUpdateListener*, const char*) override
    {
        return -1;
    }
    int DeviceSetATX08(IOBD2DataChunnel*, int) override { return -1; }
    int Init(CToolBox*) override { return 0; }
    int Uninit() override { return 0; }
    // IVehicleCtrl
    int GetCount(int* out) override { *out = static_cast<int>(vehicles.size()); return 0; }
    int GetByIndex(int index, IKestrovane** out) override
    {
        *out = nullptr;
        // An index out of range gives -4, whereas an unknown id below gives -17. In both cases the
        // out pointer has already been set to null.
        if (index < 0 || index >= static_cast<int>(vehicles.size())) return -4;
        *out = vehicles[static_cast<size_t>(index)].get();
        return 0;
    }
    int GetByUuid(const _taguuid_t* id, IKestrovane** out) override
    {
        *out = nullptr;
        for (auto& v : vehicles) {
            if (Same(v->uuid, *id)) {
                *out = v.get();
                return 0;
            }
        }
        return -17;
    }
    int Add(int, IKestrovane**) override { return -1; }
    int Remove(const _taguuid_t*) override { return -1; }
    int SyncList(int, const _taguuid_t*) override { return -1; }
    int SaveSettings() override { return 0; }
    int PauseAll() override { return 0; }
    int ResumeAll() override { return 0; }
    int SaveAll() override { return 0; }

    std::vector<std::unique_ptr<CFakeVehicle>> vehicles;
    CFakeItemCtrl items;
};

// ---------------------------------------------------------------- scripted cloud

// Holds every request until the test answers it.
class CFakeCloud final : public IOLCBNMgrSink, public IOLCBNMgrSinkSample, public IOLCBNMgrSinkStat {
public:
    int Start() override { return 0; }
    int Stop() override { return 0; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    IOLCBNMgrSinkUser* GetUserSink() override { return nullptr; }
    // The cloud acts as its own sample and statistics sink, so both kinds of request end in one
    // queue. The other sinks are null, and code that needs them cannot run against this kit.
    IOLCBNMgrSinkSample* GetSampleSink() override { return this; }
    IOLCBNMgrSinkMB* GetMBSink() override { return nullptr; }
    IOLCBNMgrSinkDiag* GetDiagSink() override { return nullptr; }
    IOLCBNMgrSinkWarn* GetWarnSink() override { return nullptr; }
    IOLCBNMgrSinkStat* GetStatSink() override { return this; }
    IOLCBNMgrSinkGroup* GetGroupSink() override { return nullptr; }
    IOLCBNMgrSinkNotify* GetNotifySink() override { return nullptr; }
    int SearchDeviceVersion(IOLCBNAction*) override { return -1; }
    int DownloadDeviceSoftware(IOLCBNAction*) override { return -1; }
    int UploadSample(IOLCBNAction* r) override { return Hold(r); }
    int SearchSamples(IOLCBNAction* r) override { return Hold(r); }
    int DownloadSample(IOLCBNAction* r) override { return Hold(r); }
    int GetFuelSamples(IOLCBNAction* r) override { return Hold(r); }
    int GetTourSamples(IOLCBNAction* r) override { return Hold(r); }

    // Returning 0 tells the request manager that the request was accepted; nothing completes until
    // the test answers. The pointer is borrowed, as the manager still owns the request.
    int Hold(IOLCBNAction* r)
    {
        held.push_back(r);
        ++sent;
        return 0;
    }
    // The oldest held request (and forgets it); null when none.
    template <class R>
    R* Take()
    {
        if (held.empty()) return nullptr;
        // Requests of all kinds share one queue in the order sent. The cast below is not checked
        // at run time, so the test must name the type of the oldest request, not of the one it is
        // interested in.
        IOLCBNAction* r = held.front();
        held.erase(held.begin());
        return static_cast<R*>(r);
    }
    std::vector<IOLCBNAction*> held;
    // Grows with each request and does not drop when one is taken, so it shows how many were sent
    // in total, while held shows those still open.
    int sent = 0;
};

// ---------------------------------------------------------------- host and fixture

class CTestHost final : public IOLDRHost {
public:
    ICtrl* GetCoreCtrl() override { return core; }
    int IsOnline() override { return online; }
    IOLCBSMgrSinkDriveRecord* GetStoDriveRecord() override { return stoDR; }
    IOLCBSMgrSinkFuel* GetStoFuel() override { return stoFuel; }
    ICtrl* core = nullptr;
    // A test starts offline and has to set this itself before it expects cloud traffic.
    int online = 0;
    IOLCBSMgrSinkDriveRecord* stoDR = nullptr;
    IOLCBSMgrSinkFuel* stoFuel = nullptr;
};

struct CSink final : public IOLIFSearchSink {
    // Keeps the results in order of arrival, so a test can check both the outcome and that a
    // search finished exactly once.
    void OnFinished(int result) override { results.push_back(result); }
    void OnPicUpdate(int, int) override {}
    std::vector<int> results;
};

class RecordsTest : public ::testing::Test {
protected:
    static constexpr int64_t kNow = 1700000000;

    void SetUp() override
    {
        // Has to be a writable array, because mkdtemp replaces the X characters in place with the
        // name it picked. Each test gets a folder of its own, so cached files cannot leak from one
        // test to the next.
        char tmpl[] = "/tmp/kv_olrec_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = std::string(tmpl) + "/";
        m_work = m_root + "work/";
        m_user = m_root + "user/";
        std::filesystem::create_directories(m_work + "logic_net/dr/tour/");
        std::filesystem::create_directories(m_work + "logic_net/fuel/");
        std::filesystem::create_directories(m_user);
        // Installed before the stores and the request manager are built, so any time they read
        // comes from the test clock.
        SysTestClockInstall(1000, kNow);
        ASSERT_EQ(OLSetWorkPath(m_work.c_str()), 0);
        m_stoDR = std::make_unique<CStoCtrlDriveRecord>(m_user.c_str());
        m_stoFuel = std::make_unique<CStoCtrlFuel>(m_user.c_str());
        // The host holds plain pointers, so it is filled once the stores exist; the fixture
        // remains the owner.
        m_host.core = &m_core;
        m_host.stoDR = m_stoDR.get();
        m_host.stoFuel = m_stoFuel.get();
        // The manager gets the fake cloud as its sink and is then registered globally, so code
        // that fetches the global manager sends its requests to the test.
        m_net = std::make_unique<COLNetActionMgr>(&m_cloud);
        OLSetNetActionMgr(m_net.get());
        ASSERT_EQ(m_net->Start(), 0);
    }
    void TearDown() override
    {
        // Requests still held belong to the request manager, which releases them.
        m_net->Stop();
        // The global pointer is cleared before the manager is destroyed, so nothing can reach a
        // dead manager through it.
        OLSetNetActionMgr(nullptr);
        m_net.reset();
        m_stoFuel.reset();
        m_stoDR.reset();
        OLSetWorkPath("");
        SysTestClockRemove();
        // With an error code remove_all reports a failure instead of throwing, so a leftover
        // folder does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    // Answers the oldest held request and runs its completion.
    template <class R>
    R* Answer(const std::function<void(R*)>& set)
    {
        // Removes the request from the queue first. If its completion sends a follow-up request,
        // that one is queued behind those still held and a later Answer call picks it up.
        R* r = m_cloud.Take<R>();
        if (r == nullptr) {
            // Marks the test as failed but lets it run on, so a caller that uses the returned
            // request should check it for null.
            ADD_FAILURE() << "no request held";
            return nullptr;
        }
        set(r);
        // The answer has to be filled in before this point: Finish marks the request as done and
        // DispatchFinished then runs the completion on the test's own thread. When Answer returns,
        // its effects can be checked without waiting.
        r->Finish();
        m_net->DispatchFinished();
        return r;
    }

    // Asks the production path function for the file, so tests follow along if the naming or
    // folder scheme changes.
    std::string TourFile(const _taguuid_t& id)
    {
        char path[SYS_MAX_PATH];
        EXPECT_EQ(OLNetGetDRTourFile(&id, path), 0);
        return path;
    }

    std::string m_root;
    std::string m_work;
    std::string m_user;
    // Members are destroyed in reverse order of declaration, so the core, cloud and host outlive
    // the stores and the request manager declared below, which holds the cloud's address.
    CFakeCore m_core;
    CFakeCloud m_cloud;
    CTestHost m_host;
    std::unique_ptr<CStoCtrlDriveRecord> m_stoDR;
    std::unique_ptr<CStoCtrlFuel> m_stoFuel;
    std::unique_ptr<COLNetActionMgr> m_net;
};

}  // namespace rectest
