#pragma once
// Codes of the location service, numbered as the phone numbers them.

// Authorisation of the application to use the location service.
enum : int {
    kLocationAuthNotDetermined = 0,
    kLocationAuthRestricted = 1,
    kLocationAuthDenied = 2,
    kLocationAuthAlways = 3,
    kLocationAuthWhenInUse = 4,
};

// Errors the service reports while it updates.
enum : int {
    kLocationErrorUnknown = 0,  // no fix at the moment; the service keeps trying
    kLocationErrorDenied = 1,   // the user refused access
    kLocationErrorNetwork = 2,
};

// Accuracy wishes and the "no filter" distance.
inline constexpr double kLocationAccuracyBest = -1.0;
inline constexpr double kLocationAccuracyNearestTenMeters = 10.0;
inline constexpr double kLocationDistanceFilterNone = -1.0;
