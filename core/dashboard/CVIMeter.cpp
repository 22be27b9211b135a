/*
 * Wraps one meter record behind getters that copy values out and setters that report real changes.
 * Setters end in UpdateFlags or StoreIfChanged, which compare and store under the mutex and then
 * call Notify once the lock is released. The listener can therefore read the new record back
 * through GetMeterInfo. The object is reference counted, starts with one reference for its creator
 * and deletes itself when the last one is released.
 */
#include "core/dashboard/CVIMeter.h"

#include <cstring>

#include "core/dashboard/VIMeterRules.h"

namespace Obd2Core {

namespace {

// Whether the meter's item keeps the statistics value of the given kind.
int ItemSupportsStat(int item, int kind, int* on)
{
    if (on == nullptr) {
        return -4;
    }
    *on = IsItemSupportStatValue(item, kind);
    return 0;
}

} // namespace

CVIMeter::CVIMeter(CConfigCtrl* config, int item, float aspect) : m_hMutex(SysCreateMutex()), m_pConfig(config)
{
    _taguuid_t uuid;
    SysUuidGenerate(&uuid);
    InitMeterInfo(item, uuid, &m_info, aspect);
}

CVIMeter::CVIMeter(CConfigCtrl* config, const tagVIUnitMeterInfo_t& info) : m_hMutex(SysCreateMutex()), m_pConfig(config)
{
    std::memcpy(&m_info, &info, sizeof(m_info));
}

CVIMeter::~CVIMeter() { SysCloseMutex(m_hMutex); }

void CVIMeter::UpdateFlags(uint32_t clear, uint32_t set)
{
    bool changed = false;
    {
        CSysAutoLock lock(m_hMutex);
        // Clearing comes before setting, so a bit named in both ends up set. With flags 6, clear 6
        // and set 4 the result is 4.
        const uint32_t flags = (m_info.flags & ~clear) | set;
        if (flags != m_info.flags) {
            m_info.flags = flags;
            changed = true;
        }
    }
    if (changed) {
        Notify();
    }
}

// The comparison is bytewise, so T must be a plain structure. Bytes that carry no meaning, such as
// text after a terminator, also count as a change.
template <class T>
void CVIMeter::StoreIfChanged(T& field, const T& value)
{
    bool changed = false;
    {
        CSysAutoLock lock(m_hMutex);
        if (std::memcmp(&value, &field, sizeof(T)) != 0) {
            std::memcpy(&field, &value, sizeof(T));
            changed = true;
        }
    }
    if (changed) {
        Notify();
    }
}

int CVIMeter::Release()
{
    // The count is kept in a local because the members are gone after delete. A caller that gets 0
    // must not touch the meter again.
    const int count = --m_iRefCount;
    if (count == 0) {
        delete this;
    }
    return count;
}

int CVIMeter::AddRef() { return ++m_iRefCount; }
int CVIMeter::GetRefCount() { return m_iRefCount; }

int CVIMeter::GetUuid(_taguuid_t* uuid)
{
    if (uuid == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    *uuid = m_info.uuid;
    return 0;
}

int CVIMeter::GetVersion(int* version)
{
    if (version == nullptr) {
        return -4;
    }
    *version = m_info.version;
    return 0;
}

int CVIMeter::GetItemId(int* item)
{
    if (item == nullptr) {
        return -4;
    }
    *item = m_info.itemId;
    return 0;
}

int CVIMeter::GetBaseInfo(tagVIMeterBaseInfo_t* info)
{
    if (info == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    std::memcpy(info, &m_info.baseInfo, sizeof(*info));
    return 0;
}

int CVIMeter::SetBaseInfo(const tagVIMeterBaseInfo_t* info)
{
    if (info == nullptr) {
        return -4;
    }
    StoreIfChanged(m_info.baseInfo, *info);
    return 0;
}

// Goes through SetBaseInfo, so a meter that already has the defaults sends no report.
int CVIMeter::ResetBaseInfo()
{
    tagVIMeterBaseInfo_t fresh;
    GetMeterDefaultBaseInfo(m_info.itemId, &fresh);
    return SetBaseInfo(&fresh);
}

int CVIMeter::GetTitle(char16_t title[64])
{
    if (title == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    // A stored record is taken over unchanged and may hold a title without a terminator. The copy
    // is cut to 63 characters for the lookup while the record keeps its bytes.
    char16_t own[64];
    std::memcpy(own, m_info.baseInfo.title, sizeof(own));
    own[63] = 0;
    GetMeterTitleText(m_pConfig, m_info.itemId, own, title);
    return 0;
}

int CVIMeter::GetDesc(char16_t desc[512])
{
    if (desc == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    GetMeterDescText(m_pConfig, m_info.itemId, &m_info.baseInfo, desc);
    return 0;
}

int CVIMeter::GetUnitText(char16_t unit[16])
{
    if (unit == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    GetMeterUnitText(m_pConfig, m_info.itemId, &m_info.baseInfo, unit);
    return 0;
}

// With hiddenForEnum set, a meter with an enumeration value reports the flag as off. The stored
// bit is not touched, so the setting shows again if the kind of value changes.
int CVIMeter::GetFlag(uint32_t bit, int* on, bool hiddenForEnum)
{
    if (on == nullptr) {
        return -4;
    }
    if (hiddenForEnum && m_info.baseInfo.myInitValue.iKind == MONITOR_VALUE_ENUM) {
        *on = 0;
        return 0;
    }
    *on = (m_info.flags & bit) != 0 ? 1 : 0;
    return 0;
}

int CVIMeter::SetFlag(uint32_t bit, int on)
{
    if (on != 0) {
        UpdateFlags(0, bit);
    } else {
        UpdateFlags(bit, 0);
    }
    return 0;
}

int CVIMeter::GetGraphicType(int* type)
{
    if (type == nullptr) {
        return -4;
    }
    *type = static_cast<int>((m_info.flags & VI_METER_GRAPHIC_MASK) >> VI_METER_GRAPHIC_SHIFT);
    return 0;
}

int CVIMeter::SetGraphicType(int type)
{
    if (IsItemSupportGraphicType(m_info.itemId, type) == 0) {
        return -1;
    }
    // The old type is cleared and the new one set in a single update, so listeners get one report
    // and no state in between. Masking after the shift keeps a large type out of the neighbouring
    // flags.
    UpdateFlags(VI_METER_GRAPHIC_MASK, (static_cast<uint32_t>(type) << VI_METER_GRAPHIC_SHIFT) & VI_METER_GRAPHIC_MASK);
    return 0;
}

int CVIMeter::GetPosInfo(tagVIMeterPosInfo_t* pos)
{
    if (pos == nullptr) {
        return -4;
    }
    *pos = m_info.pos;
    return 0;
}

int CVIMeter::SetPosInfo(const tagVIMeterPosInfo_t* pos)
{
    if (pos == nullptr) {
        return -4;
    }
    StoreIfChanged(m_info.pos, *pos);
    return 0;
}

int CVIMeter::GetSupportGraphicTypeCnt(int* count)
{
    if (count == nullptr) {
        return -4;
    }
    *count = GetMeterSupportGraphicTypeCnt(m_info.itemId);
    return 0;
}

int CVIMeter::GetSupportGraphicTypeByIdx(int idx, int* type)
{
    // Valid indexes run from 0 to the count minus 1; the count is asked for the same item as the
    // type below.
    if (type == nullptr || idx < 0 || idx >= GetMeterSupportGraphicTypeCnt(m_info.itemId)) {
        return -4;
    }
    *type = GetMeterSupportGraphicTypeByIdx(m_info.itemId, idx);
    return 0;
}

int CVIMeter::IsSupportStatValue2(int* on) { return ItemSupportsStat(m_info.itemId, 2, on); }
int CVIMeter::IsSupportStatValue4(int* on) { return ItemSupportsStat(m_info.itemId, 4, on); }
int CVIMeter::IsSupportStatValue16(int* on) { return ItemSupportsStat(m_info.itemId, 16, on); }

int CVIMeter::ToMonitorItemValue(const tagMonitorValue_t* value, tagMonitorItemValue_t* out)
{
    if (value == nullptr || out == nullptr) {
        return -4;
    }
    // The conversion reads the base settings through a pointer into the record, so the lock stays
    // held until it is done and SetBaseInfo cannot change them midway.
    CSysAutoLock lock(m_hMutex);
    MeterValueToItemValue(m_pConfig, m_info.itemId, &m_info.baseInfo, value, out);
    return 0;
}

void CVIMeter::GetMeterInfo(tagVIUnitMeterInfo_t* info)
{
    CSysAutoLock lock(m_hMutex);
    std::memcpy(info, &m_info, sizeof(*info));
}

void CVIMeter::SetListen(IUnitListen* listen)
{
    CSysAutoLock lock(m_hMutex);
    m_pListen = listen;
}

// Comparing and clearing under one lock keeps a SetListen from another board from slipping in
// between and being erased.
void CVIMeter::ClearListenIf(IUnitListen* listen)
{
    CSysAutoLock lock(m_hMutex);
    if (m_pListen == listen) {
        m_pListen = nullptr;
    }
}

// Listener and uuid are copied together under the lock, and the call is made after it is released.
// Calling with the lock held would keep other threads out of the meter for as long as the listener
// works.
void CVIMeter::Notify()
{
    IUnitListen* listen = nullptr;
    _taguuid_t uuid;
    {
        CSysAutoLock lock(m_hMutex);
        listen = m_pListen;
        uuid = m_info.uuid;
    }
    if (listen != nullptr) {
        listen->OnUnitChanged(uuid);
    }
}

} // namespace Obd2Core
