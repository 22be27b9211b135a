#pragma once
// Data packs: the form in which the core hands a blob (a unit's sync data, a report,
// a tour's samples) to the online logic and takes one back. A blob above 128 KB is cut
// into 128 KB chunks, each compressed with LZO1X-1.

#include <cstdint>

namespace Obd2Core {

// Describes where a pack lives. Zero-fill before use.
struct tagDataPack_t {
    int isFile;            // non-zero: the pack is the file at path; 0: in memory
    union {
        char path[512];
        struct {
            int size;       // bytes of the record at data
            uint8_t* data;  // owned by whoever receives the descriptor; freed with delete[]
        } mem;
    };
};

// Size of one chunk of a data pack's blob.
constexpr int DATA_PACK_CHUNK_SIZE = 0x20000;

// Writes the blob as a data pack record into the pack the descriptor names. A memory
// pack gets a new array (the descriptor's earlier data is not freed). 0, -1 when the
// file cannot be created, -4 for bad arguments.
int PackDataPack(const uint8_t* data, int size, tagDataPack_t* pack);

// Reads the blob of a data pack. On 0, *data is a new array (delete[]) of *size bytes.
// -9 a file pack that cannot be opened, -20 a version the program does not know, -1 a
// damaged pack (sizes, offsets or chunks that do not fit), -4 bad arguments.
int UnpackDataPack(const tagDataPack_t* pack, uint8_t** data, int* size);

// Frees the array of a memory pack and zeroes the descriptor.
void FreeDataPack(tagDataPack_t* pack);

} // namespace Obd2Core
