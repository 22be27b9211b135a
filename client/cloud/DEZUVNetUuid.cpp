/*
 * Converts between _taguuid_t and its text through zero-filled local buffers, so the system calls
 * work on terminated strings and cleared identifiers.
 */
#include "client/cloud/DEZUVNetUuid.h"

#include <cstring>

std::string DEZUVNetUuidToString(const _taguuid_t* uuid) {
  _taguuid_t zero;
  memset(&zero, 0, sizeof(zero));
  char text[33] = {};
  SysUuidToStr(uuid != nullptr ? uuid : &zero, text);
  return text;
}

_taguuid_t DEZUVNetStringToUuid(const std::string& text) {
  char narrow[34] = {};
  // At most 33 of the 34 bytes are filled, so the last stays zero and ends the text.
  memcpy(narrow, text.data(), text.size() < 33 ? text.size() : 33);
  _taguuid_t uuid;
  memset(&uuid, 0, sizeof(uuid));
  SysStrToUuid(narrow, &uuid);
  return uuid;
}

_taguuid_t DEZUVNetStringToUuid(const char16_t* text) {
  char16_t wide[34] = {};
  for (int i = 0; text != nullptr && i < 33 && text[i] != 0; ++i) wide[i] = text[i];
  char narrow[72] = {};
  SysWcToMb(narrow, wide, sizeof(narrow));
  _taguuid_t uuid;
  memset(&uuid, 0, sizeof(uuid));
  SysStrToUuid(narrow, &uuid);
  return uuid;
}
