#pragma once
// One fix of the location service. A negative accuracy marks the value it
// qualifies as invalid: a negative horizontal accuracy the whole fix, a
// negative vertical accuracy the altitude (a 2D fix); a negative course or
// speed means the service knows none.

struct CLocation {
    double latitude = 0;            // degrees, WGS-84
    double longitude = 0;           // degrees, WGS-84
    double altitude = 0;            // metres
    double horizontalAccuracy = 0;  // metres
    double verticalAccuracy = -1;   // metres
    double course = -1;             // degrees clockwise from north, 0 to 360
    double speed = -1;              // metres per second
    double timestamp = 0;           // seconds since 1970

    // Great-circle distance in metres.
    double distanceFrom(const CLocation& other) const;
};
