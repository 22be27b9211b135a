/*
 * Implements the storage of the fields common to all unit infos: zeroing, copying between infos
 * and bounded text access. The fixed-size texts are zeroed before each write, so they stay
 * terminated and carry no remains of a longer earlier text.
 */
#include "core/foundation/CUnitComInfo.h"

#include <cstring>

namespace Obd2Core {

namespace {

// Clears the field and copies at most size-1 units of the source.
void CopyText(char16_t* dst, int size, const char16_t* src)
{
    // The source must not be the field itself, which is emptied before the copy.
    std::memset(dst, 0, sizeof(char16_t) * size);
    if (src == nullptr) {
        return;
    }
    for (int i = 0; i < size - 1 && src[i] != 0; ++i) {
        dst[i] = src[i];
    }
}

} // namespace

CUnitComInfo::CUnitComInfo(int kind) : m_iKind(kind)
{
    // Inside a constructor the call reaches this class's Reset, not an override, so a derived
    // class has to initialise its own fields.
    Reset();
}

CUnitComInfo::~CUnitComInfo() = default;

void CUnitComInfo::Clear()
{
    Reset();
}

void CUnitComInfo::Reset()
{
    std::memset(&m_stLocalUuid, 0, sizeof(m_stLocalUuid));
    std::memset(&m_stUuid, 0, sizeof(m_stUuid));
    std::memset(&m_stParentUuid, 0, sizeof(m_stParentUuid));
    m_uiVersion = 0;
    m_uiParentVersion = 0;
    m_uiAttr = 0;
    m_uiVehicleType = 0;
    std::memset(m_szTitle, 0, sizeof(m_szTitle));
    std::memset(m_szDesc, 0, sizeof(m_szDesc));
    std::memset(m_szSamplePicName, 0, sizeof(m_szSamplePicName));
    std::memset(m_szSamplePicFilePath, 0, sizeof(m_szSamplePicFilePath));
}

void CUnitComInfo::CopyComInfoTo(CUnitComInfo& other) const
{
    // Copying onto itself would give memcpy overlapping ranges, which it does not allow.
    if (&other == this) {
        return;
    }
    other.m_stLocalUuid = m_stLocalUuid;
    other.m_stUuid = m_stUuid;
    other.m_stParentUuid = m_stParentUuid;
    other.m_uiVersion = m_uiVersion;
    other.m_uiParentVersion = m_uiParentVersion;
    // The target takes over the source's kind, whatever its constructor had set.
    other.m_iKind = m_iKind;
    other.m_uiAttr = m_uiAttr;
    other.m_uiVehicleType = m_uiVehicleType;
    std::memcpy(other.m_szTitle, m_szTitle, sizeof(m_szTitle));
    std::memcpy(other.m_szDesc, m_szDesc, sizeof(m_szDesc));
    std::memcpy(other.m_szSamplePicName, m_szSamplePicName, sizeof(m_szSamplePicName));
    std::memcpy(other.m_szSamplePicFilePath, m_szSamplePicFilePath, sizeof(m_szSamplePicFilePath));
}

void CUnitComInfo::GetTitle(char16_t out[TITLE_LEN]) const
{
    // Copies the full array, so the caller's buffer must hold TITLE_LEN units even for a short
    // title.
    std::memcpy(out, m_szTitle, sizeof(m_szTitle));
}

void CUnitComInfo::SetTitle(const char16_t* s)
{
    CopyText(m_szTitle, TITLE_LEN, s);
}

void CUnitComInfo::GetDesc(char16_t out[DESC_LEN]) const
{
    std::memcpy(out, m_szDesc, sizeof(m_szDesc));
}

void CUnitComInfo::SetDesc(const char16_t* s)
{
    CopyText(m_szDesc, DESC_LEN, s);
}

void CUnitComInfo::GetSamplePicName(char16_t out[PIC_NAME_LEN]) const
{
    std::memcpy(out, m_szSamplePicName, sizeof(m_szSamplePicName));
}

void CUnitComInfo::SetSamplePicName(const char16_t* s)
{
    CopyText(m_szSamplePicName, PIC_NAME_LEN, s);
}

void CUnitComInfo::GetSamplePicFilePath(char out[PATH_LEN]) const
{
    std::memcpy(out, m_szSamplePicFilePath, sizeof(m_szSamplePicFilePath));
}

void CUnitComInfo::SetSamplePicFilePath(const char* s)
{
    std::memset(m_szSamplePicFilePath, 0, sizeof(m_szSamplePicFilePath));
    // A path is refused whole, not cut, since a cut path would name another file: 511 bytes fit,
    // 512 do not.
    if (s != nullptr && std::strlen(s) < sizeof(m_szSamplePicFilePath)) {
        std::strcpy(m_szSamplePicFilePath, s);
    }
}

} // namespace Obd2Core
