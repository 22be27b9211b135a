/*
 * Owns the array of meter records behind a board and keeps pointer and count consistent: either
 * both describe a copy made here, or they are null and 0. Copying goes through SetMeters, so two
 * infos do not share an array.
 */
#include "core/dashboard/CVIUnitInfo.h"

#include <cstring>
#include <new>

namespace Obd2Core {

CVIUnitInfo::CVIUnitInfo() : CUnitComInfo(1)
{
    m_stDashBoard.dialWidth = kDefaultDialWidth;
    m_stDashBoard.dialHeight = kDefaultDialHeight;
}

CVIUnitInfo::~CVIUnitInfo() { FreeMeters(); }

void CVIUnitInfo::FreeMeters()
{
    delete[] m_pMeters;
    m_pMeters = nullptr;
    m_nMeterCount = 0;
}

void CVIUnitInfo::Clear()
{
    FreeMeters();
    Reset();
}

void CVIUnitInfo::Reset()
{
    CUnitComInfo::Reset();
    // Harmless after Clear has already freed the records, as the pointer is null by then.
    FreeMeters();
    m_stDashBoard.dialWidth = kDefaultDialWidth;
    m_stDashBoard.dialHeight = kDefaultDialHeight;
}

void CVIUnitInfo::CopyInfoTo(CVIUnitInfo& other) const
{
    if (&other == this) {
        return;
    }
    CopyComInfoTo(other);
    other.m_stDashBoard = m_stDashBoard;
    other.SetMeters(m_pMeters, m_nMeterCount);
}

int CVIUnitInfo::SetMeters(const tagVIUnitMeterInfo_t* meters, int count)
{
    tagVIUnitMeterInfo_t* copy = nullptr;
    if (count > 0 && meters != nullptr) {
        copy = new (std::nothrow) tagVIUnitMeterInfo_t[count];
        if (copy == nullptr) {
            FreeMeters();
            return -1;
        }
        std::memcpy(copy, meters, sizeof(tagVIUnitMeterInfo_t) * static_cast<size_t>(count));
    }
    // The old array is freed only after copying, so meters may point into this object's own
    // records.
    FreeMeters();
    m_pMeters = copy;
    m_nMeterCount = copy != nullptr ? count : 0;
    return 0;
}

} // namespace Obd2Core
