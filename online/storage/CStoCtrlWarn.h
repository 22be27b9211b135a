#pragma once
// The open account's cache of the last warning-unit search, kept in
// "warn/unit_search/" with the results' unit files (warning units have no
// pictures). Every operation, Tick included, runs under the controller's own
// recursive mutex.
#include "online/storage/IOLCBSMgrSinkWarn.h"
#include "online/storage/IStoCtrl.h"
#include "online/storage/TStoSearchCache.h"

class CStoCtrlWarn final : public IOLCBSMgrSinkWarn, public IStoCtrl {
public:
    using tagSearchUnitParam_t = tagStoSearchUnitParam_t;
    using tagSearchUnitItem_t = tagStoSearchWarnUnitItem_t;

    explicit CStoCtrlWarn(const char* userPath);
    ~CStoCtrlWarn();
    CStoCtrlWarn(const CStoCtrlWarn&) = delete;
    CStoCtrlWarn& operator=(const CStoCtrlWarn&) = delete;

    void SetSearchUnitRet(int sortKind, int searchTime, int count, const tagOLCBNUnitIdx_t* units,
                          const char* const* unitPaths) override;
    int HasSearchUnitRet() override;
    int GetSearchUnitSortKind() override;
    int GetSearchUnitCnt() override;
    const tagStoSearchWarnUnitItem_t* GetSearchUnitAt(int index) override;
    const char* GetSearchUnitFileAt(int index) override;
    const char* GetSearchUnitFileById(const _taguuid_t* id) override;
    int HasSearchUnitFileAt(int index) override;
    int HasSearchUnitFileById(const _taguuid_t* id) override;
    int GetSearchUnitTime() override;

    void Tick() override;
    void Pause() override;
    void Resume() override;

private:
    void Use();

    sysHandle m_hMutex;
    char m_szUserPath[SYS_MAX_PATH];
    TStoSearchCache<tagStoSearchUnitParam_t, tagStoSearchWarnUnitItem_t> m_cache;
};
