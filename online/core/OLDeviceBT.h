#pragma once
// The Bluetooth adapter a user bound to a vehicle, as the link, the self check,
// the software update and the cloud's vehicle record carry it. Zero-fill
// before use; a text that fills its array has no terminator.

struct tagOLDeviceBT_t {
    char16_t address[20];  // empty when no particular adapter is wanted
    char16_t name[32];
};
static_assert(sizeof(tagOLDeviceBT_t) == 104);
