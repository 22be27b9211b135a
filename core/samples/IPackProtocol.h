#pragma once
// Packing of a record into its two stored forms and back. fileForm non-zero
// selects the file form (host byte order, inside the tour-sample file), zero
// the buffer form (little-endian, for upload and download).
#include <cstdint>
#include <cstdio>

namespace Obd2Core {

class IPackProtocol {
public:
    // Loads from size bytes at data + offset: 0; -4 bad argument; -20 the
    // bytes do not hold a valid form (nothing is loaded).
    virtual int Build(const uint8_t* data, int offset, int size, int fileForm) = 0;
    // Loads from the file's current position; size > 0 bounds the form to that
    // many bytes, else the rest of the file does. offset is not used.
    virtual int Build(FILE* file, int offset, int size, int fileForm) = 0;
    // Byte size of the chosen form, or -1.
    virtual int CalcPackDataSize(int fileForm) = 0;
    // size in: room of the buffer; size out: bytes needed. -19 when the room
    // is smaller (nothing written); else writes the form and answers 0.
    virtual int Pack(uint8_t* buffer, int& size, int fileForm) = 0;
    // Writes the form at the file's position in one write; size out: bytes written.
    virtual int Pack(FILE* file, int& size, int fileForm) = 0;

protected:
    ~IPackProtocol() = default;
};

} // namespace Obd2Core
