#pragma once
// One section of a sectioned sample store, as the store sees it: a run of
// consecutive samples kept as one base record and one delta record per sample.
// The section kinds of a sample type derive from TVSMSampleInfoSection.
// No lock: the owning container locks around every call.

namespace Obd2Core {

template <class T>
class TVSMSampleInfoSectionBase {
public:
    virtual ~TVSMSampleInfoSectionBase() = default;

    // The section kind number, as written into the stored forms.
    virtual int GetKind() const = 0;
    // Number of samples (delta records).
    virtual int GetCount() const = 0;
    // The samples whose time in whole seconds lies in [begin, end]: their
    // number, and in *first the index of the first of them (0 when no sample
    // reaches begin).
    virtual int GetIdxRangeInTime(int begin, int end, int* first) const = 0;
    // Sample i rebuilt into *out: 0, or -1 (out untouched) outside 0..count-1.
    // Moves the read cursor.
    virtual int GetSample(int index, T* out) = 0;
    // Whether the sample can follow in this section (always for an empty one).
    virtual bool CanAdd(const T& sample) const = 0;
    // Appends the sample; the caller asked CanAdd first.
    virtual void Add(const T& sample) = 0;
    // The last sample rebuilt from the write state; -1 for an empty section.
    virtual int GetLastSample(T* out) const = 0;
};

} // namespace Obd2Core
