/*
 * Answers tour, sample and monitor-item queries for two kinds of manager from one template. Open
 * builds four workers and takes the core's controllers, Run gives each worker a step, and Close
 * removes the unanswered requests from the workers before destroying them, so that the next Open
 * can start them again. The facade methods check their arguments and the opened flag, then pass
 * the call to a worker, to the item controller or to the vehicle's manager. The workers exist only
 * between Open and Close, so the flag has to be tested before a worker is used.
 */
#pragma once
// What the drive-record and the fuel manager share: the opened flag, the core
// references taken at Open, the tour search, tour download, sample search and
// related-tour workers, and every operation that differs only in the core
// controller, the vehicle's manager and the summary record. The managers hold
// no lock: facade calls come under the interface mutex, steps on the logic
// thread, and each worker guards itself.
//
// TTraits gives: Iface (the interface block), Ctrl (core item controller),
// VehicleMgr (the vehicle's manager), Summary and CoreSummary, SampleWorker,
// RelWorker, Sample (the period record), kFuel, GetCtrl(core, &ctrl),
// GetVehicleMgr(vehicle, &mgr), ItemIdAt(index, &id) (0, or -4 outside the
// item order; null when the controller's own order holds).
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/dashboard/ICtrl.h"
#include "core/samples/IVehicleTour.h"
#include "online/accounts/COLWorkerDRDownloadTour.h"
#include "online/accounts/COLWorkerDRSearchTour.h"
#include "online/accounts/IOLDRHost.h"
#include "online/accounts/OLDRVehicleLookup.h"
#include "online/core/COLMgr.h"
#include "online/core/OLRecordConverters.h"

// A derived manager adds its own work through OnOpen, OnClose and OnRun, leaving the order of
// steps in Open, Close and Run as it stands here.
template <class TTraits>
class TOLMgrTourRecords : public COLMgr, public TTraits::Iface {
public:
    using Summary = typename TTraits::Summary;
    using Sample = typename TTraits::Sample;

    // The host is kept as a plain pointer and not deleted here, so it has to outlive the manager
    // and its workers.
    explicit TOLMgrTourRecords(IOLDRHost* host) : m_pHost(host) {}
    ~TOLMgrTourRecords() override = default;
    TOLMgrTourRecords(const TOLMgrTourRecords&) = delete;
    TOLMgrTourRecords& operator=(const TOLMgrTourRecords&) = delete;

    int Open(int online, const tagOLUserLoginResult_t*) override
    {
        // A second Open is refused, since it would replace workers that still hold requests.
        if (m_bOpened != 0) {
            return -1;
        }
        m_pSearch = std::make_unique<COLWorkerDRSearchTour>(m_pHost);
        m_pDownload = std::make_unique<COLWorkerDRDownloadTour>(m_pHost);
        m_pSample = std::make_unique<typename TTraits::SampleWorker>(m_pHost);
        // Built last because it receives plain pointers to the search and download workers.
        m_pRel = std::make_unique<typename TTraits::RelWorker>(m_pHost, m_pSearch.get(), m_pDownload.get());
        // Restarts the carried requests while the manager still counts as closed. A sink that is
        // told of a refusal in here and calls straight back into a search method gets -1.
        ResumeCarried();
        OnOpen(online);
        m_pCore = m_pHost != nullptr ? m_pHost->GetCoreCtrl() : nullptr;
        m_pVehicles = OLDRVehicleCtrlOf(m_pCore);
        // Reset first because the result of GetCtrl is not looked at: a null m_pCtrl is what later
        // tells the item methods to answer -1.
        m_pCtrl = nullptr;
        if (m_pCore != nullptr) {
            TTraits::GetCtrl(m_pCore, &m_pCtrl);
        }
        // Open succeeds without a core as well; then the item methods answer -1, while calls that
        // go to the workers are still passed on.
        m_bOpened = 1;
        return 0;
    }
    int Close() override
    {
        // Closing a closed manager is a success, so repeated calls do no harm.
        if (m_bOpened == 0) {
            return 0;
        }
        // The requests have to be taken out before the resets below, which destroy the workers
        // along with whatever they still hold.
        m_pSearch->TakeWaiting(&m_waitingSearch);
        m_pSample->TakeWaiting(&m_waitingSample);
        m_pDownload->TakeUnended(&m_unendedDownload);
        // Called while the workers and core references still exist, so an override can use them.
        OnClose();
        // Goes first because it points into the search and download workers.
        m_pRel.reset();
        m_pSample.reset();
        m_pDownload.reset();
        m_pSearch.reset();
        m_bOpened = 0;
        m_pCore = nullptr;
        m_pVehicles = nullptr;
        m_pCtrl = nullptr;
        return 0;
    }
    int Run() override
    {
        // 10 marks a closed manager; the workers are null then and must not be stepped.
        if (m_bOpened == 0) {
            return 10;
        }
        m_pSearch->Run();
        m_pDownload->Run();
        m_pSample->Run();
        // Runs after the search and download workers it was built on, in the same turn.
        m_pRel->Run();
        OnRun();
        return 0;
    }
    int EnterFGRun() override { return 0; }
    int EnterBGPause() override { return 0; }

