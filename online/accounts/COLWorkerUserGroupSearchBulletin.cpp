/*
 * Runs a paged bulletin search as a small state machine that Run drives and request completions
 * advance. Begin and Next only mark a page as wanted; Run sends the request, and PageDone appends
 * what came and settles on kMore or kComplete. In those two states Run fetches one picture at a
 * time, and PicDone records its file or counts a failure. End stores the result, while Drop and
 * TakeWaiting discard it; all three reset through ClearSearch and cancel requests after releasing
 * the mutex. The getters answer from the running search, or from the account's storage when idle.
 */
#include "online/accounts/COLWorkerUserGroupSearchBulletin.h"

#include "online/accounts/OLAccountTools.h"
#include "online/accounts/OLSPGroupRecords.h"
#include "online/accounts/OLSafeFileName.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/core/IOLIFSearchSink.h"
#include "online/core/net/COLCBNActionGroupDownloadBulletinPic.h"
#include "online/core/net/COLCBNActionGroupGetBulletins.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLCBNRecordHelpers.h"
#include "online/core/net/OLNewActionID.h"
#include "systemlib/system/CSysAutoLock.h"

namespace {

// An id of 0 means no request. The manager pointer is checked because it can be null when a worker
// is dropped.
void Cancel(unsigned id)
{
    if (id != 0 && OLGetNetActionMgr() != nullptr) {
        OLGetNetActionMgr()->CancelAction(id);
    }
}

}  // namespace

// The struct has no destructor that frees the record, so Clear has to run before a held bulletin
// is discarded. Zeroing after the free leaves no stale picture pointers behind.
void COLWorkerUserGroupSearchBulletin::tagBulletin_t::Clear()
{
    OLFreeCBNBulletin(&bulletin);
    SysMemSet(&bulletin, 0, sizeof(bulletin));
    paths.clear();
    failures.clear();
}

COLWorkerUserGroupSearchBulletin::COLWorkerUserGroupSearchBulletin(const _taguuid_t* vehicle, int providerId,
                                                                   IOLCBSMgrSinkUser* user)
    : m_hMutex(SysCreateMutex()), m_nState(kIdle), m_vehicle{}, m_nProviderId(providerId), m_nUpdateTime(0),
      m_nPageRequest(0), m_nTotal(0), m_nResult(0), m_nPicRequest(0), m_bPicPending(0), m_nPicBulletin(0),
      m_nPicIndex(0), m_pUser(user), m_nPageSize(0), m_nBeginTime(0), m_nEndTime(0), m_pSink(nullptr)
{
    // A null vehicle leaves the id all zero from the initializer.
    if (vehicle != nullptr) {
        m_vehicle = *vehicle;
    }
}

COLWorkerUserGroupSearchBulletin::~COLWorkerUserGroupSearchBulletin()
{
    Drop();
    SysCloseMutex(m_hMutex);
}

// The caller holds the mutex, except that nothing else is locked here. Request ids are zeroed too,
// so a caller that wants to cancel them must copy them out first; with the state back at kIdle, a
// late completion fails its checks and is ignored.
void COLWorkerUserGroupSearchBulletin::ClearSearch()
{
    for (tagBulletin_t& b : m_bulletins) {
        b.Clear();
    }
    m_bulletins.clear();
    m_nPageRequest = 0;
    m_nPicRequest = 0;
    m_bPicPending = 0;
    m_nPicBulletin = 0;
    m_nPicIndex = 0;
    m_nTotal = 0;
    m_nResult = 0;
    m_nPageSize = 0;
    m_nBeginTime = 0;
    m_nEndTime = 0;
    m_nUpdateTime = 0;
    m_pSink = nullptr;
    m_nState = kIdle;
}

void COLWorkerUserGroupSearchBulletin::Drop()
{
    unsigned page = 0;
    unsigned pic = 0;
    {
        CSysAutoLock lock(m_hMutex);
        page = m_nPageRequest;
        // The picture id counts only while m_bPicPending is set; the page id is already 0 when no
        // page is in flight.
        pic = m_bPicPending != 0 ? m_nPicRequest : 0;
        ClearSearch();
    }
    Cancel(page);
    Cancel(pic);
}

bool COLWorkerUserGroupSearchBulletin::TakeWaiting(tagWaiting_t* out)
{
    unsigned page = 0;
    unsigned pic = 0;
    {
        CSysAutoLock lock(m_hMutex);
        // A search in kMore or kComplete has already answered its caller and is left alone, as is
        // one without a sink.
        if ((m_nState != kAskPage && m_nState != kWaitPage) || m_pSink == nullptr) {
            return false;
        }
        out->vehicle = m_vehicle;
        out->pageSize = m_nPageSize;
        out->beginTime = m_nBeginTime;
        out->endTime = m_nEndTime;
        out->sink = m_pSink;
        page = m_nState == kWaitPage ? m_nPageRequest : 0;
        // A picture can be in flight even here: Next may move kMore to kAskPage while a download
        // is still running.
        pic = m_bPicPending != 0 ? m_nPicRequest : 0;
        ClearSearch();
    }
    Cancel(page);
    Cancel(pic);
    return true;
}

