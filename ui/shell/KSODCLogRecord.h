#pragma once
// One row of the adapter-log list: a log file of the facade and its mark.
#include "client/facade/DEZUVDataChunnelLogRecord.h"

class KSODCLogRecord {
public:
    DEZUVDataChunnelLogRecord record;
    bool isSeled = false;

    // Whether the two files belong to one logging run (equal identifiers).
    bool isSameGroup(const DEZUVDataChunnelLogRecord& other) const;
};
