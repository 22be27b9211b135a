// The notification store's files: the index "user/notify/notify.db" (first
// byte even) and a section file "section<id>/mgr.db" (first byte odd).
// Whatever the bytes: a refused file leaves nothing; an accepted index holds
// entries of 0 to 128 keys, no more than the file had room for; an accepted
// section holds at most 128 records whose pictures fit the file, their paths
// are rebuilt as one entry of the section folder, and a rewrite reads back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "online/storage/CStoCtrlUserNotify.h"
#include "online/storage/StoBlobFile.h"

namespace {

using Sections = CStoCtrlUserNotify::Store::SectionsMgr;
using Section = CStoCtrlUserNotify::Store::SectionInfo;

void Index(const std::vector<uint8_t>& block)
{
    Sections::Entries entries;
    if (Sections::Decode(block.data(), block.size(), entries) != 0) {
        if (entries.GetCount() != 0) {
            std::abort();
        }
        return;
    }
    if (4u + 1036u * static_cast<size_t>(entries.GetCount()) > block.size()) {
        std::abort();
    }
    for (int i = 0; i < entries.GetCount(); ++i) {
        int c = entries.GetItemPtrByIdx(i)->count;
        if (c < 0 || c > 128) {
            std::abort();
        }
    }
}

void OneSection(const std::vector<uint8_t>& block)
{
    Section s(1);
    if (s.Decode(block.data(), block.size()) != 0) {
        if (s.m_records.GetCount() != 0) {
            std::abort();
        }
        return;
    }
    const std::string dir = "/w/user/notify/section1/";
    size_t need = 4;
    for (int i = 0; i < s.m_records.GetCount(); ++i) {
        CStoCtrlUserNotify::tagRecord_t* rec = s.m_records.GetItemPtrByIdx(i);
        CStoCtrlUserNotify::CRecordTool::AfterLoad(*rec, dir.c_str());
        need += 1100u + 640u * static_cast<size_t>(rec->picCount);
        for (int j = 0; j < rec->picCount; ++j) {
            const char* p = rec->picPaths[j];
            if (p != nullptr && p[0] != 0 &&
                (std::strncmp(p, dir.c_str(), dir.size()) != 0 || std::strchr(p + dir.size(), '/') != nullptr ||
                 std::strcmp(p + dir.size(), "..") == 0)) {
                std::abort();
            }
        }
    }
    if (s.m_records.GetCount() > 128 || need > block.size()) {
        std::abort();
    }
    std::vector<uint8_t> out;
    s.Encode(out);
    Section again(1);
    if (again.Decode(out.data(), out.size()) != 0 || again.m_records.GetCount() != s.m_records.GetCount()) {
        std::abort();
    }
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
        Index(block);
    } else {
        OneSection(block);
    }
    return 0;
}