    int GetMonitorItemCnt(int* count) override
    {
        if (count == nullptr) {
            return -4;
        }
        // Both tests are needed: m_pCtrl can be null in an opened manager when there was no core
        // at Open.
        if (m_bOpened == 0 || m_pCtrl == nullptr) {
            return -1;
        }
        return m_pCtrl->GetMonitorItemCnt(count);
    }
    int GetMonitorItemByIdx(int index, tagOLMonitorItem_t* item) override
    {
        if (item == nullptr) {
            return -4;
        }
        if (m_bOpened == 0 || m_pCtrl == nullptr) {
            return -1;
        }
        // Filled locally and converted only on success, so a failed call leaves the caller's
        // record as it was.
        tagMonitorItem_t core;
        std::memset(&core, 0, sizeof(core));
        int ret = 0;
        // With an own order the index is first turned into an id, and a bad index returns before
        // the controller is asked. This is a plain if, so both branches must compile for every
        // traits class, even where kOwnItemOrder is false.
        if (TTraits::kOwnItemOrder) {
            int id = 0;
            ret = TTraits::ItemIdAt(index, &id);
            if (ret != 0) {
                return ret;
            }
            ret = m_pCtrl->GetMonitorItemById(id, &core);
        } else {
            ret = m_pCtrl->GetMonitorItemByIdx(index, &core);
        }
        if (ret == 0) {
            OLMonitorItemToIF(&core, item);
        }
        return ret;
    }
    int GetMonitorItemById(int itemId, tagOLMonitorItem_t* item) override
    {
        if (item == nullptr) {
            return -4;
        }
        if (m_bOpened == 0 || m_pCtrl == nullptr) {
            return -1;
        }
        tagMonitorItem_t core;
        std::memset(&core, 0, sizeof(core));
        const int ret = m_pCtrl->GetMonitorItemById(itemId, &core);
        if (ret == 0) {
            OLMonitorItemToIF(&core, item);
        }
        return ret;
    }
    int GetMonitorItemMinMaxValueInNumber(int itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max) override
    {
        if (min == nullptr || max == nullptr) {
            return -4;
        }
        if (m_bOpened == 0 || m_pCtrl == nullptr) {
            return -1;
        }
        tagMonitorValue_t lo;
        tagMonitorValue_t hi;
        std::memset(&lo, 0, sizeof(lo));
        std::memset(&hi, 0, sizeof(hi));
        const int ret = m_pCtrl->GetMonitorItemValueRange(itemId, &lo, &hi);
        // Both bounds are written or neither is; on a failure min and max stay untouched.
        if (ret == 0) {
            OLMonitorValueToIF(&lo, min);
            OLMonitorValueToIF(&hi, max);
        }
        return ret;
    }
    // The caller sizes its array from the value range (max - min + 1 entries);
    // never more than that is written, whatever count the core gives.
    int GetMonitorItemsInEnum(int itemId, tagOLMonitorItemValue_t* values) override
    {
        if (values == nullptr) {
            return -4;
        }
        if (m_bOpened == 0 || m_pCtrl == nullptr) {
            return -1;
        }
        tagMonitorValue_t lo;
        tagMonitorValue_t hi;
        std::memset(&lo, 0, sizeof(lo));
        std::memset(&hi, 0, sizeof(hi));
        // The range is asked for before the texts because it alone says how many entries the
        // caller's array holds.
        int ret = m_pCtrl->GetMonitorItemValueRange(itemId, &lo, &hi);
        if (ret != 0) {
            return ret;
        }
        long long capacity = 0;
        // A range of 0 to 3 gives 4 entries. Value kinds above MONITOR_VALUE_TIME leave the
        // capacity at 0, so nothing is written and the answer is still 0. The 64-bit sum keeps a
        // very wide range from overflowing.
        if (lo.iKind <= MONITOR_VALUE_TIME && hi.iKind <= MONITOR_VALUE_TIME) {
            capacity = static_cast<long long>(hi.iValue) - lo.iValue + 1;
        }
        int count = 0;
        tagMonitorItemValue_t* texts = nullptr;
        ret = m_pCtrl->GetMonitorItemEnumTexts(itemId, &count, &texts);
        if (ret != 0) {
            // The array is this method's to free, also when the call failed after making one;
            // delete[] accepts null.
            delete[] texts;
            return ret;
        }
        // Takes the smaller of the two: 6 texts for a range of 0 to 3 write 4 entries. A null
        // array counts as none, and a negative count skips the loop.
        const long long n = std::min<long long>(texts != nullptr ? count : 0, capacity);
        for (long long i = 0; i < n; ++i) {
            OLMonitorItemValueToIF(&texts[i], &values[i]);
        }
        delete[] texts;
        return 0;
    }

