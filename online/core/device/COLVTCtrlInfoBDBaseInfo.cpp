/*
 * Turns the raw bytes of the vehicle-type catalogue into a tree of brands, groups and types, and
 * writes its pictures to disk. Read must come first: it checks the picture section and then the
 * language section, filling the two member lists, and extracts pictures only when both have
 * passed. ToItem then builds the managers from those lists and replaces each node's picture key
 * with the path of the extracted file. Positions are 64-bit and are compared with the bytes left
 * before data is read, so a count or size that does not fit ends in -1.
 */
#include "online/core/device/COLVTCtrlInfoBDBaseInfo.h"

#include <cstring>

#include "online/core/device/COLVTCtrlInfo.h"
#include "online/core/device/OLPackEntryPath.h"
#include "systemlib/system/systemapi.h"

namespace {

constexpr int32_t kLittleEndian = 0;

uint32_t U32At(const uint8_t* buf, uint64_t pos)
{
    return SysBufReadU32(buf + pos, kLittleEndian);
}

// Whether count records of at least each bytes fit in what is left after pos.
bool CountFits(uint32_t count, uint64_t each, uint64_t len, uint64_t pos)
{
    // Testing pos first keeps the unsigned subtraction from wrapping. With 1000 bytes left and
    // records of at least 140, a count of 7 passes and 8 is refused.
    return pos <= len && static_cast<uint64_t>(count) <= (len - pos) / each;
}

} // namespace

void COLVTCtrlInfoBDBaseInfo::Clear()
{
    m_languages.clear();
    m_pics.clear();
}

// Decodes one node at pos and moves pos past it; on failure pos stays put. The id takes bytes 0 to
// 3, the name 4 to 131 and the picture key 132 to 135.
int COLVTCtrlInfoBDBaseInfo::ReadNode(const uint8_t* buf, uint64_t len, uint64_t& pos, _TypeInfo_t& node)
{
    if (pos > len || len - pos < static_cast<uint64_t>(kNodeSize)) {
        return -1;
    }
    node.id = U32At(buf, pos);
    for (int i = 0; i < 64; ++i) {
        node.name[i] = static_cast<char16_t>(SysBufReadU16(buf + pos + 4 + 2 * i, kLittleEndian));
    }
    node.picKey = U32At(buf, pos + 132);
    pos += kNodeSize;
    return 0;
}

int COLVTCtrlInfoBDBaseInfo::ReadPictures(const char* base, const uint8_t* buf, uint64_t len, uint64_t at)
{
    if (at > len || len - at < 8) {
        return -1;
    }
    const uint32_t count = U32At(buf, at);
    uint64_t pos = at + 8;
    if (!CountFits(count, kPicHeadSize, len, pos)) {
        return -1;
    }
    m_pics.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        // The count check allowed only for the heads, and the bytes of earlier pictures may have
        // used up that room. pos cannot exceed len here, because each size is checked before pos
        // moves.
        if (len - pos < static_cast<uint64_t>(kPicHeadSize)) {
            return -1;
        }
        CPic pic;
        std::memset(&pic, 0, sizeof(pic));
        pic.size = U32At(buf, pos);
        // A key is the entry's offset in the section; one beyond 32 bits
        // cannot be named by a node.
        const uint64_t key = pos - at;
        if (key > 0xFFFFFFFFu || pic.size > len - pos - kPicHeadSize) {
            return -1;
        }
        char name[OL_PACK_ENTRY_NAME_SIZE];
        std::memcpy(name, buf + pos + 4, sizeof(name));
        // A name that gives no path refuses the whole catalogue, before any picture is written.
        if (OLPackEntryPath(base, name, pic.path) != 0) {
            return -1;
        }
        pic.key = static_cast<uint32_t>(key);
        pic.dataOffset = static_cast<uint32_t>(pos + kPicHeadSize);
        m_pics.push_back(pic);
        // If the first picture has 100 bytes, its key is 8 and the next one's is 8 + 260 + 100 =
        // 368.
        pos += kPicHeadSize + static_cast<uint64_t>(pic.size);
    }
    return 0;
}

int COLVTCtrlInfoBDBaseInfo::ReadLanguages(const uint8_t* buf, uint64_t len, uint64_t at)
{
    if (at > len || len - at < 4) {
        return -1;
    }
    const uint32_t count = U32At(buf, at);
    uint64_t pos = at + 4;
    // A language takes at least its kind and brand count, a brand or group at
    // least its node and count, a type its node.
    if (!CountFits(count, 8, len, pos)) {
        return -1;
    }
    // The count is checked before the resize, so a corrupt one cannot force an allocation out of
    // proportion to the input.
    m_languages.resize(count);
    for (CMgrBaseInfo& language : m_languages) {
        if (len - pos < 8) {
            return -1;
        }
        language.languageKind = static_cast<int>(U32At(buf, pos));
        const uint32_t brands = U32At(buf, pos + 4);
        pos += 8;
        if (!CountFits(brands, kNodeSize + 4, len, pos)) {
            return -1;
        }
        language.brands.resize(brands);
        for (CBrandInfo& brand : language.brands) {
            if (ReadNode(buf, len, pos, brand.node) != 0 || len - pos < 4) {
                return -1;
            }
            const uint32_t groups = U32At(buf, pos);
            pos += 4;
            if (!CountFits(groups, kNodeSize + 4, len, pos)) {
                return -1;
            }
            brand.groups.resize(groups);
            for (CGroupInfo& group : brand.groups) {
                if (ReadNode(buf, len, pos, group.node) != 0 || len - pos < 4) {
                    return -1;
                }
                const uint32_t types = U32At(buf, pos);
                pos += 4;
                if (!CountFits(types, kNodeSize, len, pos)) {
                    return -1;
                }
                group.types.resize(types);
                for (_TypeInfo_t& type : group.types) {
                    if (ReadNode(buf, len, pos, type) != 0) {
                        return -1;
                    }
                }
            }
        }
    }
    return 0;
}

