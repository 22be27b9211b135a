#pragma once
// Stored section of one section kind (Section, a TVSMSampleInfoSection):
//   u32 kind number, division head (base record, u32 body size, u32 head size),
//   division body (i32 M, M delta records).
// Its size is 16 + R + M x D. The records are copied byte for byte from and to
// the in-memory section. The kind number written is always the class's own;
// which class reads a stored section is the stored body's choice.
#include <cstdint>

#include "core/foundation/CommonTools.h"
#include "core/samples/TVSMDivSectionBase.h"
#include "core/samples/TVSMSampleDivBaseInfo.h"
#include "core/samples/TVSMSampleDivHead.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

template <uint32_t Order, class Section>
class TVSMDivSection : public TVSMDivSectionBase<typename Section::Sample> {
public:
    using Sample = typename Section::Sample;
    using Head = TVSMSampleDivHead<Order, typename Section::SectionBase>;
    using Body = TVSMSampleDivBaseInfo<Order, typename Section::Delta>;

    TVSMDivSection() : TVSMDivSectionBase<Sample>(Section::kKind) {}

    void Clear() override
    {
        m_head.Clear();
        m_body.Clear();
    }

    int Size() const override { return 4 + m_head.Size() + m_body.Size(); }
    int GetCount() const override { return m_body.GetCount(); }

    int Write(uint8_t* buf) const override
    {
        SysBufWriteU32(GetByteOrderFlag(Order), static_cast<uint32_t>(this->GetKind()), buf);
        m_head.Write(buf + 4);
        m_body.Write(buf + 4 + Head::kSize);
        return Size();
    }

    int Read(const uint8_t* buf, int len) override
    {
        Clear();
        if (buf == nullptr || len < 4 || m_head.Read(buf + 4, len - 4) < 0) {
            return -1;
        }
        // The body lies where the head's size field says, inside the section.
        const uint64_t headSize = m_head.GetHeadSize();
        if (headSize < static_cast<uint64_t>(Head::kSize) || 4 + headSize + 4 > static_cast<uint64_t>(len)) {
            Clear();
            return -1;
        }
        const int at = 4 + static_cast<int>(headSize);
        const int used = m_body.Read(buf + at, len - at);
        if (used < 0) {
            Clear();
            return -1;
        }
        return at + used;
    }

    int ToSection(TVSMSampleInfoSectionBase<Sample>& section) const override
    {
        Section* s = dynamic_cast<Section*>(&section);
        if (s == nullptr) {
            return -1;
        }
        s->Load(m_head.Base(), m_body.GetRecords(), m_body.GetCount());
        return 0;
    }

    int FromSection(const TVSMSampleInfoSectionBase<Sample>& section) override
    {
        Clear();
        const Section* s = dynamic_cast<const Section*>(&section);
        if (s == nullptr) {
            return -1;
        }
        m_head.Base() = s->GetBase();
        m_body.SetRecords(s->GetDeltas(), s->GetCount());
        return 0;
    }

    void BuildCompileInfo() override
    {
        m_head.SetSizes(static_cast<uint32_t>(m_body.Size()), static_cast<uint32_t>(Head::kSize));
    }

private:
    Head m_head;
    Body m_body;
};

} // namespace Obd2Core