    int GetAddTourInfo(const _taguuid_t* vehicle, Summary* out) override
    {
        // The member pointer picks the summary; all checks and the copy are in Summarise, shared
        // with GetCurTourInfo.
        return Summarise(vehicle, out, &TTraits::VehicleMgr::GetAddTourInfo);
    }
    int GetCurTourInfo(const _taguuid_t* vehicle, Summary* out) override
    {
        return Summarise(vehicle, out, &TTraits::VehicleMgr::GetCurTourInfo);
    }
    int ClearAddTourInfo(const _taguuid_t* vehicle) override
    {
        // Works like the getters above, with Clear doing the checks and the call.
        return Clear(vehicle, &TTraits::VehicleMgr::ClearAddTourInfo);
    }
    int ClearCurTourInfo(const _taguuid_t* vehicle) override
    {
        return Clear(vehicle, &TTraits::VehicleMgr::ClearCurTourInfo);
    }

    int BeginSearchSamples(const _taguuid_t* vehicle, int begin, int end, int timeSpanKind,
                           IOLIFSearchSink* sink) override
    {
        // Tested before everything else, so a kind of 3 answers -20 even on a closed manager or
        // with null pointers. Negative kinds pass this test and reach the worker.
        if (timeSpanKind > 2) {
            return -20;
        }
        if (m_bOpened == 0) {
            return -1;
        }
        if (vehicle == nullptr || sink == nullptr) {
            return -4;
        }
        return m_pSample->BeginSearch(vehicle, begin, end, timeSpanKind, sink);
    }
    // The flag is tested first because m_pSample is null while closed.
    int EndSearchSamples() override { return m_bOpened != 0 ? m_pSample->EndSearch() : -1; }
    int GetSearchSamplesCnt(int* count) override
    {
        if (count == nullptr) {
            return -4;
        }
        if (m_bOpened == 0) {
            return -1;
        }
        *count = m_pSample->GetCount();
        return 0;
    }
    int GetSearchSamples(int index, Sample* out) override
    {
        if (out == nullptr) {
            return -4;
        }
        if (m_bOpened == 0) {
            return -1;
        }
        // The index is left to the worker, whose answer is returned.
        return m_pSample->GetSample(index, out);
    }
    int GetSearchSamplesParam(_taguuid_t* vehicle, int* begin, int* end, int* timeSpanKind) override
    {
        if (vehicle == nullptr || begin == nullptr || end == nullptr || timeSpanKind == nullptr) {
            return -4;
        }
        if (m_bOpened == 0) {
            return -1;
        }
        m_pSample->GetParam(vehicle, begin, end, timeSpanKind);
        return 0;
    }

