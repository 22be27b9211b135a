#pragma once
// The account's skins on the online side, kept by the core's skin controller
// of the open account, with the skin members of the cloud family: the search
// of shared skins with their pictures and the download of one, both stepped
// on every turn.
#include "online/core/COLMgr.h"
#include "online/dashboards/COLUnitKindVISkin.h"
#include "online/dashboards/IOLIFVISkinMgr.h"
#include "online/dashboards/TOLUnitFamily.h"

class IOLCBSMgrSink;
namespace Obd2Core {
class ICtrl;
class IVISkinCtrl;
}

class COLMgrVISkin final : public COLMgr, public IOLIFVISkinMgr {
public:
    using TFamily = TOLUnitFamily<COLUnitKindVISkin>;

    COLMgrVISkin();
    ~COLMgrVISkin() override;
    COLMgrVISkin(const COLMgrVISkin&) = delete;
    COLMgrVISkin& operator=(const COLMgrVISkin&) = delete;

    int Open(int online, const tagOLUserLoginResult_t* account) override;
    int SetOnline(const tagOLUserLoginResult_t* account) override;
    int Close() override;
    int Run() override;
    int EnterFGRun() override { return 0; }
    int EnterBGPause() override { return 0; }

    int GetSkinCnt(int* out) override;
    int GetSkinIdxInfoAtIdx(int position, tagOLVISkinIdxInfo_t* out) override;
    int GetSkinIdxInfo(const _taguuid_t* id, tagOLVISkinIdxInfo_t* out) override;
    int GetSkinInfoAtIdx(int position, tagOLVISkinInfo_t* out) override;
    int GetSkinInfo(const _taguuid_t* id, tagOLVISkinInfo_t* out) override;
    int BeginSearchSkins(int sortKind, int pageSize, IOLIFSearchSink* sink) override;
    int NextSearchSkins() override;
    int EndSearchSkins() override;
    int UseSkin(const _taguuid_t* id) override;
    int RemoveSkin(const _taguuid_t* id) override;
    int GetSearchSkinsCnt(int* out) override;
    int GetSearchSkinIdxInfoAtIdx(int position, tagOLVISkinIdxInfo_t* out) override;
    int GetSearchSkinsLastTime(int* out) override;
    int GetSearchSkinsLastSortKind(int* out) override;
    int BeginDownloadSkin(const _taguuid_t* id, IOLIFSearchSink* sink) override;
    int EndDownloadSkin() override;

    // The core control and storage used; by default the controller's. Set before Open.
    void SetCoreCtrl(Obd2Core::ICtrl* core) { m_pCoreOverride = core; }
    void SetStorage(IOLCBSMgrSink* storage) { m_pStorageOverride = storage; }
    TFamily& Family() { return m_family; }

private:
    Obd2Core::ICtrl* Core() const;
    IOLCBSMgrSink* Storage() const;
    // The listed skin by position (id null) or id, with a reference; the
    // core's failure otherwise.
    int Look(const _taguuid_t* id, int position, Obd2Core::IUnitBase** out);

    int m_bOpened;
    Obd2Core::IVISkinCtrl* m_pCtrl;
    TFamily m_family;
    Obd2Core::ICtrl* m_pCoreOverride;
    IOLCBSMgrSink* m_pStorageOverride;
};
