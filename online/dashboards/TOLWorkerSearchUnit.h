#pragma once
// The paged search of shared units of one kind (TOLUnitFamily.h), with the
// sample picture of each unit found. States: 0 idle (the getters read the
// account's stored search), 1 a page is wanted, 2 a page request is in flight,
// 3 a page arrived and more units remain, 4 every unit has arrived.
//
// Pictures: a found unit is pending while it has no picture, its key is not
// empty and fewer than kPicTries downloads of it failed; one picture is in
// flight at a time, and it is recorded on the unit it was asked for (units
// sharing a key each get their own copy). A unit whose picture failed
// kPicTries times is given up, so that a bad picture starves neither the
// others nor the whole-finished flag.
//
// Every operation, Run and completion take the worker's recursive mutex; the
// sink is called under it. Requests are cancelled after the mutex is released,
// and a completion is taken only when it carries the id in flight.
#include <cstring>
#include <type_traits>
#include <vector>

#include "core/foundation/IUnitCtrlBase.h"
#include "online/accounts/OLAccountTools.h"
#include "online/core/IOLIFSearchSink.h"
#include "online/core/IOLWorker.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLNewActionID.h"
#include "systemlib/system/systemapi.h"

template <class TKind>
class TOLWorkerSearchUnit final : public IOLWorker {
public:
    using TCloudIdx = typename TKind::TCloudIdx;
    using TFoundInfo = typename TKind::TFoundInfo;
    using TStorage = typename TKind::TStorage;
    static constexpr bool kHasPictures = !std::is_void_v<typename TKind::TPicAction>;
    // Failed downloads after which a unit's picture is given up.
    static constexpr int kPicTries = 6;

    TOLWorkerSearchUnit(Obd2Core::IUnitCtrlBase* unitCtrl, TStorage* storage)
        : m_hMutex(SysCreateMutex()), m_pUnitCtrl(unitCtrl), m_pStorage(storage)
    {
        Clear();
    }
    ~TOLWorkerSearchUnit() override
    {
        unsigned page = 0;
        unsigned pic = 0;
        {
            CSysAutoLock lock(m_hMutex);
            page = m_nPageReq;
            pic = m_nPicReq;
            Clear();
        }
        Cancel(page);
        Cancel(pic);
        SysCloseMutex(m_hMutex);
    }
    TOLWorkerSearchUnit(const TOLWorkerSearchUnit&) = delete;
    TOLWorkerSearchUnit& operator=(const TOLWorkerSearchUnit&) = delete;

    // A search whose caller is still waiting for a page (state 1 or 2).
    struct tagWaiting_t {
        int sortKind = 0;
        int pageSize = 0;
        IOLIFSearchSink* sink = nullptr;
    };
    // Takes out a search whose page is wanted or in flight, its request
    // cancelled and nothing stored, and leaves the worker idle: the caller
    // starts it again elsewhere with Begin. False, and nothing changed, when
    // no caller waits.
    bool TakeWaiting(tagWaiting_t* out)
    {
        unsigned page = 0;
        unsigned pic = 0;
        {
            CSysAutoLock lock(m_hMutex);
            if ((m_nState != 1 && m_nState != 2) || m_pSink == nullptr) {
                return false;
            }
            out->sortKind = m_nSortKind;
            out->pageSize = m_nPageSize;
            out->sink = m_pSink;
            page = m_nPageReq;
            pic = m_nPicReq;
            Clear();
        }
        Cancel(page);
        Cancel(pic);
        return true;
    }

