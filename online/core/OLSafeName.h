#pragma once
// Names that come from outside (an account name the user typed, a picture name
// the cloud sent) become folder and file names below the work folder. A name
// is accepted only when it stays one plain entry of its folder.
#include <cstdint>

// 1 when the narrow (GBK) text, read at most size bytes, is a safe entry name:
// not empty, not ".", no "..", and no byte that is '/', '\' or a control
// character, wherever it stands (a GBK second byte 0x5C is a backslash to the
// file layer). 0 otherwise, and for a text without a terminator within size.
int OLIsSafeName(const char* name, int32_t size);

// Converts a UTF-16 name (read at most units units) to GBK into out (size
// bytes) and checks the bytes with OLIsSafeName. A name that does not convert
// whole (a character without a GBK form, or too long for out) is refused, so
// two names never share one folder. 0; -4 for a null argument or a refused
// name (out is then empty).
int OLSafeNameToGBK(const char16_t* name, int32_t units, char* out, int32_t size);
