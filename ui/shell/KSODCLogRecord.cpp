/*
 * Compares two log files' run identifiers byte by byte, ignoring time and size.
 */
#include "ui/shell/KSODCLogRecord.h"

#include <cstring>

bool KSODCLogRecord::isSameGroup(const DEZUVDataChunnelLogRecord& other) const
{
    static_assert(sizeof(_DEZUVUuid_t) == 16, "a logging run's identifier is 16 bytes");
    return std::memcmp(&record.uuid, &other.uuid, sizeof(_DEZUVUuid_t)) == 0;
}