    // 0, or -1 while a search runs (state not 0).
    int Begin(int sortKind, int pageSize, IOLIFSearchSink* sink)
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != 0) {
            return -1;
        }
        m_nSortKind = sortKind;
        m_nPageSize = pageSize;
        m_pSink = sink;
        m_nSearchTime = SysGetTime();
        m_nPicReq = 0;
        m_nPicIndex = -1;
        m_nState = 1;
        return 0;
    }
    // 0 when another page will be asked for (state 3), 5 when every unit has
    // arrived (state 4), -1 otherwise.
    int Next()
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState == 3) {
            m_nState = 1;
            return 0;
        }
        return m_nState == 4 ? 5 : -1;
    }
    // Hands what was found, with the unit files fetched meanwhile, to the
    // account's storage, cancels what is in flight and returns to idle. 0.
    int End()
    {
        unsigned page = 0;
        unsigned pic = 0;
        {
            CSysAutoLock lock(m_hMutex);
            if (m_nState == 0) {
                return 0;
            }
            if (!m_found.empty() || TKind::kEmptySearchReplacesStored) {
                StoreFound();
            }
            page = m_nPageReq;
            pic = m_nPicReq;
            Clear();
        }
        Cancel(page);
        Cancel(pic);
        return 0;
    }

    // One step: the wanted page, else the first pending picture. 0 when a
    // request was sent, else 10.
    int Run() override
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState == 1) {
            SendPage();
            return 0;
        }
        if constexpr (kHasPictures) {
            if ((m_nState == 3 || m_nState == 4) && m_nPicReq == 0) {
                int index = FirstPending();
                if (index >= 0) {
                    SendPic(index);
                    return 0;
                }
            }
        }
        return 10;
    }

    // The running search's values, or the stored search's in state 0 (0 when
    // none is stored).
    int GetSortKind()
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != 0) {
            return m_nSortKind;
        }
        return m_pStorage != nullptr ? m_pStorage->GetSearchUnitSortKind() : 0;
    }
    int GetUnitCnt()
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != 0) {
            return static_cast<int>(m_found.size());
        }
        return m_pStorage != nullptr ? m_pStorage->GetSearchUnitCnt() : 0;
    }
    int GetSearchTime()
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != 0) {
            return m_nSearchTime;
        }
        return m_pStorage != nullptr ? m_pStorage->GetSearchUnitTime() : 0;
    }
    // 0, or -4 for an index outside the running or the stored search.
    int GetUnitIdxInfoAtIdx(int index, TFoundInfo* out)
    {
        CSysAutoLock lock(m_hMutex);
        if (out == nullptr || index < 0) {
            return -4;
        }
        if (m_nState != 0) {
            if (index >= static_cast<int>(m_found.size())) {
                return -4;
            }
            const tagFound_t& found = m_found[static_cast<size_t>(index)];
            TKind::FillFound(found.unit, found.picPath, AttrOf(found.unit), out);
            return 0;
        }
        if (m_pStorage == nullptr || index >= m_pStorage->GetSearchUnitCnt()) {
            return -4;
        }
        const TCloudIdx* stored = TKind::StoredAt(m_pStorage, index);
        if (stored == nullptr) {
            return -4;
        }
        // The storage hands out pointers into its cache: copy before anything else.
        TCloudIdx unit = *stored;
        char pic[512];
        SysMemSet(pic, 0, sizeof(pic));
        if constexpr (kHasPictures) {
            SysStrCpy(pic, sizeof(pic), TKind::StoredPicAt(m_pStorage, index));
        }
        TKind::FillFound(unit, pic, AttrOf(unit), out);
        return 0;
    }
    // Nonzero when the stored search holds a unit file for the id.
    int HasUnitFile(const _taguuid_t* id)
    {
        CSysAutoLock lock(m_hMutex);
        return id != nullptr && m_pStorage != nullptr ? m_pStorage->HasSearchUnitFileById(id) : 0;
    }
    // The stored search's unit file for the id; empty when there is none.
    void GetUnitFile(const _taguuid_t* id, char* out512)
    {
        CSysAutoLock lock(m_hMutex);
        SysMemSet(out512, 0, 512);
        if (id != nullptr && m_pStorage != nullptr && m_pStorage->HasSearchUnitFileById(id) != 0) {
            SysStrCpy(out512, 512, m_pStorage->GetSearchUnitFileById(id));
        }
    }

    int GetState()
    {
        CSysAutoLock lock(m_hMutex);
        return m_nState;
    }
    int GetLastPageResult()
    {
        CSysAutoLock lock(m_hMutex);
        return m_nLastRet;
    }

