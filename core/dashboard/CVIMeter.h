#pragma once
// The meter object over one plain record. The board that holds the meter sets
// itself as the meter's listener and copies the record after every reported
// change.

#include <atomic>

#include "core/dashboard/IVIMeter.h"
#include "core/foundation/IUnitListen.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CConfigCtrl;

class CVIMeter final : public IVIMeter {
public:
    // A new meter for the item with the default settings and a new uuid.
    CVIMeter(CConfigCtrl* config, int item, float aspect);
    // A meter from a stored record, copied unchanged.
    CVIMeter(CConfigCtrl* config, const tagVIUnitMeterInfo_t& info);
    CVIMeter(const CVIMeter&) = delete;
    CVIMeter& operator=(const CVIMeter&) = delete;

    int Release() override;
    int AddRef() override;
    int GetRefCount() override;
    int GetUuid(_taguuid_t* uuid) override;

    int GetVersion(int* version) override;
    int GetItemId(int* item) override;
    int GetBaseInfo(tagVIMeterBaseInfo_t* info) override;
    int SetBaseInfo(const tagVIMeterBaseInfo_t* info) override;
    int ResetBaseInfo() override;
    int GetTitle(char16_t title[64]) override;
    int GetDesc(char16_t desc[512]) override;
    int GetUnitText(char16_t unit[16]) override;
    int IsShowed(int* on) override { return GetFlag(VI_METER_FLAG_SHOWED, on, false); }
    int SetShowed(int on) override { return SetFlag(VI_METER_FLAG_SHOWED, on); }
    int IsStatValueShowed1(int* on) override { return GetFlag(VI_METER_FLAG_STAT1, on, false); }
    int SetStatValueShowed1(int on) override { return SetFlag(VI_METER_FLAG_STAT1, on); }
    int IsStatValueShowed2(int* on) override { return GetFlag(VI_METER_FLAG_STAT2, on, true); }
    int SetStatValueShowed2(int on) override { return SetFlag(VI_METER_FLAG_STAT2, on); }
    int IsStatValueShowed3(int* on) override { return GetFlag(VI_METER_FLAG_STAT3, on, true); }
    int SetStatValueShowed3(int on) override { return SetFlag(VI_METER_FLAG_STAT3, on); }
    int IsStatValueShowed4(int* on) override { return GetFlag(VI_METER_FLAG_STAT4, on, true); }
    int SetStatValueShowed4(int on) override { return SetFlag(VI_METER_FLAG_STAT4, on); }
    int IsTitleShowed(int* on) override { return GetFlag(VI_METER_FLAG_TITLE, on, false); }
    int IsUnitShowed(int* on) override { return GetFlag(VI_METER_FLAG_UNIT, on, false); }
    int SetTitleShowed(int on) override { return SetFlag(VI_METER_FLAG_TITLE, on); }
    int SetUnitShowed(int on) override { return SetFlag(VI_METER_FLAG_UNIT, on); }
    int GetGraphicType(int* type) override;
    int SetGraphicType(int type) override;
    int GetPosInfo(tagVIMeterPosInfo_t* pos) override;
    int SetPosInfo(const tagVIMeterPosInfo_t* pos) override;
    int GetSupportGraphicTypeCnt(int* count) override;
    int GetSupportGraphicTypeByIdx(int idx, int* type) override;
    int IsSupportStatValue2(int* on) override;
    int IsSupportStatValue4(int* on) override;
    int IsSupportStatValue16(int* on) override;
    int ToMonitorItemValue(const tagMonitorValue_t* value, tagMonitorItemValue_t* out) override;

    // The whole record, under the meter's lock (a board copies it whole).
    void GetMeterInfo(tagVIUnitMeterInfo_t* info);
    // The board that holds the meter; a board that gives the meter up clears
    // its own listener only (the meter may have moved to another board).
    void SetListen(IUnitListen* listen);
    void ClearListenIf(IUnitListen* listen);

private:
    ~CVIMeter();
    int GetFlag(uint32_t bit, int* on, bool hiddenForEnum);
    int SetFlag(uint32_t bit, int on);
    // Under the mutex: the flags with the bits of clear removed and those of
    // set added; the board is told only when they changed.
    void UpdateFlags(uint32_t clear, uint32_t set);
    // Under the mutex: copies value over field; the board is told only when
    // the bytes differed.
    template <class T>
    void StoreIfChanged(T& field, const T& value);
    void Notify();

    sysHandle m_hMutex;
    std::atomic<int> m_iRefCount{1};
    IUnitListen* m_pListen = nullptr;
    CConfigCtrl* m_pConfig;
    tagVIUnitMeterInfo_t m_info;
};

} // namespace Obd2Core
