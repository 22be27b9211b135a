#pragma once
// The open account's cache of the last skin search, kept in
// "viskin/unit_search/" below the account folder with the results' pictures and unit
// files. Every operation, Tick included, runs under the controller's own
// recursive mutex.
#include "online/storage/CStoSearchUnitCache.h"
#include "online/storage/IOLCBSMgrSinkVISkin.h"
#include "online/storage/IStoCtrl.h"

class CStoCtrlVISkin final : public IOLCBSMgrSinkVISkin, public IStoCtrl {
public:
    using tagSearchUnitParam_t = tagStoSearchUnitParam_t;
    using tagSearchUnitItem_t = tagStoSearchUnitItem_t;

    // userPath: the account folder (COLMgrSto::GetUserPath).
    explicit CStoCtrlVISkin(const char* userPath);
    ~CStoCtrlVISkin();
    CStoCtrlVISkin(const CStoCtrlVISkin&) = delete;
    CStoCtrlVISkin& operator=(const CStoCtrlVISkin&) = delete;

    void SetSearchUnitRet(int sortKind, int searchTime, int count, const tagOLCBNUnitIdxWithPic_t* units, const char* const* picPaths, const char* const* unitPaths) override;
    int HasSearchUnitRet() override;
    int GetSearchUnitSortKind() override;
    int GetSearchUnitTime() override;
    int GetSearchUnitCnt() override;
    const tagStoSearchUnitItem_t* GetSearchUnitAt(int index) override;
    const char* GetSearchUnitPicAt(int index) override;
    const char* GetSearchUnitPicById(const _taguuid_t* id) override;
    const char* GetSearchUnitFileAt(int index) override;
    const char* GetSearchUnitFileById(const _taguuid_t* id) override;
    int HasSearchUnitFileAt(int index) override;
    int HasSearchUnitFileById(const _taguuid_t* id) override;

    void Tick() override;
    void Pause() override;
    void Resume() override;

private:
    sysHandle m_hMutex;
    CStoSearchUnitCache m_cache;
};
