#pragma once
// The picture table of a skin's record: every distinct picture the skin names
// once, with its bytes. Built from the skin's paths before writing; restored as
// "<uuid>.png" files in the skin's folder when reading. A reference is the
// offset of a picture's record from the table's start (the first is 8); 0
// means no picture.
//   0 u32 count   4 u32 largest record size (size + 20; 0 without pictures)
//   8 records: u32 size, 16-byte uuid, the bytes.

#include <cstdint>
#include <vector>

#include "core/dashboard/CSkinPic.h"

namespace Obd2Core {

// A path of the skin and its picture: the picture's index while building, the
// record offset afterwards.
struct _FilePathInfo_t {
    int32_t ref;
    char path[512];
};

class CSkinPicMgr {
public:
    // A skin names at most eight pictures (its background, the backgrounds of
    // its five parts and the two pointer pictures), so a table of more is not
    // one that a skin wrote; every record would become a file when read.
    static constexpr uint32_t kMaxPics = 8;

    void Clear();
    // Collects a path of the skin: empty and already collected texts are
    // skipped; a file equal to an earlier picture's (same file or same bytes)
    // shares that picture.
    void AddPath(const char* path);
    // Index of the first collected picture whose file equals the file at path,
    // or -1.
    int GetPicFilePathIdx(const char* path) const;
    // Reads each picture once (length and bytes) and gives every picture its
    // offset and every path its reference. A picture whose file cannot be read
    // is left out of the table and its paths get reference 0.
    void BuildCompileInfo();
    // Reference of a collected path; 0 for an empty or unknown path.
    int32_t GetRef(const char* path) const;
    int Size() const;
    // Writes Size() bytes.
    void Write(int32_t flag, uint8_t* buf) const;
    // Parses a table from len bytes; -1 when a count or size reaches past len
    // or the count is above kMaxPics. No file is touched.
    int Read(int32_t flag, const uint8_t* buf, int64_t len);
    // Writes the parsed pictures as files "<base><uuid>.png"; a file that already
    // has the stored length is left as it is. A picture whose file cannot be
    // written gives no path.
    void Restore(const char* base);
    // Path of the picture whose record starts at ref; empty when none does.
    void BuildPicFilePath(int32_t ref, char out[512]) const;
    int GetPicCount() const { return static_cast<int>(m_pics.size()); }
    const CSkinPic* GetPic(int idx) const { return &m_pics[static_cast<size_t>(idx)]; }

private:
    int32_t m_nMaxRecordSize = 0;
    std::vector<CSkinPic> m_pics;
    std::vector<_FilePathInfo_t> m_paths;
};

} // namespace Obd2Core