int COLWorkerUserGroupSearchBulletin::GetState()
{
    CSysAutoLock lock(m_hMutex);
    return m_nState;
}

// Only records the parameters; the request goes out with the next Run. The bulletin list and total
// need no reset, since reaching kIdle goes through ClearSearch.
int COLWorkerUserGroupSearchBulletin::Begin(int pageSize, int beginTime, int endTime, IOLIFSearchSink* sink)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState != kIdle) {
        return -1;
    }
    m_nPageSize = pageSize;
    m_nBeginTime = beginTime;
    m_nEndTime = endTime;
    m_pSink = sink;
    // Gives GetUpdateTime a value before the first page arrives; PageDone replaces it.
    m_nUpdateTime = SysGetTime();
    m_nPicRequest = 0;
    m_bPicPending = 0;
    m_nPicBulletin = 0;
    m_nPicIndex = 0;
    m_nState = kAskPage;
    return 0;
}

// Leaves a picture download in flight untouched. While a page is wanted or awaited the answer is
// -1, so repeated calls cannot queue a second page.
int COLWorkerUserGroupSearchBulletin::Next()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState == kMore) {
        m_nState = kAskPage;
        return 0;
    }
    return m_nState == kComplete ? 5 : -1;
}

int COLWorkerUserGroupSearchBulletin::End()
{
    unsigned page = 0;
    unsigned pic = 0;
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState == kIdle) {
            return -1;
        }
        int count = static_cast<int>(m_bulletins.size());
        // These are shallow copies that share their picture data with m_bulletins, so they must
        // reach storage before ClearSearch frees the originals.
        std::vector<tagOLCBNSPBulletin_t> records(m_bulletins.size());
        // Sized once up front: perBulletin keeps pointers into these inner arrays, which must stay
        // put until storage has been called.
        std::vector<std::vector<const char*>> pathLists(m_bulletins.size());
        std::vector<const char* const*> perBulletin(m_bulletins.size(), nullptr);
        for (size_t i = 0; i < m_bulletins.size(); ++i) {
            records[i] = m_bulletins[i].bulletin;
            for (const std::string& p : m_bulletins[i].paths) {
                // An unfetched or given-up picture goes to storage as null. For example, paths "a"
                // and "" become the list "a", null.
                pathLists[i].push_back(p.empty() ? nullptr : p.c_str());
            }
            perBulletin[i] = pathLists[i].empty() ? nullptr : pathLists[i].data();
        }
        if (m_pUser != nullptr) {
            m_pUser->SetBulletinSearchRet(&m_vehicle, m_nBeginTime, m_nEndTime, m_nUpdateTime, count,
                                          count > 0 ? records.data() : nullptr,
                                          count > 0 ? perBulletin.data() : nullptr);
        }
        page = m_nState == kWaitPage ? m_nPageRequest : 0;
        pic = m_bPicPending != 0 ? m_nPicRequest : 0;
        ClearSearch();
    }
    // Cancelled outside the lock: the request manager may be finishing one of
    // them on the logic thread right now.
    Cancel(page);
    Cancel(pic);
    return 0;
}

int COLWorkerUserGroupSearchBulletin::GetCount()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState != kIdle) {
        return static_cast<int>(m_bulletins.size());
    }
    return m_pUser != nullptr ? m_pUser->GetBulletinCnt(&m_vehicle) : 0;
}

