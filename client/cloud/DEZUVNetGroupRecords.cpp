/*
 * Copies provider, bulletin, appointment and rescue models into plain records, and builds
 * appointment and rescue models from records. The FromModel functions zero the record first, so a
 * value they skip reads as 0, empty or null. Provider and bulletin records own arrays allocated
 * here and need their Release function; the session records get no allocation. Mileage and
 * provider degrees change unit on the way, with results held to int32.
 */
#include "client/cloud/DEZUVNetGroupRecords.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "client/cloud/DEZUVNetSampleRecords.h"
#include "client/cloud/DEZUVNetText.h"

namespace {
// The array's size is deduced, so the limit passed on follows the field if its length changes. A
// missing text is written as empty.
template <size_t N>
void Put(const ARText& text, char16_t (&field)[N]) {
  DEZUVNetTextToUTF16(text.value_or(std::string()), field, N);
}
template <size_t N>
std::string Get(const char16_t (&field)[N]) {
  return DEZUVNetTextFromUTF16(field, N);
}

// Casting NaN or a double outside int32 is undefined in C++, so both are dealt with first: 3e9
// gives 2147483647, NaN gives 0, and -1.9 gives -1.
int32_t SaturatedInt(double v) {
  if (std::isnan(v)) return 0;
  v = std::trunc(v);
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// The service keeps metres; the core kilometres.
int32_t MileageToRecord(const ARNumber& metres) {
  if (!metres.IsDecimal()) {
    // Whole metres stay in integer arithmetic and lose the remainder: 12999 becomes 12 km, which
    // DEZUVNetMaintainSessionToModel would turn back into 12000.
    const int64_t km = metres.Int64Value() / 1000;
    if (km > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (km < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(km);
  }
  return SaturatedInt(metres.DoubleValue() / 1000.0);
}

uint32_t UnsignedOf(const ARNumber& n) {
  const int64_t v = n.Int64Value();
  // A negative value keeps its int32 bit pattern, so -1 becomes 4294967295; anything below int32
  // is first held to -2147483648, which becomes 2147483648.
  if (v < 0) return static_cast<uint32_t>(static_cast<int32_t>(std::max<int64_t>(v, std::numeric_limits<int32_t>::min())));
  return v > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(v);
}

void StatusText(const ARNumber& confirmed, char16_t (&field)[64]) {
  // A confirmation that is not set counts as awaiting, the same as false.
  const bool yes = confirmed.IsSet() && confirmed.BoolValue();
  DEZUVNetTextToUTF16(yes ? kDEZUVNetConfirmedText : kDEZUVNetAwaitingText, field, 64);
}
}  // namespace

int32_t DEZUVNetDegreesToRecord(const ARNumber& degrees) {
  if (!degrees.IsSet()) return 0;
  // 116.5 degrees becomes 11650000. A longitude of 180 gives 18000000, far inside int32, so the
  // limit matters only for values that are no real coordinates.
  return SaturatedInt(degrees.DoubleValue() * 100000.0);
}

void DEZUVNetSPHotlineFromModel(const OBDSPHotlineModel& m, tagOLCBNSPHotline_t* r) {
  std::memset(r, 0, sizeof(*r));
  Put(m.name, r->name);
  Put(m.phone, r->phone);
}

void DEZUVNetSPMemberFromModel(const OBDSPWaiterModel& m, tagOLCBNSPMember_t* r) {
  std::memset(r, 0, sizeof(*r));
  Put(m.name, r->name);
  Put(m.phone, r->phone);
  Put(m.desc, r->desc);
  Put(m.avatarID, r->portraitName);
}

void DEZUVNetSPGroupFromModel(const OBDSPModel& m, tagOLCBNSPGroup_t* r) {
  if (r == nullptr) return;
  // Drops old array pointers without freeing them, so a filled record must go through
  // DEZUVNetSPGroupRelease before it is filled again.
  std::memset(r, 0, sizeof(*r));
  r->providerId = m.spID.IntValue();
  r->providerType = m.type.IntValue();
  r->longitude = DEZUVNetDegreesToRecord(m.businessAddressLongitude);
  r->latitude = DEZUVNetDegreesToRecord(m.businessAddressLatitude);
  r->services = UnsignedOf(m.services);
  Put(m.spName, r->name);
  Put(m.businessAddress, r->address);
  Put(m.logoID, r->logoName);
  if (m.hotlines && !m.hotlines->empty()) {
    r->hotlineCount = static_cast<int32_t>(m.hotlines->size());
    // Count and array are set together; without hotlines they stay 0 and null, which the release
    // can delete as they are.
    r->hotlines = new tagOLCBNSPHotline_t[m.hotlines->size()]();
    for (size_t i = 0; i < m.hotlines->size(); ++i) DEZUVNetSPHotlineFromModel((*m.hotlines)[i], &r->hotlines[i]);
  }
  if (m.waiters && !m.waiters->empty()) {
    r->memberCount = static_cast<int32_t>(m.waiters->size());
    r->members = new tagOLCBNSPMember_t[m.waiters->size()]();
    for (size_t i = 0; i < m.waiters->size(); ++i) DEZUVNetSPMemberFromModel((*m.waiters)[i], &r->members[i]);
  }
}

void DEZUVNetSPGroupRelease(tagOLCBNSPGroup_t* r) {
  if (r == nullptr) return;
  delete[] r->hotlines;
  delete[] r->members;
  // Clears the freed pointers, so releasing the record again deletes only nulls.
  std::memset(r, 0, sizeof(*r));
}

void DEZUVNetSPBulletinFromModel(const OBDSPProclamationModel& m, tagOLCBNSPBulletin_t* r) {
  if (r == nullptr) return;
  std::memset(r, 0, sizeof(*r));
  if (m.publishTime) r->publishTime = DEZUVNetSecondsOfDate(*m.publishTime);
  Put(m.title, r->title);
  Put(m.content, r->content);
  if (m.imageIDs.is_array() && !m.imageIDs.empty()) {
    const size_t n = m.imageIDs.size();
    r->pictureCount = static_cast<int32_t>(n);
    r->pictures = new char16_t*[n]();
    for (size_t i = 0; i < n; ++i) {
      r->pictures[i] = new char16_t[64]();
      const nlohmann::json& id = m.imageIDs[i];
      // An id that is not a string keeps its slot as an empty text, so pictures[i] still belongs
      // to imageIDs[i] and pictureCount stays right for the release.
      if (id.is_string()) DEZUVNetTextToUTF16(id.get_ref<const std::string&>(), r->pictures[i], 64);
    }
  }
}

void DEZUVNetSPBulletinRelease(tagOLCBNSPBulletin_t* r) {
  if (r == nullptr) return;
  if (r->pictures != nullptr) {
    // The texts go first, while the array holding their pointers still exists.
    for (int32_t i = 0; i < r->pictureCount; ++i) delete[] r->pictures[i];
    delete[] r->pictures;
  }
  std::memset(r, 0, sizeof(*r));
}

void DEZUVNetMaintainSessionFromModel(const OBDAppointmentModel& m, tagOLCBNSPMaintainSession_t* r) {
  if (r == nullptr) return;
  std::memset(r, 0, sizeof(*r));
  if (m.appointTime) r->time = DEZUVNetSecondsOfDate(*m.appointTime);
  Put(m.contactPerson, r->contact);
  Put(m.contactPhone, r->phone);
  r->mileage = MileageToRecord(m.currentMileage);
  Put(m.remarks, r->remarks);
  // A plain OBDAppointmentModel fails the cast and leaves the state text empty.
  if (const auto* info = dynamic_cast<const OBDAppointmentInfo*>(&m)) StatusText(info->confirmed, r->state);
}

void DEZUVNetSuccorSessionFromModel(const OBDRescueRequestModel& m, tagOLCBNSPSuccorSession_t* r) {
  if (r == nullptr) return;
  std::memset(r, 0, sizeof(*r));
  if (m.appointTime) r->time = DEZUVNetSecondsOfDate(*m.appointTime);
  r->succorType = UnsignedOf(m.type);
  Put(m.contactPerson, r->contact);
  Put(m.contactPhone, r->phone);
  Put(m.remarks, r->remarks);
  if (const auto* info = dynamic_cast<const OBDRescueRequestInfo*>(&m)) StatusText(info->confirmed, r->state);
  // Taken as integers without scaling, unlike the provider's degrees; DEZUVNetSuccorSessionToModel
  // passes them back unscaled as well.
  r->longitude = m.longitude.IntValue();
  r->latitude = m.latitude.IntValue();
  Put(m.location, r->location);
}

std::shared_ptr<OBDAppointmentModel> DEZUVNetMaintainSessionToModel(const tagOLCBNSPMaintainSession_t& r) {
  auto m = std::make_shared<OBDAppointmentModel>();
  m->appointTime = DEZUVNetDateOfSeconds(r.time);
  m->contactPerson = Get(r.contact);
  m->contactPhone = Get(r.phone);
  m->remarks = Get(r.remarks);
  // In 64 bits: 1000 times any int32 fits.
  m->currentMileage = ARNumber(static_cast<int64_t>(r.mileage) * 1000);
  return m;
}

std::shared_ptr<OBDRescueRequestModel> DEZUVNetSuccorSessionToModel(const tagOLCBNSPSuccorSession_t& r) {
  auto m = std::make_shared<OBDRescueRequestModel>();
  m->appointTime = DEZUVNetDateOfSeconds(r.time);
  m->contactPerson = Get(r.contact);
  m->contactPhone = Get(r.phone);
  m->remarks = Get(r.remarks);
  m->location = Get(r.location);
  m->type = ARNumber(r.succorType);
  m->longitude = ARNumber(r.longitude);
  m->latitude = ARNumber(r.latitude);
  return m;
}
