#pragma once
// Base info of the vehicle-type catalogue (every number little-endian, UTF-16
// units 16-bit little-endian); offsets count from the start of the base info:
//   u32 a, u32 b        a + b is the length of the base info
//   u32 offset of the language section, u32 offset of the picture section
// Language section: u32 count, per language: u32 kind, u32 brand count, the
//   brands; brand: node, u32 group count, the groups; group: node, u32 type
//   count, the type nodes.
// Node (136 bytes): u32 id, 64 UTF-16 units of name (need not end in a zero),
//   u32 picture key.
// Picture section: u32 count, u32 (unused), per picture: u32 size, 256-byte
//   name, size bytes; a picture's key is the offset of its entry from the
//   start of the section (the first is 8).
//
// Read checks the whole structure against the bytes given before it writes
// anything; only then are the pictures extracted into the base folder (a file
// of exactly the picture's size is left alone).
#include <cstdint>
#include <vector>

class COLVTCtrlInfo;

class COLVTCtrlInfoBDBaseInfo {
public:
    static constexpr int kNodeSize = 136;
    static constexpr int kPicHeadSize = 260;

    struct _TypeInfo_t {
        uint32_t id;
        char16_t name[64];
        uint32_t picKey;
    };

    struct CGroupInfo {
        _TypeInfo_t node;
        std::vector<_TypeInfo_t> types;
    };

    struct CBrandInfo {
        _TypeInfo_t node;
        std::vector<CGroupInfo> groups;
    };

    struct CMgrBaseInfo {
        int languageKind;
        std::vector<CBrandInfo> brands;
    };

    struct CPic {
        uint32_t key;
        uint32_t size;
        uint32_t dataOffset;  // within the base info
        char path[512];       // empty when the picture could not be written
    };

    void Clear();
    // The bytes consumed (a + b), or -1 for a truncated or inconsistent catalogue.
    int Read(const char* base, const uint8_t* buf, int len);
    int ToItem(const char* base, COLVTCtrlInfo& item);

private:
    int ReadNode(const uint8_t* buf, uint64_t len, uint64_t& pos, _TypeInfo_t& node);
    int ReadPictures(const char* base, const uint8_t* buf, uint64_t len, uint64_t at);
    int ReadLanguages(const uint8_t* buf, uint64_t len, uint64_t at);
    static void ExtractPicture(const uint8_t* data, CPic& pic);
    const char* PicPath(uint32_t key) const;

    std::vector<CMgrBaseInfo> m_languages;
    std::vector<CPic> m_pics;
};
