// A vehicle's service-provider group files: "user/vehicle_group_<id>/mgr.db"
// (first byte even) and "bulletins/bulletins.db" (first byte odd). Whatever
// the bytes: a refused file leaves an empty record; an accepted group holds
// no more hotlines and members than the file had room for at its stored
// record sizes (never below 128 / 1856), and its rewrite is exactly
// 1068 + 128 h + 1856 m bytes that read back the same; accepted bulletins fit
// the file and read back the same after a rewrite.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "online/storage/CStoCtrlUserGroup.h"
#include "online/storage/StoBlobFile.h"

namespace {

void Group(const std::vector<uint8_t>& block)
{
    CStoCtrlUserGroup::CGroupInfo info;
    std::memset(&info, 0, sizeof(info));
    if (CStoCtrlUserGroup::DecodeGroup(block.data(), block.size(), info) != 0) {
        if (info.group.hotlineCount != 0 || info.group.memberCount != 0 || info.group.members != nullptr) {
            std::abort();
        }
        return;
    }
    size_t h = static_cast<size_t>(info.group.hotlineCount);
    size_t m = static_cast<size_t>(info.group.memberCount);
    if (128u * h > block.size() || 1856u * m > block.size()) {
        std::abort();
    }
    std::vector<uint8_t> out;
    CStoCtrlUserGroup::EncodeGroup(info, out);
    if (out.size() != 1068u + 128u * h + 1856u * m) {
        std::abort();
    }
    CStoCtrlUserGroup::CGroupInfo again;
    std::memset(&again, 0, sizeof(again));
    if (CStoCtrlUserGroup::DecodeGroup(out.data(), out.size(), again) != 0 ||
        static_cast<size_t>(again.group.memberCount) != m || static_cast<size_t>(again.group.hotlineCount) != h ||
        (m > 0 && std::memcmp(again.group.members, info.group.members, m * sizeof(tagOLCBNSPMember_t)) != 0)) {
        std::abort();
    }
    CStoCtrlUserGroup::FreeGroup(again);
    CStoCtrlUserGroup::FreeGroup(info);
}

void Bulletins(const std::vector<uint8_t>& block)
{
    CStoCtrlUserGroup::tagBulletins_t b;
    std::vector<bool> had;
    if (CStoCtrlUserGroup::DecodeBulletins(block.data(), block.size(), b, &had) != 0) {
        if (b.items.GetCount() != 0 || !had.empty()) {
            std::abort();
        }
        return;
    }
    size_t need = 12;
    for (int i = 0; i < b.items.GetCount(); ++i) {
        need += 1096u + 640u * static_cast<size_t>(b.items.GetItemPtrByIdx(i)->bulletin.pictureCount);
    }
    if (need > block.size()) {
        std::abort();
    }
    std::vector<uint8_t> out;
    CStoCtrlUserGroup::EncodeBulletins(b, out);
    CStoCtrlUserGroup::tagBulletins_t again;
    if (out.size() != need || CStoCtrlUserGroup::DecodeBulletins(out.data(), out.size(), again, nullptr) != 0 ||
        again.items.GetCount() != b.items.GetCount()) {
        std::abort();
    }
    CStoCtrlUserGroup::FreeBulletins(again);
    CStoCtrlUserGroup::FreeBulletins(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 22)) {
        return 0;
    }
    std::vector<uint8_t> block;
    if (StoParseBlob(data + 1, static_cast<int>(size - 1), block) != 0) {
        return 0;
    }
    if ((data[0] & 1) == 0) {
        Group(block);
    } else {
        Bulletins(block);
    }
    return 0;
}
