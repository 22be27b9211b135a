#include "client/facade/DEZUVWeightSectionMerge.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

constexpr int16_t kGap = -1;

// Index of a section's last point (start + count - 1), in int so that an
// empty section at 0 gives -1 rather than wrapping.
int LastIdx(const tagOLGeoWeightSection_t& s) { return int{s.startIdx} + int{s.count} - 1; }

uint16_t Count16(int count) { return static_cast<uint16_t>(static_cast<unsigned>(count) & 0xFFFFu); }

}  // namespace

std::vector<tagOLGeoWeightSection_t> DEZUVMergeWeightSections(const tagOLGeoWeightSection_t* sections, int count) {
  std::vector<tagOLGeoWeightSection_t> answer;
  if (sections == nullptr || count <= 0) return answer;
  std::optional<tagOLGeoWeightSection_t> pending;  // gaps before the first weighted section
  int lastEnd = 0;  // last point of the section added last; 0 (or an empty first section): none yet
  for (int i = 0; i < count; ++i) {
    const tagOLGeoWeightSection_t& s = sections[i];
    if (s.weightIdx == kGap) {
      if (!answer.empty()) {
        tagOLGeoWeightSection_t& last = answer.back();
        if (LastIdx(last) < LastIdx(s)) last.count = Count16(int{s.startIdx} + int{s.count} - int{last.startIdx});
      } else if (!pending) {
        pending = s;
      } else if (LastIdx(*pending) < LastIdx(s)) {
        pending->count = Count16(LastIdx(s) - int{pending->startIdx} + 1);
      }
      continue;
    }
    tagOLGeoWeightSection_t merged = s;
    if (lastEnd > 0) {
      const int start = std::min(lastEnd, int{s.startIdx});
      merged.count = Count16(int{s.startIdx} + int{s.count} - start);
      merged.startIdx = static_cast<uint16_t>(start);
    }
    if (pending) {
      const int start = std::min(int{pending->startIdx}, int{merged.startIdx});
      const int end = std::max(LastIdx(*pending), LastIdx(merged));
      merged.startIdx = static_cast<uint16_t>(start);
      merged.count = Count16(end - start + 1);
      pending.reset();
    }
    answer.push_back(merged);
    lastEnd = LastIdx(merged);
  }
  if (pending) {
    pending->weightIdx = 0;
    answer.push_back(*pending);
  }
  return answer;
}