// Reads from the running search or, when idle, from storage. Both ways end in OLSPBulletinFromCBN,
// whose failure is reported as -1, apart from the -4 of a bad index or null out.
int COLWorkerUserGroupSearchBulletin::GetRecord(int index, tagOLSPBulletin_t* out)
{
    CSysAutoLock lock(m_hMutex);
    if (out == nullptr) {
        return -4;
    }
    if (m_nState != kIdle) {
        if (index < 0 || index >= static_cast<int>(m_bulletins.size())) {
            return -4;
        }
        const tagBulletin_t& b = m_bulletins[static_cast<size_t>(index)];
        std::vector<const char*> paths;
        for (const std::string& p : b.paths) {
            paths.push_back(p.c_str());
        }
        return OLSPBulletinFromCBN(&b.bulletin, paths.empty() ? nullptr : paths.data(), out) == 0 ? 0 : -1;
    }
    if (m_pUser == nullptr || index < 0 || index >= m_pUser->GetBulletinCnt(&m_vehicle)) {
        return -4;
    }
    const tagOLCBNSPBulletin_t* stored = m_pUser->GetBulletinAt(&m_vehicle, index);
    if (stored == nullptr) {
        return -4;
    }
    // Works on a private copy of the stored record, freed on each way out from here, including a
    // copy that failed part way.
    tagOLCBNSPBulletin_t copy{};
    if (OLCopyCBNBulletin(stored, &copy) != 0) {
        OLFreeCBNBulletin(&copy);
        return -1;
    }
    // held owns the path text and never grows after this, so the pointers taken from it stay
    // valid. Pictures that storage lacks keep a null path.
    std::vector<std::string> held(static_cast<size_t>(copy.pictureCount));
    std::vector<const char*> paths(static_cast<size_t>(copy.pictureCount), nullptr);
    for (int j = 0; j < copy.pictureCount; ++j) {
        if (m_pUser->HasBulletinPic(&m_vehicle, index, j) == 1) {
            const char* p = m_pUser->GetBulletinPic(&m_vehicle, index, j);
            held[static_cast<size_t>(j)] = p != nullptr ? p : "";
            paths[static_cast<size_t>(j)] = held[static_cast<size_t>(j)].c_str();
        }
    }
    int ret = OLSPBulletinFromCBN(&copy, paths.empty() ? nullptr : paths.data(), out) == 0 ? 0 : -1;
    OLFreeCBNBulletin(&copy);
    return ret;
}

int COLWorkerUserGroupSearchBulletin::GetUpdateTime()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState != kIdle) {
        return m_nUpdateTime;
    }
    return m_pUser != nullptr ? m_pUser->GetBulletinSearchUpdateTime(&m_vehicle) : 0;
}

void COLWorkerUserGroupSearchBulletin::GetSearchTime(int* beginTime, int* endTime)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState != kIdle) {
        *beginTime = m_nBeginTime;
        *endTime = m_nEndTime;
        return;
    }
    *beginTime = m_pUser != nullptr ? m_pUser->GetBulletinSearchBeginTime(&m_vehicle) : 0;
    *endTime = m_pUser != nullptr ? m_pUser->GetBulletinSearchEndTime(&m_vehicle) : 0;
}

// The caller holds the mutex. Scans bulletins in order and pictures within each, so earlier ones
// are fetched first. A picture with 5 failures is still returned, one with 6 is skipped; the
// outputs are untouched when nothing is found.
bool COLWorkerUserGroupSearchBulletin::FindPicture(int* bulletin, int* picture)
{
    for (size_t i = 0; i < m_bulletins.size(); ++i) {
        const tagBulletin_t& b = m_bulletins[i];
        for (size_t j = 0; j < b.paths.size(); ++j) {
            if (b.paths[j].empty() && b.failures[j] < kPictureTries) {
                *bulletin = static_cast<int>(i);
                *picture = static_cast<int>(j);
                return true;
            }
        }
    }
    return false;
}

// Returns 0 after handling a page request or trying to start a download, and 10 when there is
// nothing to do.
int COLWorkerUserGroupSearchBulletin::Run()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState == kAskPage) {
        auto* request = new COLCBNActionGroupGetBulletins;
        // The number of bulletins already held is passed as the position to continue from: 0 for
        // the first page, 20 once 20 are held.
        request->SetParam(m_nProviderId, static_cast<int>(m_bulletins.size()), m_nPageSize, m_nBeginTime, m_nEndTime);
        m_nState = kWaitPage;
        m_nPageRequest = OLSendAction(request, this, &OnPageDone);
        if (m_nPageRequest == 0) {
            // The request could not be sent, so the page stays wanted and the next Run tries
            // again.
            m_nState = kAskPage;
        }
        return 0;
    }
    // One picture at a time: m_nPicBulletin and m_nPicIndex can describe only a single download.
    if ((m_nState != kMore && m_nState != kComplete) || m_bPicPending != 0) {
        return 10;
    }
    int bulletin = 0;
    int picture = 0;
    // Each pass either returns or gives up one picture, which FindPicture then skips, so the loop
    // ends.
    while (FindPicture(&bulletin, &picture)) {
        tagBulletin_t& b = m_bulletins[static_cast<size_t>(bulletin)];
        char16_t name[64];
        OLCopyName(name, 64, b.bulletin.pictures[picture]);
        char path[512];
        // Picture ids come from the cloud: they name the staging file only in
        // their safe form. An id that cannot name a file is given up at once.
        if (OLUserPortraitStagingFile(name, path) != 0) {
            b.failures[static_cast<size_t>(picture)] = kPictureTries;
            continue;
        }
        auto* request = new COLCBNActionGroupDownloadBulletinPic;
        request->SetParam(name, path);
        // PicDone finds its target by these indexes. They stay valid because bulletins are only
        // appended until the search is cleared.
        m_nPicBulletin = bulletin;
        m_nPicIndex = picture;
        m_bPicPending = 1;
        m_nPicRequest = OLSendAction(request, this, &OnPicDone);
        if (m_nPicRequest == 0) {
            // A download that could not be started adds no failure, so the same picture comes up
            // again at the next Run.
            m_bPicPending = 0;
        }
        return 0;
    }
    return 10;
}

