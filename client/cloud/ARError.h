// ARError.h - the cloud client reports the platform's error record.
#pragma once

#include "platform/http/CHttpError.h"

using ARError = CHttpError;

inline constexpr const char* kARJSONErrorDomain = "ARJSONErrorDomain";
inline constexpr int64_t kARJSONErrorCode = 2;
// The JSON reader's and writer's own domain and codes.
inline constexpr const char* kARCocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr int64_t kARJSONReadCorruptError = 3840;
inline constexpr int64_t kARJSONWriteInvalidError = 3851;
