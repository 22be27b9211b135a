#pragma once
// Target path of a file named inside the data pack or the vehicle-type
// catalogue: the base folder followed by the entry's 256-byte name. The name
// comes from the file, so it must stay below the base folder.
#include <cstdint>

constexpr int OL_PACK_ENTRY_NAME_SIZE = 256;

// Clears the 512-byte out and writes base + name. 0; -1 when the base is null
// or empty, or the name is not terminated within its 256 bytes, is empty,
// starts with '/' or '\', holds "..", or base and name do not fit.
int OLPackEntryPath(const char* base, const char name[OL_PACK_ENTRY_NAME_SIZE], char* out);