private:
    struct tagFound_t {
        TCloudIdx unit;
        char picPath[512];   // empty until the picture arrived
        int picFailures;
    };

    static void OnSearchFinishedCB(void* param, IOLCBNAction* request)
    {
        static_cast<TOLWorkerSearchUnit*>(param)->OnSearchFinished(request);
    }
    static void OnPicDownloadedCB(void* param, IOLCBNAction* request)
    {
        static_cast<TOLWorkerSearchUnit*>(param)->OnPicDownloaded(request);
    }

    void OnSearchFinished(IOLCBNAction* request)
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState == 0 || request->GetID() != m_nPageReq) {
            return;
        }
        m_nPageReq = 0;
        auto* page = static_cast<typename TKind::TSearchAction*>(request);
        m_nLastRet = page->GetRet();
        if (m_nLastRet == 0) {
            if (page->GetTotal() > m_nTotal) {
                m_nTotal = page->GetTotal();
            }
            // A page holds at most what was asked for; anything beyond is
            // asked for again at the next offset.
            int count = page->GetResultCount();
            if (m_nPageSize > 0 && count > m_nPageSize) {
                count = m_nPageSize;
            }
            for (int i = 0; i < count; ++i) {
                const TCloudIdx* unit = page->GetResultByIdx(i);
                if (unit == nullptr) {
                    continue;
                }
                tagFound_t found;
                SysMemSet(&found, 0, sizeof(found));
                found.unit = *unit;
                m_found.push_back(found);
            }
        }
        PageSettled();
    }
    // The count rule, after a page or its failure.
    void PageSettled()
    {
        m_nState = static_cast<int>(m_found.size()) >= m_nTotal ? 4 : 3;
        m_nSearchTime = SysGetTime();
        if (m_pSink != nullptr) {
            m_pSink->OnFinished(m_nLastRet != 0 ? m_nLastRet : (m_nState == 4 ? 5 : 0));
        }
    }

    void OnPicDownloaded(IOLCBNAction* request)
    {
        if constexpr (kHasPictures) {
            CSysAutoLock lock(m_hMutex);
            if (m_nState == 0 || request->GetID() != m_nPicReq) {
                return;
            }
            int index = m_nPicIndex;
            m_nPicReq = 0;
            m_nPicIndex = -1;
            if (index < 0 || index >= static_cast<int>(m_found.size())) {
                return;
            }
            tagFound_t& found = m_found[static_cast<size_t>(index)];
            auto* pic = static_cast<typename TKind::TPicAction*>(request);
            bool tell = false;
            if (pic->GetRet() == 0 && pic->GetDstFile() != nullptr && pic->GetDstFile()[0] != 0) {
                SysStrCpy(found.picPath, sizeof(found.picPath), pic->GetDstFile());
                tell = true;
            } else {
                ++found.picFailures;
                // Given up: the screens still hear that the last picture settled.
                tell = found.picFailures >= kPicTries && m_nState == 4 && FirstPending() < 0;
            }
            bool whole = m_nState == 4 && FirstPending() < 0;
            if (tell && m_pSink != nullptr) {
                m_pSink->OnPicUpdate(index, whole ? 1 : 0);
            }
            if (whole) {
                m_pSink = nullptr;
            }
        }
    }

    bool IsPending(const tagFound_t& found) const
    {
        if constexpr (kHasPictures) {
            const char16_t* key = TKind::PicKey(found.unit);
            return found.picPath[0] == 0 && key[0] != 0 && found.picFailures < kPicTries;
        } else {
            return false;
        }
    }
    int FirstPending() const
    {
        for (size_t i = 0; i < m_found.size(); ++i) {
            if (IsPending(m_found[i])) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    void SendPage()
    {
        m_nState = 2;
        auto* page = new typename TKind::TSearchAction();
        page->SetParam(static_cast<int>(m_found.size()), m_nSortKind, m_nPageSize);
        m_nPageReq = OLSendAction(page, this, &OnSearchFinishedCB);
        if (m_nPageReq == 0) {
            // No request manager: the page failed.
            m_nLastRet = -1;
            PageSettled();
        }
    }
    void SendPic(int index)
    {
        if constexpr (kHasPictures) {
            tagFound_t& found = m_found[static_cast<size_t>(index)];
            char dst[512];
            SysMemSet(dst, 0, sizeof(dst));
            if (TKind::StagingPicFile(&found.unit.unitId, dst) != 0) {
                found.picFailures = kPicTries;  // no place to put it
                return;
            }
            // The key is read within its array; the request keeps 63 units of it.
            char16_t key[TKind::kPicKeyUnits + 1];
            SysMemSet(key, 0, sizeof(key));
            SysMemCpy(key, TKind::PicKey(found.unit), sizeof(char16_t) * TKind::kPicKeyUnits);
            auto* pic = new typename TKind::TPicAction();
            pic->SetParam(key, dst);
            m_nPicIndex = index;
            m_nPicReq = OLSendAction(pic, this, &OnPicDownloadedCB);
            if (m_nPicReq == 0) {
                m_nPicIndex = -1;
                ++found.picFailures;
            }
        }
    }

    // The attribute of the account's own unit with the id, 0 when none.
    uint32_t AttrOf(const TCloudIdx& unit)
    {
        if (m_pUnitCtrl == nullptr) {
            return 0;
        }
        Obd2Core::IUnitBase* own = nullptr;
        uint32_t attr = 0;
        if (m_pUnitCtrl->GetUnitByUuid(unit.unitId, &own) == 0 && own != nullptr) {
            if (own->GetAttr(&attr) != 0) {
                attr = 0;
            }
        }
        if (own != nullptr) {
            own->Release();
        }
        return attr;
    }

    void StoreFound()
    {
        if (m_pStorage == nullptr) {
            return;
        }
        size_t n = m_found.size();
        std::vector<TCloudIdx> units(n);
        std::vector<const char*> pics(n, nullptr);
        std::vector<std::vector<char>> files(n);
        std::vector<const char*> filePtrs(n, nullptr);
        for (size_t i = 0; i < n; ++i) {
            units[i] = m_found[i].unit;
            if (m_found[i].picPath[0] != 0) {
                pics[i] = m_found[i].picPath;
            }
            files[i].assign(512, 0);
            if (TKind::StagingUnitFile(&units[i].unitId, files[i].data()) == 0) {
                FILE* f = SysFOpen(files[i].data(), "rb");
                if (f != nullptr) {
                    SysFClose(f);
                    filePtrs[i] = files[i].data();
                }
            }
        }
        TKind::StoreSearch(m_pStorage, m_nSortKind, m_nSearchTime, static_cast<int>(n), n > 0 ? units.data() : nullptr,
                           kHasPictures ? pics.data() : nullptr, filePtrs.data());
    }

    void Clear()
    {
        m_nState = 0;
        m_nSortKind = 0;
        m_nPageSize = 0;
        m_pSink = nullptr;
        m_nSearchTime = 0;
        m_nPageReq = 0;
        m_nTotal = 0;
        m_nLastRet = 0;
        m_found.clear();
        m_found.shrink_to_fit();
        m_nPicReq = 0;
        m_nPicIndex = -1;
    }
    static void Cancel(unsigned id)
    {
        COLNetActionMgr* mgr = OLGetNetActionMgr();
        if (id != 0 && mgr != nullptr) {
            mgr->CancelAction(id);
        }
    }

    sysHandle m_hMutex;
    Obd2Core::IUnitCtrlBase* m_pUnitCtrl;
    TStorage* m_pStorage;
    int m_nState;
    int m_nSortKind;
    int m_nPageSize;
    IOLIFSearchSink* m_pSink;
    int m_nSearchTime;
    unsigned m_nPageReq;
    int m_nTotal;
    int m_nLastRet;
    std::vector<tagFound_t> m_found;
    unsigned m_nPicReq;   // 0: no picture in flight
    int m_nPicIndex;      // the found unit the picture in flight is for
};