    int BeginSearchTours(const _taguuid_t* vehicle, int begin, int end, int recvCnt, IOLIFSearchSink* sink) override
    {
        // Arguments come before the flag here, so a null pointer answers -4 on a closed manager
        // too; BeginSearchSamples has these two tests the other way round.
        if (vehicle == nullptr || sink == nullptr) {
            return -4;
        }
        if (m_bOpened == 0) {
            return -1;
        }
        return m_pSearch->BeginSearch(vehicle, begin, end, recvCnt, sink);
    }
    int NextSearchTours() override { return m_bOpened != 0 ? m_pSearch->NextSearch() : -1; }
    int EndSearchTours() override { return m_bOpened != 0 ? m_pSearch->EndSearch() : -1; }
    int GetSearchToursCnt(int* count) override
    {
        if (count == nullptr) {
            return -4;
        }
        if (m_bOpened == 0) {
            return -1;
        }
        *count = m_pSearch->GetCount();
        return 0;
    }
    int GetSearchTours(int index, tagOLCBNTourInfo_t* out) override
    {
        if (out == nullptr) {
            return -4;
        }
        if (m_bOpened == 0) {
            return -1;
        }
        m_pSearch->GetTour(index, out);
        return 0;
    }
    int GetSearchToursUpdateTime(int* time) override
    {
        if (time == nullptr) {
            return -4;
        }
        if (m_bOpened == 0) {
            return -1;
        }
        *time = m_pSearch->GetUpdateTime();
        return 0;
    }
    int GetSearchToursParam(_taguuid_t* vehicle, int* begin, int* end) override
    {
        if (vehicle == nullptr || begin == nullptr || end == nullptr) {
            return -4;
        }
        if (m_bOpened == 0) {
            return -1;
        }
        // The three values are read one by one from the worker, which keeps the parameters of its
        // search.
        m_pSearch->GetVehicle(vehicle);
        *begin = m_pSearch->GetBeginTime();
        *end = m_pSearch->GetEndTime();
        return 0;
    }
    int BeginDownloadTour(const _taguuid_t* vehicle, const _taguuid_t* tour, IOLIFSearchSink* sink) override
    {
        if (vehicle == nullptr || tour == nullptr || sink == nullptr) {
            return -4;
        }
        if (m_bOpened == 0) {
            return -1;
        }
        // The sink goes to the worker, and a download not ended by the time of Close is carried
        // over to the next Open.
        return m_pDownload->BeginDownload(vehicle, tour, sink);
    }
    int EndDownloadTour() override { return m_bOpened != 0 ? m_pDownload->EndDownload() : -1; }

