#pragma once
// A name the cloud gives (a portrait's or a vehicle picture's cloud name)
// becomes part of a file name. Plain names keep their form; anything else is
// written as hex, so no cloud name can reach another folder or a hidden file.
#include <cstdint>

// Into out (size bytes): the name itself when it is 1..63 units of
// [A-Za-z0-9_.-] and does not begin with '.', else "x" followed by the hex of
// each UTF-16 unit (4 digits each, up to 64 units). 0; -4 for a null or empty
// name or a buffer too small (out is then empty).
int OLSafeFileName(const char16_t* name, char* out, int32_t size);

// The staging file of a downloaded portrait: "logic_net/user/pic/" + the safe
// file name + ".png" below the work folder (512 bytes). 0, -4, -1 as the path
// builders answer.
int OLUserPortraitStagingFile(const char16_t* cloudName, char* out);
