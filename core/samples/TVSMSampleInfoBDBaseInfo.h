#pragma once
// Stored body of a sectioned sample store, behind each kind's head:
//   u64 begin time, u64 end time, i32 N, N u32 section sizes, N u32 section
//   offsets (from the body's start), then the N stored sections back to back.
// offset[0] = 20 + 8N, offset[i+1] = offset[i] + size[i]. A kind derives from
// it and names its stored section classes in CreateDivSection.
//
// Reading takes counts, sizes and offsets from outside bytes: every one is
// checked against the bytes given, sections must lie one after the other
// inside the body, and a section kind without a class refuses the whole body.
// A refused body is left empty, so nothing of it reaches the store.
// Used through TBDSComDataTool (Clear, Size, Write, Read, ToItem, FromItem,
// BuildCompileInfo); the base folder argument is not used.
#include <cstdint>
#include <vector>

#include "core/foundation/CommonTools.h"
#include "core/foundation/TObjectContainer.h"
#include "core/samples/TVSMDivSectionBase.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

template <uint32_t Order, class Info>
class TVSMSampleInfoBDBaseInfo {
public:
    using Sample = typename Info::Sample;
    using DivSection = TVSMDivSectionBase<Sample>;
    using SectionBase = typename Info::SectionBase;
    static constexpr int kFixedSize = 20;

    TVSMSampleInfoBDBaseInfo() = default;
    virtual ~TVSMSampleInfoBDBaseInfo() { Clear(); }
    TVSMSampleInfoBDBaseInfo(const TVSMSampleInfoBDBaseInfo&) = delete;
    TVSMSampleInfoBDBaseInfo& operator=(const TVSMSampleInfoBDBaseInfo&) = delete;

    // A new empty stored section for a kind number; null when it has no class.
    virtual DivSection* CreateDivSection(int kind) = 0;

    void Clear()
    {
        m_nBeginTime = 0;
        m_nEndTime = 0;
        m_sections.Clear(0);
        m_sizes.clear();
        m_offsets.clear();
    }

    int Size() const
    {
        int size = kFixedSize + 8 * m_sections.GetCount();
        for (int i = 0; i < m_sections.GetCount(); ++i) {
            size += m_sections.GetItemPtrByIdx(i)->Size();
        }
        return size;
    }

    // Takes over the store's times and a copy of each of its sections.
    int FromItem(const char* base, const Info& info)
    {
        (void)base;
        Clear();
        m_nBeginTime = info.GetBeginTime();
        m_nEndTime = info.GetEndTime();
        for (int i = 0; i < info.GetSectionCount(); ++i) {
            const SectionBase* section = info.GetSection(i);
            DivSection* s = CreateDivSection(section->GetKind());
            if (s == nullptr || s->FromSection(*section) != 0 ||
                m_sections.InsertItem(m_sections.GetCount(), s) != 0) {
                delete s;
                Clear();
                return -1;
            }
        }
        m_sizes.assign(static_cast<size_t>(m_sections.GetCount()), 0);
        m_offsets.assign(static_cast<size_t>(m_sections.GetCount()), 0);
        return 0;
    }

    int BuildCompileInfo()
    {
        const int n = m_sections.GetCount();
        m_sizes.assign(static_cast<size_t>(n), 0);
        m_offsets.assign(static_cast<size_t>(n), 0);
        uint32_t at = static_cast<uint32_t>(kFixedSize + 8 * n);
        for (int i = 0; i < n; ++i) {
            DivSection* s = m_sections.GetItemPtrByIdx(i);
            s->BuildCompileInfo();
            m_sizes[static_cast<size_t>(i)] = static_cast<uint32_t>(s->Size());
            m_offsets[static_cast<size_t>(i)] = at;
            at += m_sizes[static_cast<size_t>(i)];
        }
        return 0;
    }

