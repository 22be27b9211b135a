#pragma once
// The sectioned in-memory store of one sample type (derived, phone-sensor and
// position samples): the samples in time order, cut into sections of which
// each keeps its first sample in full and every sample as a small delta
// record. A sample that the last section cannot take starts a new section.
//
// A kind derives from it and supplies CreateSection, CreateSectionFor,
// ItemToBit, MergeSupport and SubCount. A store loaded from a stored form
// (InsertSection) keeps the last sample and the last section's write state,
// so pushing into a loaded tour continues its last section.
// No lock: the owning container locks around every call.
#include <cstdint>
#include <cstring>

#include "core/foundation/TObjectContainer.h"
#include "core/samples/ItemTextTools.h"
#include "core/samples/TVSMSampleInfoSectionBase.h"

namespace Obd2Core {

class CVehicleToolBox;

template <class T>
class TVSMSampleInfo {
public:
    using Sample = T;
    using SectionBase = TVSMSampleInfoSectionBase<T>;

    explicit TVSMSampleInfo(CVehicleToolBox* box) : m_pBox(box) { ResetState(); }
    virtual ~TVSMSampleInfo() { m_sections.Clear(0); }
    TVSMSampleInfo(const TVSMSampleInfo&) = delete;
    TVSMSampleInfo& operator=(const TVSMSampleInfo&) = delete;

    // Drops every section and zeroes the times, the support and the last sample.
    virtual void Clear()
    {
        m_sections.Clear(0);
        ResetState();
    }

    virtual int GetCount() const
    {
        int total = 0;
        for (int i = 0; i < m_sections.GetCount(); ++i) {
            total += m_sections.GetItemPtrByIdx(i)->GetCount();
        }
        return total;
    }

    // The samples whose time in whole seconds lies in [begin, end], over all
    // sections: their number; *first receives the overall index of the first
    // of them and is left as it is when there is none.
    virtual int GetIdxRangeInTime(int begin, int end, int* first) const
    {
        int total = 0;
        int before = 0;
        bool found = false;
        for (int i = 0; i < m_sections.GetCount(); ++i) {
            const SectionBase* s = m_sections.GetItemPtrByIdx(i);
            int sFirst = 0;
            int count = s->GetIdxRangeInTime(begin, end, &sFirst);
            if (count > 0 && !found) {
                found = true;
                if (first != nullptr) {
                    *first = before + sFirst;
                }
            }
            total += count;
            before += s->GetCount();
        }
        return total;
    }

    // 0, or -1 (out untouched) when the index is outside 0..count-1.
    virtual int GetSample(int index, T* out)
    {
        if (index < 0 || out == nullptr) {
            return -1;
        }
        for (int i = 0; i < m_sections.GetCount(); ++i) {
            SectionBase* s = m_sections.GetItemPtrByIdx(i);
            if (index < s->GetCount()) {
                return s->GetSample(index, out);
            }
            index -= s->GetCount();
        }
        return -1;
    }

    virtual int IsSupportItem(int kind, int sub, int* out) const
    {
        if (out == nullptr) {
            return -4;
        }
        *out = ItemTestTypeBit(m_support, sizeof(m_support), ItemToBit(kind, sub));
        return 0;
    }

    // 1 when every sub-item of the kind is carried.
    virtual int IsSupportKind(int kind, int* out) const
    {
        if (out == nullptr) {
            return -4;
        }
        const int n = SubCount(kind);
        int all = n > 0 ? 1 : 0;
        for (int sub = 0; sub < n && all != 0; ++sub) {
            all = ItemTestTypeBit(m_support, sizeof(m_support), ItemToBit(kind, sub));
        }
        *out = all;
        return 0;
    }

    // Closing a tour leaves nothing to do in the sectioned kinds.
    virtual int OnTourFinish() { return 0; }

    // A new empty section of a kind number; null when the kind has none.
    virtual SectionBase* CreateSection(int kind) = 0;
    // A new empty section suited to the sample; null when none suits it.
    virtual SectionBase* CreateSectionFor(const T& sample) = 0;
    // The support bit (1-based, most significant bit of byte 0 first) of an item.
    virtual int ItemToBit(int kind, int sub) const = 0;
    // ORs the items the sample carries into a 32-byte bitmap.
    virtual void MergeSupport(uint8_t* bitmap, const T& sample) const = 0;
    virtual int SubCount(int kind) const = 0;

    // Adds a sample to the last section or to a new one. 0; -4 when no
    // section kind suits the sample: it is dropped and nothing changes.
    int AddSample(const T& sample)
    {
        SectionBase* last = m_sections.GetItemPtrByIdx(m_sections.GetCount() - 1);
        if (last == nullptr || !last->CanAdd(sample)) {
            SectionBase* section = CreateSectionFor(sample);
            if (section == nullptr) {
                return -4;
            }
            if (m_sections.InsertItem(m_sections.GetCount(), section) != 0) {
                delete section;
                return -1;
            }
            if (last == nullptr) {
                m_nBeginTime = sample.u64Time;
            }
            last = section;
        }
        last->Add(sample);
        m_nEndTime = sample.u64Time;
        MergeSupport(m_support, sample);
        std::memcpy(&m_last, &sample, sizeof(T));
        return 0;
    }

    // Appends a loaded section (taken over): its first sample's items join the
    // support, its last sample becomes the store's last sample. A section
    // without samples carries nothing and is deleted. 0, -1 when the list
    // cannot grow (the section is deleted).
    int InsertSection(SectionBase* section)
    {
        if (section == nullptr) {
            return -4;
        }
        T sample;
        std::memset(&sample, 0, sizeof(sample));
        if (section->GetSample(0, &sample) != 0) {
            delete section;
            return 0;
        }
        if (m_sections.InsertItem(m_sections.GetCount(), section) != 0) {
            delete section;
            return -1;
        }
        MergeSupport(m_support, sample);
        section->GetLastSample(&m_last);
        return 0;
    }

    uint64_t GetBeginTime() const { return m_nBeginTime; }
    uint64_t GetEndTime() const { return m_nEndTime; }
    void SetTimes(uint64_t begin, uint64_t end)
    {
        m_nBeginTime = begin;
        m_nEndTime = end;
    }
    // True while the store holds no section.
    bool IsEmpty() const { return m_sections.GetCount() == 0; }
    int GetSectionCount() const { return m_sections.GetCount(); }
    const SectionBase* GetSection(int index) const { return m_sections.GetItemPtrByIdx(index); }
    const uint8_t* GetSupport() const { return m_support; }
    // The last sample added or loaded (zero while empty).
    const T& GetLastSample() const { return m_last; }
    CVehicleToolBox* GetToolBox() const { return m_pBox; }

private:
    void ResetState()
    {
        std::memset(&m_last, 0, sizeof(m_last));
        m_nBeginTime = 0;
        m_nEndTime = 0;
        std::memset(m_support, 0, sizeof(m_support));
    }

    T m_last;
    CVehicleToolBox* m_pBox;
    uint64_t m_nBeginTime = 0;
    uint64_t m_nEndTime = 0;
    uint8_t m_support[32];
    TObjectNoKeyContainer<SectionBase> m_sections;
};

} // namespace Obd2Core
