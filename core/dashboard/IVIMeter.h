#pragma once
// One instrument of a meter board: a data item shown with one graphic type at
// a place on the board, with its own texts, ranges and display switches.
// Setters report a change to the board after the meter's lock is released.

#include "core/dashboard/VIMeterInfo.h"
#include "core/foundation/IEntity.h"
#include "core/foundation/MonitorValue.h"

namespace Obd2Core {

class IVIMeter : public IEntity {
public:
    virtual int GetVersion(int* version) = 0;
    virtual int GetItemId(int* item) = 0;
    virtual int GetBaseInfo(tagVIMeterBaseInfo_t* info) = 0;
    virtual int SetBaseInfo(const tagVIMeterBaseInfo_t* info) = 0;
    virtual int ResetBaseInfo() = 0;
    // -4 for a null out.
    virtual int GetTitle(char16_t title[64]) = 0;
    virtual int GetDesc(char16_t desc[512]) = 0;
    virtual int GetUnitText(char16_t unit[16]) = 0;
    virtual int IsShowed(int* on) = 0;
    virtual int SetShowed(int on) = 0;
    virtual int IsStatValueShowed1(int* on) = 0;
    virtual int SetStatValueShowed1(int on) = 0;
    // 2-4 answer 0 for an enumeration meter, whatever the stored bit.
    virtual int IsStatValueShowed2(int* on) = 0;
    virtual int SetStatValueShowed2(int on) = 0;
    virtual int IsStatValueShowed3(int* on) = 0;
    virtual int SetStatValueShowed3(int on) = 0;
    virtual int IsStatValueShowed4(int* on) = 0;
    virtual int SetStatValueShowed4(int on) = 0;
    virtual int IsTitleShowed(int* on) = 0;
    virtual int IsUnitShowed(int* on) = 0;
    virtual int SetTitleShowed(int on) = 0;
    virtual int SetUnitShowed(int on) = 0;
    virtual int GetGraphicType(int* type) = 0;
    // -1 when the item does not take the type.
    virtual int SetGraphicType(int type) = 0;
    virtual int GetPosInfo(tagVIMeterPosInfo_t* pos) = 0;
    virtual int SetPosInfo(const tagVIMeterPosInfo_t* pos) = 0;
    virtual int GetSupportGraphicTypeCnt(int* count) = 0;
    // -4 outside the count.
    virtual int GetSupportGraphicTypeByIdx(int idx, int* type) = 0;
    virtual int IsSupportStatValue2(int* on) = 0;
    virtual int IsSupportStatValue4(int* on) = 0;
    virtual int IsSupportStatValue16(int* on) = 0;
    virtual int ToMonitorItemValue(const tagMonitorValue_t* value, tagMonitorItemValue_t* out) = 0;

protected:
    ~IVIMeter() = default;
};

} // namespace Obd2Core
