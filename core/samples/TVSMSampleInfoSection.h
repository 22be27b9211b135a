#pragma once
// A section of one kind: the full values of its first sample as the base
// record, one delta record per sample (the first one all zero), the write
// state against which new deltas are taken (so quantisation never adds up),
// and a read cursor that steps forward or back to the sample asked for.
// The delta list grows geometrically: a section may hold many thousand
// samples, and a loaded one is filled in one go.
//
// Base_t begins with u64 u64Time, u64 u64EndTime and the 32-byte ucSupport;
// Delta_t begins with the u16 u16TimeStep. A kind supplies the seven
// operations below; the stored forms reach the records through GetBase,
// GetDeltas and Load.
#include <cstdint>
#include <cstring>

#include <vector>

#include "core/samples/TVSMSampleInfoSectionBase.h"

namespace Obd2Core {

template <class T, class Base_t, class Delta_t, int Kind>
class TVSMSampleInfoSection : public TVSMSampleInfoSectionBase<T> {
public:
    using Sample = T;
    using SectionBase = Base_t;
    using Delta = Delta_t;
    static constexpr int kKind = Kind;

    TVSMSampleInfoSection()
    {
        std::memset(&m_base, 0, sizeof(m_base));
        std::memset(&m_write, 0, sizeof(m_write));
        std::memset(&m_read, 0, sizeof(m_read));
    }

    int GetKind() const override { return Kind; }
    int GetCount() const override { return DeltaCount(); }

    int GetIdxRangeInTime(int begin, int end, int* first) const override
    {
        const int count = DeltaCount();
        const Delta_t* d = m_deltas.data();
        uint64_t ms = m_base.u64Time;
        int firstIdx = -1;
        int lastIdx = -1;
        for (int k = 0; k < count; ++k) {
            ms += d[k].u16TimeStep;
            const int64_t sec = static_cast<int64_t>(ms / 1000);
            if (firstIdx < 0) {
                if (sec < begin) {
                    continue;
                }
                firstIdx = k;
            }
            if (sec > end) {
                break;
            }
            lastIdx = k;
        }
        if (first != nullptr) {
            *first = firstIdx < 0 ? 0 : firstIdx;
        }
        return (firstIdx < 0 || lastIdx < firstIdx) ? 0 : lastIdx - firstIdx + 1;
    }

    int GetSample(int index, T* out) override
    {
        const int count = DeltaCount();
        if (out == nullptr || index < 0 || index >= count) {
            return -1;
        }
        const Delta_t* d = m_deltas.data();
        const int dist = m_cursor > index ? m_cursor - index : index - m_cursor;
        if (index == 0 || m_cursor < 0 || dist >= index + 1 || (m_cursor > index && !UndoIsExact())) {
            std::memcpy(&m_read, &m_base, sizeof(m_read));
            for (m_cursor = 0; m_cursor <= index; ++m_cursor) {
                ApplyDelta(d[m_cursor], m_read);
            }
            m_cursor = index;
        } else {
            while (m_cursor < index) {
                ++m_cursor;
                ApplyDelta(d[m_cursor], m_read);
            }
            while (m_cursor > index) {
                UndoDelta(d[m_cursor], m_read);
                --m_cursor;
            }
        }
        StateToSample(m_read, out);
        return 0;
    }

    bool CanAdd(const T& sample) const override
    {
        return DeltaCount() == 0 || CanAppend(m_write, sample);
    }

    void Add(const T& sample) override
    {
        if (DeltaCount() == 0) {
            SampleToBase(sample, &m_base);
            std::memcpy(&m_write, &m_base, sizeof(m_write));
        }
        Delta_t delta;
        std::memset(&delta, 0, sizeof(delta));
        MakeDelta(m_write, sample, &delta);
        m_deltas.push_back(delta);
        SetBaseEnd(sample, &m_base);
        ApplyDelta(delta, m_write);
    }

    int GetLastSample(T* out) const override
    {
        if (out == nullptr || DeltaCount() == 0) {
            return -1;
        }
        std::memset(out, 0, sizeof(T));
        StateToSample(m_write, out);
        return 0;
    }

    const Base_t& GetBase() const { return m_base; }
    // The delta records in sample order (GetCount of them).
    const Delta_t* GetDeltas() const { return m_deltas.data(); }

    // Replaces the section's records with stored ones and rebuilds the write
    // state from them, so that a loaded section can be appended to.
    void Load(const Base_t& base, const Delta_t* deltas, int count)
    {
        m_cursor = -1;
        std::memcpy(&m_base, &base, sizeof(m_base));
        std::memcpy(&m_write, &base, sizeof(m_write));
        m_deltas.assign(deltas, deltas + (count > 0 ? count : 0));
        for (const Delta_t& d : m_deltas) {
            ApplyDelta(d, m_write);
        }
    }

protected:
    // state -> full sample; fields the kind does not keep are left as they are.
    virtual void StateToSample(const Base_t& state, T* out) const = 0;
    // Moves the state one sample forward / back.
    virtual void ApplyDelta(const Delta_t& delta, Base_t& state) const = 0;
    virtual void UndoDelta(const Delta_t& delta, Base_t& state) const = 0;
    // Whether the sample can follow the state in this section.
    virtual bool CanAppend(const Base_t& state, const T& sample) const = 0;
    // sample -> base record (both times the sample's time).
    virtual void SampleToBase(const T& sample, Base_t* base) const = 0;
    // The sample's time becomes the base record's last time.
    void SetBaseEnd(const T& sample, Base_t* base) const { base->u64EndTime = sample.u64Time; }
    // The delta record that moves the state to the sample.
    virtual void MakeDelta(const Base_t& state, const T& sample, Delta_t* delta) const = 0;

    // Whether UndoDelta restores the state exactly. Kinds that add floats
    // answer false: a walk back then replays from the base record, so a sample
    // reads the same whatever was read before it.
    virtual bool UndoIsExact() const { return true; }

    // Time step of a delta applied to / undone from a state: both times move.
    static void StepTime(const Delta_t& delta, Base_t& state, int sign)
    {
        state.u64Time = sign > 0 ? state.u64Time + delta.u16TimeStep : state.u64Time - delta.u16TimeStep;
        state.u64EndTime = state.u64Time;
    }

private:
    int DeltaCount() const { return static_cast<int>(m_deltas.size()); }

    Base_t m_base;
    std::vector<Delta_t> m_deltas;
    Base_t m_write;
    int m_cursor = -1;
    Base_t m_read;
};

} // namespace Obd2Core