// An emptied path marks a picture that could not be written. The load goes on, and the nodes that
// use the picture get an empty picture path.
void COLVTCtrlInfoBDBaseInfo::ExtractPicture(const uint8_t* data, CPic& pic)
{
    FILE* file = SysFOpen(pic.path, "rb");
    if (file != nullptr) {
        // Same size: kept, whatever its bytes. Another size: rewritten.
        const bool same = SysFSeek(file, 0, 2) == 0 && SysFTell(file) == static_cast<int32_t>(pic.size);
        SysFClose(file);
        if (same) {
            return;
        }
    }
    file = SysFOpen(pic.path, "w+b");
    if (file == nullptr) {
        std::memset(pic.path, 0, sizeof(pic.path));
        return;
    }
    const int32_t size = static_cast<int32_t>(pic.size);
    const bool written = size == 0 || SysFWrite(data, size, file) == size;
    // The close is checked too, since buffered bytes may fail only there. The file is then deleted
    // and its path emptied, so that no record points to a partial picture.
    if (SysFClose(file) != 0 || !written) {
        SysDeleteFile(pic.path);
        std::memset(pic.path, 0, sizeof(pic.path));
    }
}

int COLVTCtrlInfoBDBaseInfo::Read(const char* base, const uint8_t* buf, int len)
{
    Clear();
    if (buf == nullptr || len < 16) {
        return -1;
    }
    const uint64_t length = static_cast<uint64_t>(len);
    // Added in 64 bits so that two large values cannot wrap to a small total. A total of at most
    // len also fits the int returned below.
    const uint64_t total = static_cast<uint64_t>(U32At(buf, 0)) + U32At(buf, 4);
    if (total < 16 || total > length) {
        Clear();
        return -1;
    }
    if (ReadPictures(base, buf, length, U32At(buf, 12)) != 0 || ReadLanguages(buf, length, U32At(buf, 8)) != 0) {
        Clear();
        return -1;
    }
    for (CPic& pic : m_pics) {
        ExtractPicture(buf + pic.dataOffset, pic);
    }
    return static_cast<int>(total);
}

// Key 0 matches nothing, as the first key is 8; an unknown key gives an empty path and not an
// error. The pointer may lead into m_pics, so it lasts only while that list is unchanged.
const char* COLVTCtrlInfoBDBaseInfo::PicPath(uint32_t key) const
{
    for (const CPic& pic : m_pics) {
        if (pic.key == key) {
            return pic.path;
        }
    }
    return "";
}

namespace {

tagOLVehicleTypeInfo_t Convert(const COLVTCtrlInfoBDBaseInfo::_TypeInfo_t& node, const char* picPath)
{
    tagOLVehicleTypeInfo_t info;
    std::memset(&info, 0, sizeof(info));
    info.id = static_cast<int>(node.id);
    // The name need not end in a zero in the file; the record always does.
    for (int i = 0; i < 63 && node.name[i] != 0; ++i) {
        info.name[i] = node.name[i];
    }
    SysStrCpy(info.picPath, sizeof(info.picPath), picPath);
    return info;
}

} // namespace

// AddGroup, AddBrand and AddLanguage delete what they were handed when they fail, so each failing
// branch deletes only the managers not yet handed over. A refused type leaves three to delete, a
// refused group two, a refused brand one and a refused language none.
int COLVTCtrlInfoBDBaseInfo::ToItem(const char* base, COLVTCtrlInfo& item)
{
    (void)base;
    item.Clear();
    for (const CMgrBaseInfo& language : m_languages) {
        COLVTInfoMgr* mgr = new COLVTInfoMgr(language.languageKind);
        for (const CBrandInfo& brand : language.brands) {
            COLVTBrandMgr* brandMgr = new COLVTBrandMgr(Convert(brand.node, PicPath(brand.node.picKey)));
            for (const CGroupInfo& group : brand.groups) {
                COLVTGroupMgr* groupMgr = new COLVTGroupMgr(Convert(group.node, PicPath(group.node.picKey)));
                for (const _TypeInfo_t& type : group.types) {
                    if (groupMgr->AddType(Convert(type, PicPath(type.picKey))) != 0) {
                        delete groupMgr;
                        delete brandMgr;
                        delete mgr;
                        item.Clear();
                        return -1;
                    }
                }
                if (brandMgr->AddGroup(groupMgr) != 0) {
                    delete brandMgr;
                    delete mgr;
                    item.Clear();
                    return -1;
                }
            }
            if (mgr->AddBrand(brandMgr) != 0) {
                delete mgr;
                item.Clear();
                return -1;
            }
        }
        if (item.AddLanguage(mgr) != 0) {
            item.Clear();
            return -1;
        }
    }
    return 0;
}
