#pragma once
// Common part of every unit's information. A kind's info class derives from it, sets
// its kind in its constructor, overrides Clear/Reset for its own fields and adds
// CopyInfoTo (deep copy into another info of the same class).

#include <cstdint>

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CUnitComInfo {
public:
    static constexpr int TITLE_LEN = 64;
    static constexpr int DESC_LEN = 512;
    static constexpr int PIC_NAME_LEN = 128;
    static constexpr int PATH_LEN = 512;

    explicit CUnitComInfo(int kind = 0);
    CUnitComInfo(const CUnitComInfo&) = delete;
    CUnitComInfo& operator=(const CUnitComInfo&) = delete;
    virtual ~CUnitComInfo();

    // Frees what the info owns (nothing here), then Reset.
    virtual void Clear();
    // Zeroes every common field except the kind.
    virtual void Reset();
    // Copies every common field, the kind included.
    virtual void CopyComInfoTo(CUnitComInfo& other) const;

    const _taguuid_t* GetLocalUuid() const { return &m_stLocalUuid; }
    void SetLocalUuid(const _taguuid_t& v) { m_stLocalUuid = v; }
    const _taguuid_t* GetUuid() const { return &m_stUuid; }
    void SetUuid(const _taguuid_t& v) { m_stUuid = v; }
    const _taguuid_t* GetParentUuid() const { return &m_stParentUuid; }
    void SetParentUuid(const _taguuid_t& v) { m_stParentUuid = v; }
    uint32_t GetVersion() const { return m_uiVersion; }
    void SetVersion(uint32_t v) { m_uiVersion = v; }
    void IncVersion() { ++m_uiVersion; }
    uint32_t GetParentVersion() const { return m_uiParentVersion; }
    void SetParentVersion(uint32_t v) { m_uiParentVersion = v; }
    int GetKind() const { return m_iKind; }
    uint32_t GetAttr() const { return m_uiAttr; }
    void SetAttr(uint32_t v) { m_uiAttr = v; }
    uint32_t GetVehicleType() const { return m_uiVehicleType; }
    void SetVehicleType(uint32_t v) { m_uiVehicleType = v; }

    // Text getters copy the whole field; setters clear the field and keep at most
    // its size less one character.
    void GetTitle(char16_t out[TITLE_LEN]) const;
    void SetTitle(const char16_t* s);
    const char16_t* Title() const { return m_szTitle; }
    void GetDesc(char16_t out[DESC_LEN]) const;
    void SetDesc(const char16_t* s);
    const char16_t* Desc() const { return m_szDesc; }
    void GetSamplePicName(char16_t out[PIC_NAME_LEN]) const;
    void SetSamplePicName(const char16_t* s);
    const char16_t* SamplePicName() const { return m_szSamplePicName; }
    void GetSamplePicFilePath(char out[PATH_LEN]) const;
    // Copies the path only when it fits; a longer path leaves the field empty.
    void SetSamplePicFilePath(const char* s);
    const char* SamplePicFilePath() const { return m_szSamplePicFilePath; }

private:
    _taguuid_t m_stLocalUuid;
    _taguuid_t m_stUuid;
    _taguuid_t m_stParentUuid;
    uint32_t m_uiVersion;
    uint32_t m_uiParentVersion;
    int m_iKind;
    uint32_t m_uiAttr;
    uint32_t m_uiVehicleType;
    char16_t m_szTitle[TITLE_LEN];
    char16_t m_szDesc[DESC_LEN];
    char16_t m_szSamplePicName[PIC_NAME_LEN];
    char m_szSamplePicFilePath[PATH_LEN];
};

} // namespace Obd2Core