    int BeginRelTour(const _taguuid_t* vehicle, const _taguuid_t* tour) override
    {
        if (vehicle == nullptr || tour == nullptr) {
            return -4;
        }
        if (m_bOpened == 0) {
            return -1;
        }
        // Sets the tour that the related-tour queries below refer to; they take no vehicle or tour
        // of their own and ask this same worker.
        return m_pRel->BeginRelTour(vehicle, tour);
    }
    int EndRelTour() override { return m_bOpened != 0 ? m_pRel->EndRelTour() : -1; }
    int IsSupportItemInRelTour(int itemId, int* supported) override
    {
        if (supported == nullptr) {
            return -4;
        }
        // Null pointers are refused before the flag is looked at, in this and the following
        // related-tour queries.
        return m_bOpened != 0 ? m_pRel->IsSupportItem(itemId, supported) : -1;
    }
    int GetProportionStatInRelTour(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                   int* ratios) override
    {
        if (params == nullptr || ratios == nullptr) {
            return -4;
        }
        return m_bOpened != 0 ? m_pRel->GetProportionStat(itemId, count, params, ratios) : -1;
    }
    int GetContinuousStatInRelTour(int itemId, int timeSpanKind, tagOLMonitorValueSamples_t* out) override
    {
        if (out == nullptr) {
            return -4;
        }
        return m_bOpened != 0 ? m_pRel->GetContinuousStat(itemId, timeSpanKind, out) : -1;
    }
    int GetTrackShapePointsInRelTour(int* count, tagPoint_t** points) override
    {
        if (count == nullptr || points == nullptr) {
            return -4;
        }
        // The array comes back through points, with its length in count, so both addresses are
        // required.
        return m_bOpened != 0 ? m_pRel->GetTrackShapePoints(count, points) : -1;
    }
    int GetTrackWeightSections(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                               int* sectionCount, tagOLGeoWeightSection_t** sections) override
    {
        if (params == nullptr || sectionCount == nullptr || sections == nullptr) {
            return -4;
        }
        return m_bOpened != 0 ? m_pRel->GetTrackWeightSections(itemId, count, params, sectionCount, sections) : -1;
    }
    int GetTrackWeightImportPois(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params, int* poiCount,
                                 tagOLGeoImportantPoi_t** pois) override
    {
        if (params == nullptr || poiCount == nullptr || pois == nullptr) {
            return -4;
        }
        return m_bOpened != 0 ? m_pRel->GetTrackWeightImportPois(itemId, count, params, poiCount, pois) : -1;
    }

    int IsOpened() const { return m_bOpened; }
    // Null while closed, and a pointer obtained here dies at Close, so it must not be kept beyond
    // that.
    COLWorkerDRSearchTour* GetSearchWorker() { return m_pSearch.get(); }
    COLWorkerDRDownloadTour* GetDownloadWorker() { return m_pDownload.get(); }

protected:
    // Called when the workers exist and the carried requests have been restarted, but before the
    // core references are taken: m_pCore, m_pVehicles and m_pCtrl are still null.
    virtual void OnOpen(int) {}
    virtual void OnClose() {}
    // Called at the end of each Run of an opened manager, after all four workers.
    virtual void OnRun() {}

    // The vehicle's manager of this side; -17 when the vehicle or it is missing.
    int VehicleMgrOf(const _taguuid_t* vehicle, typename TTraits::VehicleMgr** out)
    {
        Obd2Core::IKestrovane* v = nullptr;
        *out = nullptr;
        // Any failure of the lookup becomes -17. The code from GetVehicleMgr is passed on as it
        // is, and both callers in this class turn a non-zero one into -17.
        if (OLDRFindVehicle(m_pVehicles, vehicle, &v) != 0) {
            return -17;
        }
        return TTraits::GetVehicleMgr(v, out);
    }