void COLWorkerUserGroupSearchBulletin::OnPageDone(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerUserGroupSearchBulletin*>(param)->PageDone(request);
}

void COLWorkerUserGroupSearchBulletin::OnPicDone(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerUserGroupSearchBulletin*>(param)->PicDone(request);
}

void COLWorkerUserGroupSearchBulletin::PageDone(IOLCBNAction* request)
{
    CSysAutoLock lock(m_hMutex);
    // Ignores an answer whose search was ended, dropped or restarted meanwhile; the id tells a new
    // search's page from an old one.
    if (m_nState != kWaitPage || m_nPageRequest == 0 || request->GetID() != m_nPageRequest) {
        return;
    }
    m_nPageRequest = 0;
    auto* page = static_cast<IOLCBNActionGroupGetBulletins*>(request);
    m_nResult = request->GetRet();
    if (m_nResult == 0) {
        int total = page->GetTotal();
        // The total only grows during a search, so a later page reporting less cannot lower it.
        if (total > m_nTotal) {
            m_nTotal = total;
        }
        // No more than the page asked for is taken, however many came.
        int count = page->GetResultCount();
        if (m_nPageSize > 0 && count > m_nPageSize) {
            count = m_nPageSize;
        }
        for (int i = 0; i < count; ++i) {
            const tagOLCBNSPBulletin_t* src = page->GetResultByIdx(i);
            tagBulletin_t held{};
            if (src == nullptr || OLCopyCBNBulletin(src, &held.bulletin) != 0) {
                held.Clear();
                continue;
            }
            // paths and failures run parallel to the record's pictures; FindPicture and PicDone
            // index them together.
            held.paths.assign(static_cast<size_t>(held.bulletin.pictureCount), std::string());
            held.failures.assign(static_cast<size_t>(held.bulletin.pictureCount), 0);
            // Ownership of the copied record passes to the list with its pointers; held is not
            // cleared afterwards, since that would free them.
            m_bulletins.push_back(std::move(held));
        }
    }
    int heldCount = static_cast<int>(m_bulletins.size());
    // A cloud that reports fewer than it sent, or a page that brought nothing
    // new, leaves no page to follow.
    bool complete = m_nTotal <= heldCount || (m_nResult == 0 && page->GetResultCount() <= 0);
    // With a total of 45 and 20 held the search stays at kMore; once 45 are held it is complete. A
    // later page that failed leaves the count unchanged, so Next asks for the same position again.
    m_nState = complete ? kComplete : kMore;
    m_nUpdateTime = SysGetTime();
    if (m_pSink != nullptr) {
        m_pSink->OnFinished(m_nResult);
    }
}

void COLWorkerUserGroupSearchBulletin::PicDone(IOLCBNAction* request)
{
    CSysAutoLock lock(m_hMutex);
    // Any running state is accepted, not just kMore and kComplete, because Next may have asked for
    // another page during the download.
    if (m_nState == kIdle || m_bPicPending == 0 || request->GetID() != m_nPicRequest) {
        return;
    }
    m_bPicPending = 0;
    m_nPicRequest = 0;
    if (m_nPicBulletin >= static_cast<int>(m_bulletins.size())) {
        return;
    }
    tagBulletin_t& b = m_bulletins[static_cast<size_t>(m_nPicBulletin)];
    size_t pic = static_cast<size_t>(m_nPicIndex);
    if (pic >= b.paths.size()) {
        return;
    }
    bool arrived = request->GetRet() == 0;
    if (arrived) {
        auto* download = static_cast<IOLCBNActionGroupDownloadBulletinPic*>(request);
        b.paths[pic] = download->GetDstFile();
    } else {
        ++b.failures[pic];
    }
    int bulletin = 0;
    int picture = 0;
    // The search is whole only when no page is left to fetch and each picture has a file or is
    // given up.
    bool whole = m_nState == kComplete && !FindPicture(&bulletin, &picture);
    // A given-up picture that was the last one still tells the caller that
    // the search is whole.
    if (m_pSink != nullptr && (arrived || (whole && b.failures[pic] >= kPictureTries))) {
        m_pSink->OnPicUpdate(m_nPicBulletin, whole ? 1 : 0);
    }
    if (whole) {
        // Nothing remains to report, so the caller's sink is let go before the search itself is
        // ended.
        m_pSink = nullptr;
    }
}
