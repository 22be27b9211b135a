#pragma once
// The cloud side of every unit kind (meter boards, skins, diagnosis units,
// warning units) as one family: a paged search with its pictures, the download
// of one shared unit, the upload of the account's own units, the install of a
// found or downloaded unit, and the busy rule. The workers are written once;
// a kind is a descriptor struct, and its manager owns one TOLUnitFamily of it.
//
// A kind descriptor declares (see COLUnitKindVI.h for a whole one):
//   TCloudIdx        the cloud's index record of a found unit
//                    (tagOLCBNUnitIdxWithPic_t or tagOLCBNUnitIdx_t)
//   TFoundInfo       the record the manager's interface hands out for a found unit
//   TStorage         the storage controller interface of the kind's cached search
//   TSearchAction    the page request (SetParam(offset, sort, count), GetTotal,
//                    GetResultCount, GetResultByIdx)
//   TPicAction       the picture download (SetParam(key, path)); void: no pictures
//   TDownloadAction  the unit file download (SetParam(id, path))
//   TUploadAction    the my-units upload (SetParam(list), GetSyncTime); void: no sync worker
//   TPicUploadAction the picture upload (SetParam(id, path), GetPicName); void: none
//   kEmptySearchReplacesStored  true when a search that found nothing still
//                    replaces the stored one (skins)
//   static IUnitCtrlBase* UnitCtrl(ICtrl*)           the core's unit controller
//   static TStorage* Storage(IOLCBSMgrSink*)         the open account's cache
//   static int StagingUnitFile(id, out512)           "<staging>/<id>.unit"
//   static int StagingPicFile(id, out512)            "<staging>/<id>.png" (kinds with pictures)
//   static int SyncFolder(out512)                    the sync folder (kinds with a sync worker)
//   static void StoreSearch(sto, sort, time, n, units, pics, files)   pics is null without pictures
//   static const TCloudIdx* StoredAt(sto, i)         a stored found unit
//   static const char* StoredPicAt(sto, i)           its stored picture (null without pictures)
//   static const char16_t* PicKey(const TCloudIdx&)  and kPicKeyUnits (kinds with pictures)
//   static void FillFound(unit, picPath, attr, TFoundInfo*)
//
// Threads: the managers call Open, SetOnline, Close and Run on
// "Obd2LogicMainThread"; the interface operations reach the search and
// download workers on the facade's thread, each worker locking itself.
#include <memory>
#include <type_traits>

#include "core/foundation/IUnitCtrlBase.h"
#include "online/dashboards/TOLWorkerDownloadUnit.h"
#include "online/dashboards/TOLWorkerSearchUnit.h"
#include "online/dashboards/TOLWorkerUnitSync.h"

template <class TKind>
class TOLUnitFamily {
public:
    using TStorage = typename TKind::TStorage;
    using TSearch = TOLWorkerSearchUnit<TKind>;
    using TDownload = TOLWorkerDownloadUnit<TKind>;
    using TSync = TOLWorkerUnitSync<TKind>;
    static constexpr bool kHasSync = !std::is_void_v<typename TKind::TUploadAction>;

    TOLUnitFamily() = default;
    TOLUnitFamily(const TOLUnitFamily&) = delete;
    TOLUnitFamily& operator=(const TOLUnitFamily&) = delete;
    ~TOLUnitFamily() { Close(); }

    // Creates the search and download workers, and the sync worker when online
    // (kinds that have one). -1 when already open.
    int Open(int online, Obd2Core::IUnitCtrlBase* unitCtrl, TStorage* storage)
    {
        if (m_bOpened != 0) {
            return -1;
        }
        m_pUnitCtrl = unitCtrl;
        m_pDownload = std::make_unique<TDownload>();
        m_pSearch = std::make_unique<TSearch>(unitCtrl, storage);
        if (m_waitingSearch.sink != nullptr) {
            m_pSearch->Begin(m_waitingSearch.sortKind, m_waitingSearch.pageSize, m_waitingSearch.sink);
        }
        if (m_unendedDownload.state != 0) {
            m_pDownload->Adopt(m_unendedDownload);
        }
        m_waitingSearch = {};
        m_unendedDownload = {};
        if (online != 0) {
            CreateSync();
        }
        m_bOpened = 1;
        return 0;
    }
    // The sync worker of an account opened offline. -1 when closed.
    int SetOnline()
    {
        if (m_bOpened == 0) {
            return -1;
        }
        CreateSync();
        return 0;
    }
    // Deletes the download, search and sync workers (their requests cancelled).
    // The screens' requests are not the account's: a search whose caller
    // still waits for a page, and a download not yet ended, go on in the
    // workers of the next account opened (a search from its first page, a
    // download in flight asked for again), so that a store open across a
    // sign-in or sign-out still hears its answer and its End.
    void Close()
    {
        if (m_pSearch) {
            m_pSearch->TakeWaiting(&m_waitingSearch);
        }
        if (m_pDownload) {
            m_pDownload->TakeUnended(&m_unendedDownload);
        }
        m_bOpened = 0;
        m_pDownload.reset();
        m_pSearch.reset();
        if constexpr (kHasSync) {
            m_pSync.reset();
        }
        m_pUnitCtrl = nullptr;
    }
    int IsOpened() const { return m_bOpened; }