    IOLDRHost* m_pHost;
    // 1 from the end of Open until Close has destroyed the workers; the worker pointers are set
    // whenever this is 1.
    int m_bOpened = 0;
    // This and the next two are borrowed from the core, fetched anew by each Open and dropped by
    // Close.
    Obd2Core::ICtrl* m_pCore = nullptr;
    Obd2Core::IVehicleCtrl* m_pVehicles = nullptr;
    typename TTraits::Ctrl* m_pCtrl = nullptr;
    // The order of these four matters when the manager is destroyed without Close: members go in
    // reverse, so m_pRel is gone before the two workers it points to.
    std::unique_ptr<COLWorkerDRSearchTour> m_pSearch;
    std::unique_ptr<COLWorkerDRDownloadTour> m_pDownload;
    std::unique_ptr<typename TTraits::SampleWorker> m_pSample;
    std::unique_ptr<typename TTraits::RelWorker> m_pRel;

private:
    // Carried from Close to the next Open. The screens' requests are not the
    // account's: a search whose caller still waits for its answer, and a
    // download not yet ended, go on in the workers of the next account opened
    // (a search from its first page, a download in flight asked for again),
    // so that a screen open across a sign-in or sign-out still hears its
    // answer and its End.
    COLWorkerDRSearchTour::tagWaiting_t m_waitingSearch;
    // A null sink means that nothing was carried, as for the tour search.
    typename TTraits::SampleWorker::tagWaiting_t m_waitingSample;
    // State 0 means that no download was carried.
    COLWorkerDRDownloadTour::tagUnended_t m_unendedDownload;

    // The screens' searches and downloads carried from the last Close start
    // again in the workers just made; the vehicle is looked up by their own
    // steps, which tell an unknown one as for any begin.
    void ResumeCarried()
    {
        if (m_waitingSearch.sink != nullptr) {
            const auto& w = m_waitingSearch;
            // The vehicle is passed by its address in the carried record, so the record may be
            // cleared only after this call.
            const int ret = m_pSearch->BeginSearch(&w.vehicle, w.begin, w.end, w.recvCnt, w.sink);
            if (ret != 0) {
                // The call that first began this search returned long ago, so a refusal can reach
                // the caller only through the sink. The sample search below does the same.
                w.sink->OnFinished(ret);
            }
        }
        if (m_waitingSample.sink != nullptr) {
            const auto& w = m_waitingSample;
            const int ret = m_pSample->BeginSearch(&w.vehicle, w.begin, w.end, w.timeSpan, w.sink);
            if (ret != 0) {
                w.sink->OnFinished(ret);
            }
        }
        if (m_unendedDownload.state != 0) {
            // Handed over with its state instead of being begun afresh, and no result comes back
            // to report.
            m_pDownload->Adopt(m_unendedDownload);
        }
        // Emptied once handed over, so that no later Open starts the same request from these
        // records again.
        m_waitingSearch = {};
        m_waitingSample = {};
        m_unendedDownload = {};
    }

    // One body for both summaries: get is a pointer to a member of the vehicle's manager, called
    // on the manager found for this vehicle.
    template <class TGet>
    int Summarise(const _taguuid_t* vehicle, Summary* out, TGet get)
    {
        if (vehicle == nullptr || out == nullptr) {
            return -4;
        }
        if (m_bOpened == 0) {
            return -1;
        }
        typename TTraits::VehicleMgr* mgr = nullptr;
        if (VehicleMgrOf(vehicle, &mgr) != 0) {
            return -17;
        }
        typename TTraits::CoreSummary core;
        std::memset(&core, 0, sizeof(core));
        const int ret = (mgr->*get)(&core);
        // Checks the size only. The bytes are copied as they are, so the fields of the two
        // summaries must also agree in order and type.
        static_assert(sizeof(core) == sizeof(Summary));
        // Copied even when the core reports a failure; out then holds what the core wrote over the
        // zeroed record. The earlier returns leave out untouched.
        std::memcpy(out, &core, sizeof(core));
        return ret;
    }
    // The counterpart of Summarise for calls without a result record, with the same order of
    // answers: -4, then -1, then -17.
    template <class TClear>
    int Clear(const _taguuid_t* vehicle, TClear clear)
    {
        if (vehicle == nullptr) {
            return -4;
        }
        if (m_bOpened == 0) {
            return -1;
        }
        typename TTraits::VehicleMgr* mgr = nullptr;
        if (VehicleMgrOf(vehicle, &mgr) != 0) {
            return -17;
        }
        return (mgr->*clear)();
    }
};
