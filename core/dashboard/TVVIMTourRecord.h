/*
 * Holds the figures of one tour for one value class and gives them a packed form of kSize bytes,
 * which TVVIMData strings together in its own buffer.
 */
#pragma once
#include "core/dashboard/CVVIMTourRecordBase.h"
#include "core/dashboard/VIMStatValueTypes.h"

namespace Obd2Core {

template <class T>
class TVVIMTourRecord : public CVVIMTourRecordBase {
public:
    // Stored: uuid, begin, update, then the figures.
    static constexpr int kSize = 24 + TVVIMFigures<T>::kSize;

    void GetMinValue(tagMonitorValue_t* out) const override { T::To(m_fig.min, out); }
    void GetMaxValue(tagMonitorValue_t* out) const override { T::To(m_fig.max, out); }
    void GetLastValue(tagMonitorValue_t* out) const override { T::To(m_fig.last, out); }
    void GetAvgValue(tagMonitorValue_t* out) const override { T::To(T::Avg(m_fig.total, m_fig.count), out); }
    // Does not move m_nUpdateTime; TVVIMData::AddValue sets that time itself and folds into m_fig
    // directly.
    void AddValue(const tagMonitorValue_t* value) override { m_fig.Fold(T::From(*value)); }
    int GetValueCount() const override { return m_fig.count; }

    // Copies field by field, so no padding is stored and p needs no alignment. The caller provides
    // kSize bytes, and Read must keep the same offsets.
    void Write(uint8_t* p) const
    {
        std::memcpy(p, &m_uuid, 16);
        std::memcpy(p + 16, &m_nBeginTime, 4);
        std::memcpy(p + 20, &m_nUpdateTime, 4);
        m_fig.Write(p + 24);
    }
    void Read(const uint8_t* p)
    {
        std::memcpy(&m_uuid, p, 16);
        std::memcpy(&m_nBeginTime, p + 16, 4);
        std::memcpy(&m_nUpdateTime, p + 20, 4);
        m_fig.Read(p + 24);
    }

    TVVIMFigures<T> m_fig;
};

// 24 bytes of uuid and times plus figures of 24, 36 and 44 bytes. A change here would make stored
// records unreadable.
static_assert(TVVIMTourRecord<CVVIMTypeInt>::kSize == 48);
static_assert(TVVIMTourRecord<CVVIMTypeDouble>::kSize == 60);
static_assert(TVVIMTourRecord<CVVIMTypePos>::kSize == 68);

} // namespace Obd2Core