    // One logic turn. Units kinds: the download worker; when it sent nothing
    // the search worker; when that sent nothing the sync worker, so at most
    // one request goes out per turn. Kinds without a sync worker step both.
    int Run()
    {
        if (m_bOpened == 0) {
            return 10;
        }
        if constexpr (kHasSync) {
            // A log-off waits for the list: it goes before a search's pages.
            if (m_pSync && m_pSync->InLogoff() && m_pSync->Run() == 0) {
                return 0;
            }
            if (m_pDownload->Run() == 0) {
                return 0;
            }
            if (m_pSearch->Run() == 0) {
                return 0;
            }
            return m_pSync ? m_pSync->Run() : 10;
        } else {
            int a = m_pDownload->Run();
            int b = m_pSearch->Run();
            return a == 0 || b == 0 ? 0 : 10;
        }
    }

    // The busy rule: ready while open and the sync worker is absent or not
    // uploading a picture (states 4 and 5). 1 or 0.
    int IsUnitsReady() const
    {
        if (m_bOpened == 0) {
            return 0;
        }
        if constexpr (kHasSync) {
            if (m_pSync) {
                int state = m_pSync->GetState();
                return state == 4 || state == 5 ? 1 : 0;
            }
        }
        return 1;
    }

    // Installs a copy of a shared unit at position 0 of the account's list:
    // 0 when the account already lists the id itself; the unit file of a
    // finished, successful download of that id, else the stored search's
    // unit file, else -1; the core's failure when the file cannot be read or
    // the copy not listed. The caller has checked the id and the busy rule.
    int Install(const _taguuid_t* id)
    {
        if (m_bOpened == 0 || m_pUnitCtrl == nullptr || id == nullptr) {
            return -1;
        }
        int has = 0;
        if (m_pUnitCtrl->IsHasUnit(*id, &has) == 0 && has != 0) {
            return 0;
        }
        Obd2Core::tagDataPack_t pack;
        SysMemSet(&pack, 0, sizeof(pack));
        pack.isFile = 1;
        if (!m_pDownload->GetFinishedFile(id, pack.path)) {
            if (m_pSearch->HasUnitFile(id) == 0) {
                return -1;
            }
            m_pSearch->GetUnitFile(id, pack.path);
            if (pack.path[0] == 0) {
                return -1;
            }
        }
        Obd2Core::IUnitBase* source = nullptr;
        int ret = m_pUnitCtrl->CreateUnitFromPack(&pack, &source);
        if (ret != 0 || source == nullptr) {
            if (source != nullptr) {
                source->Release();
            }
            return ret != 0 ? ret : -1;
        }
        Obd2Core::IUnitBase* copy = nullptr;
        ret = m_pUnitCtrl->AddCopyUnit(0, source, &copy);
        if (copy != nullptr) {
            copy->Release();
        }
        source->Release();
        return ret;
    }

    // The answer of a change to `unit`, passed through. A change the store
    // shows (its shared state, or anything of a unit that is shared) asks the
    // sync worker to upload on its next turn (TOLWorkerUnitSync::UploadSoon).
    int StoreShownChange(int result, Obd2Core::IUnitBase* unit, bool sharedStateChange)
    {
        if constexpr (kHasSync) {
            int shared = 0;
            if (result == 0 && unit != nullptr && m_pSync &&
                (sharedStateChange || (unit->IsShared(&shared) == 0 && shared != 0))) {
                m_pSync->UploadSoon();
            }
        }
        return result;
    }

    // The account's log-off waits to go out (COLMgr::BeginLogoff): the sync
    // worker sends the changed list once more, then nothing.
    void BeginLogoff()
    {
        if constexpr (kHasSync) {
            if (m_pSync) {
                m_pSync->BeginLogoff();
            }
        }
    }
    int IsLogoffSettled() const
    {
        if constexpr (kHasSync) {
            if (m_bOpened != 0 && m_pSync) {
                return m_pSync->IsLogoffSettled() ? 1 : 0;
            }
        }
        return 1;
    }

    TSearch* Search() { return m_pSearch.get(); }
    TDownload* Download() { return m_pDownload.get(); }
    // Null while the account is open offline, and for kinds without one.
    TSync* Sync()
    {
        if constexpr (kHasSync) {
            return m_pSync.get();
        } else {
            return nullptr;
        }
    }

private:
    void CreateSync()
    {
        if constexpr (kHasSync) {
            if (!m_pSync) {
                m_pSync = std::make_unique<TSync>(m_pUnitCtrl);
            }
        }
    }

    int m_bOpened = 0;
    Obd2Core::IUnitCtrlBase* m_pUnitCtrl = nullptr;
    std::unique_ptr<TDownload> m_pDownload;
    std::unique_ptr<TSearch> m_pSearch;
    std::unique_ptr<TSync> m_pSync;
    // Carried from Close to the next Open.
    typename TSearch::tagWaiting_t m_waitingSearch;
    typename TDownload::tagUnended_t m_unendedDownload;
};