    // Into Size() zeroed bytes, after BuildCompileInfo; returns Size().
    int Write(const char* base, uint8_t* buf)
    {
        (void)base;
        const int32_t flag = GetByteOrderFlag(Order);
        const int n = m_sections.GetCount();
        SysBufWriteU64(flag, m_nBeginTime, buf);
        SysBufWriteU64(flag, m_nEndTime, buf + 8);
        SysBufWriteI32(flag, n, buf + 16);
        for (int i = 0; i < n; ++i) {
            SysBufWriteU32(flag, m_sizes[static_cast<size_t>(i)], buf + kFixedSize + 4 * i);
            SysBufWriteU32(flag, m_offsets[static_cast<size_t>(i)], buf + kFixedSize + 4 * n + 4 * i);
        }
        for (int i = 0; i < n; ++i) {
            m_sections.GetItemPtrByIdx(i)->Write(buf + m_offsets[static_cast<size_t>(i)]);
        }
        return Size();
    }

    // Reads a body from len bytes: the bytes it spans, or -1 (and the body
    // left empty) when anything in it does not fit.
    int Read(const char* base, const uint8_t* buf, int len)
    {
        (void)base;
        Clear();
        if (buf == nullptr || len < kFixedSize) {
            return -1;
        }
        const int32_t flag = GetByteOrderFlag(Order);
        const int32_t n = SysBufReadI32(buf + 16, flag);
        if (n < 0 || n > (len - kFixedSize) / 8) {
            return -1;
        }
        m_nBeginTime = SysBufReadU64(buf, flag);
        m_nEndTime = SysBufReadU64(buf + 8, flag);
        m_sizes.resize(static_cast<size_t>(n));
        m_offsets.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            m_sizes[static_cast<size_t>(i)] = SysBufReadU32(buf + kFixedSize + 4 * i, flag);
            m_offsets[static_cast<size_t>(i)] = SysBufReadU32(buf + kFixedSize + 4 * n + 4 * i, flag);
        }
        // Sections follow the tables and each other without overlapping, so
        // the sections together never hold more than the body's bytes.
        uint64_t extent = static_cast<uint64_t>(kFixedSize) + 8 * static_cast<uint64_t>(n);
        for (int32_t i = 0; i < n; ++i) {
            const uint64_t offset = m_offsets[static_cast<size_t>(i)];
            const uint64_t size = m_sizes[static_cast<size_t>(i)];
            if (offset < extent || offset + size > static_cast<uint64_t>(len) || size < 4) {
                Clear();
                return -1;
            }
            const uint8_t* at = buf + offset;
            DivSection* s = CreateDivSection(static_cast<int>(SysBufReadU32(at, flag)));
            if (s == nullptr) {
                Clear();
                return -1;
            }
            const int used = s->Read(at, static_cast<int>(size));
            if (used < 0 || m_sections.InsertItem(m_sections.GetCount(), s) != 0) {
                delete s;
                Clear();
                return -1;
            }
            extent = offset + size;
        }
        return static_cast<int>(extent);
    }

    // Appends the stored sections to the store and sets its times. Sections
    // without samples carry nothing and are left out. 0, or -1 with the store
    // unchanged.
    int ToItem(const char* base, Info& info) const
    {
        (void)base;
        std::vector<SectionBase*> made;
        made.reserve(static_cast<size_t>(m_sections.GetCount()));
        for (int i = 0; i < m_sections.GetCount(); ++i) {
            const DivSection* stored = m_sections.GetItemPtrByIdx(i);
            if (stored->GetCount() <= 0) {
                continue;
            }
            SectionBase* section = info.CreateSection(stored->GetKind());
            if (section == nullptr || stored->ToSection(*section) != 0) {
                delete section;
                for (SectionBase* m : made) {
                    delete m;
                }
                return -1;
            }
            made.push_back(section);
        }
        info.SetTimes(m_nBeginTime, m_nEndTime);
        for (SectionBase* section : made) {
            info.InsertSection(section);
        }
        return 0;
    }

    uint64_t GetBeginTime() const { return m_nBeginTime; }
    uint64_t GetEndTime() const { return m_nEndTime; }
    int GetSectionCount() const { return m_sections.GetCount(); }
    const DivSection* GetDivSection(int index) const { return m_sections.GetItemPtrByIdx(index); }

private:
    uint64_t m_nBeginTime = 0;
    uint64_t m_nEndTime = 0;
    TObjectNoKeyContainer<DivSection> m_sections;
    std::vector<uint32_t> m_sizes;
    std::vector<uint32_t> m_offsets;
};

} // namespace Obd2Core
