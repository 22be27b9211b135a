/*
 * Gathers the reports of one unit on one vehicle into a single list and hands it to the search
 * cache at the end. Begin only records the search. Run then does the work: it either sends a
 * request whose answer returns through OnPageCB to OnPage, or reads the vehicle's store in one go.
 * Next sends the search round again for a further page, and End closes it. m_nState decides which
 * of these steps may act, and one mutex guards it together with the results.
 */
#include "online/dashboards/COLWorkerDiagSearchReport.h"

#include <cstdio>
#include <cstring>

#include "core/diagnosis/IVehicleDiagnoseMgr.h"
#include "online/accounts/OLAccountTools.h"
#include "online/core/IOLIFSearchSink.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/net/COLCBNActionDiagnoseSearchReports.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLNewActionID.h"
#include "online/dashboards/IOLDiagEnv.h"
#include "online/storage/IOLCBSMgrSinkDiag.h"
#include "systemlib/system/CSysAutoLock.h"

namespace {

void CancelRequest(unsigned id)
{
    COLNetActionMgr* mgr = OLGetNetActionMgr();
    // Id 0 stands for no request, so callers may pass it without a check.
    if (id != 0 && mgr != nullptr) {
        mgr->CancelAction(id);
    }
}

bool SameId(const _taguuid_t& a, const _taguuid_t& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

} // namespace

COLWorkerDiagSearchReport::COLWorkerDiagSearchReport(IOLDiagEnv* env) : m_pEnv(env), m_hMutex(SysCreateMutex())
{
    Clear();
}

COLWorkerDiagSearchReport::~COLWorkerDiagSearchReport()
{
    // The request is cancelled after the lock is released, and the mutex is closed last because
    // Clear still runs under it.
    unsigned pending = 0;
    {
        CSysAutoLock lock(m_hMutex);
        pending = m_nState == 2 ? m_nReq : 0;
        Clear();
    }
    CancelRequest(pending);
    SysCloseMutex(m_hMutex);
}

// Resets the search but not the environment or the mutex. The caller holds the mutex, except in
// the constructor. The request id is lost here, so the destructor, End and TakeWaiting copy it
// first.
void COLWorkerDiagSearchReport::Clear()
{
    m_nState = 0;
    std::memset(&m_vehicle, 0, sizeof(m_vehicle));
    std::memset(&m_unit, 0, sizeof(m_unit));
    m_nReceived = 0;
    m_nReceiveCount = 0;
    m_nBeginTime = 0;
    m_nEndTime = 0;
    m_pSink = nullptr;
    m_nSearchTime = 0;
    m_nReq = 0;
    m_nLastRet = 0;
    m_nTotal = 0;
    m_results.clear();
}

int COLWorkerDiagSearchReport::Begin(const _taguuid_t* vehicle, const _taguuid_t* unit, int beginTime, int endTime,
                                     int receiveCount, IOLIFSearchSink* sink)
{
    if (vehicle == nullptr || unit == nullptr || sink == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    // A completed search still counts as open: in state 4 a new Begin gets -1 until End has
    // cleared it.
    if (m_nState != 0) {
        return -1;
    }
    Clear();
    m_vehicle = *vehicle;
    m_unit = *unit;
    m_nBeginTime = beginTime;
    m_nEndTime = endTime;
    m_nReceiveCount = receiveCount;
    m_pSink = sink;
    m_nSearchTime = SysGetTime();
    m_nState = 1;
    return 0;
}

// Only moves state 3 back to 1; the next Run fetches the page. The sink and the results of earlier
// pages stay in place.
int COLWorkerDiagSearchReport::Next()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState == 3) {
        m_nState = 1;
        return 0;
    }
    return m_nState == 4 ? 5 : -1;
}

int COLWorkerDiagSearchReport::End()
{
    unsigned pending = 0;
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState == 0) {
            return 0;
        }
        IOLCBSMgrSinkDiag* cache = m_pEnv != nullptr ? m_pEnv->GetDiagCache() : nullptr;
        // An empty list is not handed over, so End then leaves the cache as it was.
        if (!m_results.empty() && cache != nullptr) {
            const size_t n = m_results.size();
            // Entry i of paths is the file of result i, or null when that file cannot be opened.
            // The pointers lead into files, which must therefore live until SetSearchReportRet
            // returns. With three results and only the second one fetched, paths holds null, path,
            // null.
            std::vector<std::vector<char>> files(n, std::vector<char>(512, 0));
            std::vector<const char*> paths(n, nullptr);
            for (size_t i = 0; i < n; ++i) {
                char* path = files[i].data();
                if (OLNetGetDiagReportFile(&m_results[i].reportId, path) != 0) {
                    continue;
                }
                if (FILE* f = SysFOpen(path, "rb")) {
                    fclose(f);
                    paths[i] = path;
                }
            }
            cache->SetSearchReportRet(&m_vehicle, &m_unit, m_nBeginTime, m_nEndTime, m_nSearchTime,
                                      static_cast<int>(n), m_results.data(), paths.data());
        }
        pending = m_nState == 2 ? m_nReq : 0;
        Clear();
    }
    // The request manager is not called under the worker's mutex.
    CancelRequest(pending);
    return 0;
}

