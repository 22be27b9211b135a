/*
 * Turns a provider record into an object with its own hotline and member arrays, and gives
 * bounds-checked access to both. Conversion clears the group, copies the plain fields, then runs
 * the entry's own converter on each array element. The getters share two templates, so both lists
 * treat nil arrays and bad indexes alike.
 */
#include "client/facade/OLIOSSPGroup.h"

#include "client/facade/DEZUVConvert.h"

namespace {

template <class T>
int CountOf(const DEZUVArray<T>& array) {
  return array ? static_cast<int>(array->size()) : 0;
}

template <class T>
std::shared_ptr<T> At(const DEZUVArray<T>& array, int idx) {
  // A nil array counts as 0, so any index fails here before the dereference; with 2 entries, 0 and
  // 1 pass and 2 gives nil.
  if (idx < 0 || idx >= CountOf(array)) return nullptr;
  return (*array)[static_cast<size_t>(idx)];
}

}  // namespace

void OLIOSSPGroup::clear() { *this = OLIOSSPGroup(); }

int OLIOSSPGroup::getHotlineCnt() const { return CountOf(hotlines); }
std::shared_ptr<OLIOSSPHotline> OLIOSSPGroup::getHotlineByIdx(int idx) const { return At(hotlines, idx); }
int OLIOSSPGroup::getMemberCnt() const { return CountOf(members); }
std::shared_ptr<OLIOSSPMember> OLIOSSPGroup::getMemberByIdx(int idx) const { return At(members, idx); }

void OLIOSSPGroupFromRecord(const tagOLSPGroup_t& record, OLIOSSPGroup& group) {
  group.clear();
  group.spId = record.providerId;
  group.spType = record.providerType;
  group.pos = _DEZUVShapePoint_t{record.longitude, record.latitude};
  group.serviceKind = record.services;
  group.name = DEZUVTextFromRecord(record.name);
  group.addr = DEZUVTextFromRecord(record.address);
  group.logoFilePath = DEZUVPathFromRecord(record.logoPath);
  // A null array forces the count to 0, so the lambda does not index it even when the record
  // claims 5 entries.
  const int hotlines = record.hotlines != nullptr ? record.hotlineCount : 0;
  group.hotlines = DEZUVArrayFromRecords<OLIOSSPHotline>(
      hotlines, [&](size_t i, OLIOSSPHotline& h) { OLIOSSPHotlineFromRecord(record.hotlines[i], h); });
  const int members = record.members != nullptr ? record.memberCount : 0;
  group.members = DEZUVArrayFromRecords<OLIOSSPMember>(
      members, [&](size_t i, OLIOSSPMember& m) { OLIOSSPMemberFromRecord(record.members[i], m); });
}
