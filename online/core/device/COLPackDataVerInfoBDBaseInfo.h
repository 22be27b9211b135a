#pragma once
// Base-info reader of the data pack that takes only the pack version.
#include <cstdint>
#include <cstdio>

class COLPackDataVerInfo;

class COLPackDataVerInfoBDBaseInfo {
public:
    void Clear() { m_uiVersion = 0; }
    // 4 (the bytes consumed) or -1 when fewer than 4 bytes are there.
    int Read(const char* base, const uint8_t* buf, int len);
    int Read(const char* base, FILE* file, int len);
    int ToItem(const char* base, COLPackDataVerInfo& item);

private:
    uint32_t m_uiVersion = 0;
};
