#include "client/cloud/DEZUVNetUuid.h"

#include <cstring>

std::string DEZUVNetUuidToString(const _taguuid_t* uuid) {
  _taguuid_t zero;
  std::memset(&zero, 0, sizeof(zero));
  char buf[33] = {};
  SysUuidToStr(uuid != nullptr ? uuid : &zero, buf);
  return std::string(buf);
}

void DEZUVNetStringToUuid(const std::string& text, _taguuid_t* uuid) {
  if (uuid == nullptr) return;
  std::memset(uuid, 0, sizeof(*uuid));
  char buf[34] = {};
  std::memcpy(buf, text.data(), std::min<size_t>(text.size(), 33));
  SysStrToUuid(buf, uuid);
}
