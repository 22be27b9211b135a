// DEZUVNetUuid.h - identifiers between the core's records and the service's
// texts (32 upper-case hexadecimal digits).
#pragma once

#include <string>

#include "systemlib/system/systemapi.h"

// A null identifier gives the all-zero text.
std::string DEZUVNetUuidToString(const _taguuid_t* uuid);
// Reads at most 33 characters; fields that do not parse stay zero, so no
// text gives the all-zero identifier.
void DEZUVNetStringToUuid(const std::string& text, _taguuid_t* uuid);
