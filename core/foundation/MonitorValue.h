#pragma once
// Plain records that carry one data item's value and description between the
// item descriptors, meters, warnings, trace units, reports and drive records.
// They are stored and compared byte-wise: zero-fill before use.
#include <cstdint>

// A position: x longitude, y latitude, both in 1e-5 degrees.
struct tagPoint_t {
    int32_t x;
    int32_t y;
};
static_assert(sizeof(tagPoint_t) == 8);

// Value kinds of tagMonitorValue_t::iKind.
enum MonitorValueKindEnum : int32_t {
    MONITOR_VALUE_INT = 0,   // iValue
    MONITOR_VALUE_ENUM = 1,  // iValue holds the enumeration value
    MONITOR_VALUE_TIME = 2,  // iValue, seconds since 1970
    MONITOR_VALUE_REAL = 3,  // dValue
    MONITOR_VALUE_POINT = 4, // ptValue
    MONITOR_VALUE_RAW = 5    // a raw mode monitor item without a value
};

// A typed value: the kind, 4 spare bytes, then 8 bytes of value.
struct tagMonitorValue_t {
    int32_t iKind;
    int32_t iReserved;
    union {
        int32_t iValue;
        double dValue;
        tagPoint_t ptValue;
    };
};
static_assert(sizeof(tagMonitorValue_t) == 16);

// A monitor item as unit controllers and reports describe it.
struct tagMonitorItem_t {
    int32_t iItemId;
    int32_t iKind;
    char16_t szTitle[64];
    char16_t szUnit[16];
};
static_assert(sizeof(tagMonitorItem_t) == 168);

// A value together with its display text.
struct tagMonitorItemValue_t {
    char16_t szText[512];
    tagMonitorValue_t stValue;
};
static_assert(sizeof(tagMonitorItemValue_t) == 1040);