bool COLWorkerDiagSearchReport::TakeWaiting(tagWaiting_t* out)
{
    unsigned pending = 0;
    {
        CSysAutoLock lock(m_hMutex);
        // States 3 and 4 are refused because their sink has already had its answer. A search taken
        // in state 1 after Next loses the pages it had: only its parameters go out, so a new Begin
        // starts from the first page.
        if ((m_nState != 1 && m_nState != 2) || m_pSink == nullptr) {
            return false;
        }
        out->vehicle = m_vehicle;
        out->unit = m_unit;
        out->beginTime = m_nBeginTime;
        out->endTime = m_nEndTime;
        out->receiveCount = m_nReceiveCount;
        out->sink = m_pSink;
        pending = m_nState == 2 ? m_nReq : 0;
        Clear();
    }
    // An answer that slips in before the cancel finds state 0 and is dropped by OnPage.
    CancelRequest(pending);
    return true;
}

int COLWorkerDiagSearchReport::Run()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState != 1) {
        return 10;
    }
    if (m_pEnv != nullptr && m_pEnv->IsOnline() != 0) {
        // The state changes before the send and m_nReq is stored under the same lock, so an answer
        // on another thread waits until OnPage can compare both.
        m_nState = 2;
        auto* page = new COLCBNActionDiagnoseSearchReports();
        page->SetParam(&m_vehicle, &m_unit, m_nReceived, m_nReceiveCount, m_nBeginTime, m_nEndTime);
        m_nReq = OLSendAction(page, this, &OnPageCB);
        // OnPage takes the mutex again while Run still holds it, so the mutex has to allow nested
        // locking by one thread. The null request skips the id comparison.
        if (m_nReq == 0) {
            // No request manager: the page failed.
            OnPage(nullptr);
        }
        return 0;
    }
    SearchOffline();
    return 0;
}

void COLWorkerDiagSearchReport::SearchOffline()
{
    // Pages the cloud already delivered are kept: if the connection is gone when a further page is
    // wanted, the search completes with them and the store is not read.
    if (m_results.empty()) {
        Obd2Core::IVehicleDiagnoseMgr* mgr = nullptr;
        int ret = m_pEnv != nullptr ? m_pEnv->FindDiagnoseMgr(&m_vehicle, &mgr) : -17;
        if (ret == 0 && mgr == nullptr) {
            ret = -17;
        }
        if (ret == 0) {
            int count = 0;
            int first = 0;
            // first and count describe one run of indexes: with first 3 and count 4 the loop below
            // reads 6, 5, 4, 3, which gives the descending order without sorting.
            ret = mgr->GetUnitReportCountInTimeSpan(m_unit, m_nBeginTime, m_nEndTime, &count, &first);
            // The store answers "none" for a unit without reports in the span:
            // an empty list, not a failed search.
            if (ret == -17 && count == 0) {
                ret = 0;
            }
            if (ret == 0) {
                m_nSearchTime = SysGetTime();
                // The store keeps each list in time order: newest first is from the end.
                for (int i = first + count - 1; i >= first; --i) {
                    Obd2Core::tagDiagnoseReportInfo_t info{};
                    const int read = mgr->GetUnitReportInfoByIdx(m_unit, i, &info);
                    // A failed read ends the loop but keeps the records read so far; its code
                    // reaches the sink in place of 5.
                    if (read != 0) {
                        ret = read;
                        break;
                    }
                    tagOLCBNDiagReport_t record{};
                    OLDiagReportInfoMake(&m_unit, &info, &record);
                    m_results.push_back(record);
                }
            }
        }
        // An unknown vehicle ends the search with the lookup's code.
        m_nLastRet = ret;
        m_nReceived = 0;
        m_nTotal = 0;
    }
    m_nState = 4;
    IOLIFSearchSink* sink = m_pSink;
    m_pSink = nullptr;
    if (sink != nullptr) {
        sink->OnFinished(m_nLastRet != 0 ? m_nLastRet : 5);
    }
}

void COLWorkerDiagSearchReport::OnPageCB(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerDiagSearchReport*>(param)->OnPage(request);
}

// A report whose time is already held goes before the held one: adding time 20 to 30, 20, 10 puts
// it at index 1. One older than the whole list goes to the end.
void COLWorkerDiagSearchReport::Insert(const tagOLCBNDiagReport_t& report)
{
    for (const tagOLCBNDiagReport_t& held : m_results) {
        if (SameId(held.reportId, report.reportId)) {
            return;
        }
    }
    for (size_t i = 0; i < m_results.size(); ++i) {
        if (m_results[i].inspectTime <= report.inspectTime) {
            m_results.insert(m_results.begin() + static_cast<long>(i), report);
            return;
        }
    }
    m_results.push_back(report);
}

