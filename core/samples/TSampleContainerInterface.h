#pragma once
// The reading and packing interface that every sample container of a tour
// gives out, over its sample record. Operations answer 0 unless said
// otherwise; times are seconds since 1970.
#include <cstdint>
#include <cstdio>

namespace Obd2Core {

template <class Sample>
class TSampleContainerInterface {
public:
    virtual int GetCount(int* count) = 0;
    // The samples whose time in whole seconds lies in [begin, end]: their
    // number in *count and the index of the first in *first (left as it is
    // when there is none).
    virtual int GetIdxRangeInTime(int begin, int end, int* count, int* first) = 0;
    // The sample at the index; -1 (out untouched) outside 0..count-1.
    virtual int GetSample(int index, Sample* out) = 0;
    virtual int GetBeginTime(int* seconds) = 0;
    virtual int GetEndTime(int* seconds) = 0;
    // *out 1 when the samples carry sub-item sub of item kind, else 0.
    virtual int IsSupportItem(int kind, int sub, int* out) = 0;
    // *out 1 when the samples carry every sub-item of item kind, else 0.
    virtual int IsSupportKind(int kind, int* out) = 0;
    // The packing operations, as IPackProtocol gives them.
    virtual int Build(const uint8_t* data, int offset, int size, int fileForm) = 0;
    virtual int Build(FILE* file, int offset, int size, int fileForm) = 0;
    virtual int CalcPackDataSize(int fileForm) = 0;
    virtual int Pack(uint8_t* buffer, int& size, int fileForm) = 0;
    virtual int Pack(FILE* file, int& size, int fileForm) = 0;

protected:
    ~TSampleContainerInterface() = default;
};

} // namespace Obd2Core
