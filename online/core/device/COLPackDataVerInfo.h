#pragma once
// The version of a data pack: the first word of its base info, and nothing
// else. Reading it touches only the head and those 4 bytes.
#include <cstdint>

class COLPackDataVerInfo {
public:
    uint32_t GetVersion() const { return m_uiVersion; }
    void SetVersion(uint32_t version) { m_uiVersion = version; }

    // 0; -4 bad argument; -9 cannot open; -20 unsupported head or a pack too
    // short to hold its version; -1 the safe-file check failed (safe only).
    int ReadFile(const char* path, int safe);

private:
    uint32_t m_uiVersion = 0;
};
