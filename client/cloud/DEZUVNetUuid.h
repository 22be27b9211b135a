// DEZUVNetUuid.h - identifiers as the cloud service writes them: the 32
// upper-case hexadecimal digits of _taguuid_t.
#pragma once

#include <string>

#include "systemlib/system/systemapi.h"

// "00000000000000000000000000000000" for the all-zero identifier (and null).
std::string DEZUVNetUuidToString(const _taguuid_t* uuid);
// At most the first 33 characters are read; fields that do not parse stay
// zero, so an empty text gives the all-zero identifier.
_taguuid_t DEZUVNetStringToUuid(const std::string& text);
_taguuid_t DEZUVNetStringToUuid(const char16_t* text);
