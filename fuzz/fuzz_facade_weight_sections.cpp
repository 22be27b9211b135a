// The drive-record screens' merge of a tour track's weighted sections, over
// sections as the online logic computes them from a tour file. Afterwards no
// gap is left, each weighted section is kept in order with its weight, and a
// track of gaps only becomes one section of weight 0.
//   input: 6-byte sections (u16 start, u16 count, i16 weight index; -1 a
//   gap), at most 4096.
#include <cstring>
#include <vector>

#include "FuzzKit.h"
#include "client/facade/DEZUVWeightSectionMerge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvfuzz::Platform();
  const size_t n = std::min<size_t>(size / sizeof(tagOLGeoWeightSection_t), 4096);
  std::vector<tagOLGeoWeightSection_t> in(n);
  if (n > 0) std::memcpy(in.data(), data, n * sizeof(tagOLGeoWeightSection_t));
  const std::vector<tagOLGeoWeightSection_t> out = DEZUVMergeWeightSections(in.data(), static_cast<int>(n));

  std::vector<int16_t> weights;
  for (const auto& s : in) {
    if (s.weightIdx != -1) weights.push_back(s.weightIdx);
  }
  if (n == 0) {
    KV_FUZZ_CHECK(out.empty());
  } else if (weights.empty()) {
    KV_FUZZ_CHECK(out.size() == 1 && out[0].weightIdx == 0);
  } else {
    KV_FUZZ_CHECK(out.size() == weights.size());
    for (size_t i = 0; i < out.size(); ++i) KV_FUZZ_CHECK(out[i].weightIdx == weights[i]);
  }
  return 0;
}
