#pragma once
// A stored section as the stored body sees it: the u32 section kind number
// first, then what the section kind writes. Sections of one sample type share
// this interface; TVSMDivSection is the one implementation.
#include <cstdint>

#include "core/samples/TVSMSampleInfoSectionBase.h"

namespace Obd2Core {

template <class T>
class TVSMDivSectionBase {
public:
    explicit TVSMDivSectionBase(int kind) : m_nKind(kind) {}
    virtual ~TVSMDivSectionBase() = default;

    int GetKind() const { return m_nKind; }

    virtual void Clear() = 0;
    // Bytes of the stored section.
    virtual int Size() const = 0;
    // Writes Size() bytes; returns them.
    virtual int Write(uint8_t* buf) const = 0;
    // Reads a section from at most len bytes: the bytes consumed, or -1 when
    // the section does not fit them.
    virtual int Read(const uint8_t* buf, int len) = 0;
    // Copies the records into / out of an in-memory section of the same kind:
    // 0, or -1 when the section is of another kind.
    virtual int ToSection(TVSMSampleInfoSectionBase<T>& section) const = 0;
    virtual int FromSection(const TVSMSampleInfoSectionBase<T>& section) = 0;
    // Fills the two size fields of the division head.
    virtual void BuildCompileInfo() = 0;
    // Number of samples (delta records) held.
    virtual int GetCount() const = 0;

private:
    int m_nKind;
};

} // namespace Obd2Core