void COLWorkerDiagSearchReport::OnPage(IOLCBNAction* request)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState != 2 || (request != nullptr && request->GetID() != m_nReq)) {
        return;   // ended meanwhile, or a late answer
    }
    m_nReq = 0;
    int ret = -1;
    if (request != nullptr) {
        auto* page = static_cast<COLCBNActionDiagnoseSearchReports*>(request);
        ret = page->GetRet();
        if (ret == 0) {
            const int n = page->GetResultCount();
            for (int i = 0; i < n; ++i) {
                const tagOLCBNDiagReport_t* r = page->GetResultByIdx(i);
                if (r != nullptr) {
                    Insert(*r);
                }
            }
            // The whole page counts, even ids that Insert dropped as repeated, because this number
            // is compared with the cloud's total. Counting only inserted reports could keep the
            // search from reaching it.
            m_nReceived += n;
            m_nTotal = page->GetTotal();
        }
    }
    m_nLastRet = ret;
    // With a total of 45 and pages of 20, 20 and 5 the state becomes 3, 3 and then 4. A failed
    // first page compares 0 with 0 and completes the search, while a failure after 20 of 45 leaves
    // state 3, so Next can ask again.
    m_nState = m_nTotal <= m_nReceived ? 4 : 3;
    m_nSearchTime = SysGetTime();
    IOLIFSearchSink* sink = m_pSink;
    if (m_nState == 4) {
        m_pSink = nullptr;
    }
    if (sink != nullptr) {
        // An error code takes precedence over the state. Otherwise 0 means that Next can go on and
        // 5 that the list is complete. The mutex is still held during this call.
        sink->OnFinished(ret != 0 ? ret : (m_nState == 4 ? 5 : 0));
    }
}

int COLWorkerDiagSearchReport::GetState()
{
    CSysAutoLock lock(m_hMutex);
    return m_nState;
}

int COLWorkerDiagSearchReport::GetCount()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState != 0) {
        return static_cast<int>(m_results.size());
    }
    IOLCBSMgrSinkDiag* cache = m_pEnv != nullptr ? m_pEnv->GetDiagCache() : nullptr;
    return cache != nullptr ? cache->GetSearchReportCnt() : 0;
}

int COLWorkerDiagSearchReport::GetInfo(int index, tagOLDiagReportInfo_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    std::memset(out, 0, sizeof(*out));
    CSysAutoLock lock(m_hMutex);
    if (m_nState != 0) {
        if (index >= 0 && index < static_cast<int>(m_results.size())) {
            OLDiagReportFromCBN(&m_results[static_cast<size_t>(index)], out);
        }
        return 0;
    }
    // The cached results are read only within their count.
    IOLCBSMgrSinkDiag* cache = m_pEnv != nullptr ? m_pEnv->GetDiagCache() : nullptr;
    if (cache != nullptr && index >= 0 && index < cache->GetSearchReportCnt()) {
        const tagStoSearchReportItem_t* item = cache->GetSearchReportAt(index);
        if (item != nullptr) {
            OLDiagReportFromCBN(&item->report, out);
        }
    }
    return 0;
}

int COLWorkerDiagSearchReport::GetSearchTime()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState != 0) {
        return m_nSearchTime;
    }
    IOLCBSMgrSinkDiag* cache = m_pEnv != nullptr ? m_pEnv->GetDiagCache() : nullptr;
    // An idle worker without a cached search answers 0.
    return cache != nullptr && cache->HasSearchReportRet() != 0 ? cache->GetSearchReportTime() : 0;
}

int COLWorkerDiagSearchReport::GetParam(_taguuid_t* vehicle, _taguuid_t* unit, int* beginTime, int* endTime)
{
    if (vehicle == nullptr || unit == nullptr || beginTime == nullptr || endTime == nullptr) {
        return -4;
    }
    // Cleared before the state is known, so an idle worker without a cached search returns 0 with
    // zero ids and times.
    std::memset(vehicle, 0, sizeof(*vehicle));
    std::memset(unit, 0, sizeof(*unit));
    *beginTime = 0;
    *endTime = 0;
    CSysAutoLock lock(m_hMutex);
    if (m_nState != 0) {
        *vehicle = m_vehicle;
        *unit = m_unit;
        *beginTime = m_nBeginTime;
        *endTime = m_nEndTime;
        return 0;
    }
    IOLCBSMgrSinkDiag* cache = m_pEnv != nullptr ? m_pEnv->GetDiagCache() : nullptr;
    if (cache != nullptr && cache->HasSearchReportRet() != 0) {
        if (const _taguuid_t* v = cache->GetSearchReportVehicle()) *vehicle = *v;
        if (const _taguuid_t* u = cache->GetSearchReportUnit()) *unit = *u;
        *beginTime = cache->GetSearchReportBeginTime();
        *endTime = cache->GetSearchReportEndTime();
    }
    return 0;
}
