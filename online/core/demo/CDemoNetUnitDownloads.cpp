/*
 * Counts downloads per unit in a small unsorted list that is searched linearly by id. A caller
 * loads the file, adds or looks up units, and saves the whole list again; nothing is written until
 * Save. Unknown units count as 0, so a missing file needs no special handling.
 */
#include "online/core/demo/CDemoNetUnitDownloads.h"

#include <cstring>
#include <limits>

#include "online/core/demo/DemoNetFiles.h"

int CDemoNetUnitDownloads::Load(const char* path)
{
    m_items.clear();
    std::vector<uint8_t> bytes;
    if (!DemoNetReadFile(path, bytes)) {
        return 0;
    }
    return Parse(bytes.data(), bytes.size());
}

int CDemoNetUnitDownloads::Save(const char* path) const { return DemoNetWriteFile(path, Serialize()); }

int CDemoNetUnitDownloads::Parse(const uint8_t* data, size_t size)
{
    m_items.clear();
    if (data == nullptr) {
        return 0;
    }
    CDemoNetReader r(data, size);
    int32_t n = 0;
    if (!r.GetCount(&n, sizeof(_taguuid_t) + sizeof(int32_t))) {
        return 0;
    }
    // Items are read into a local list and swapped in when complete. GetCount has already made
    // sure that n whole items are present, so the reads are not tested.
    std::vector<_Item_t> items(static_cast<size_t>(n));
    for (_Item_t& item : items) {
        r.Get(&item.unitId, sizeof(_taguuid_t));
        r.GetI32(&item.downloads);
    }
    m_items.swap(items);
    return 1;
}

std::vector<uint8_t> CDemoNetUnitDownloads::Serialize() const
{
    std::vector<uint8_t> out;
    DemoNetPutI32(out, static_cast<int32_t>(m_items.size()));
    for (const _Item_t& item : m_items) {
        // The fields are written one by one, so padding inside _Item_t could never reach the file.
        DemoNetPut(out, &item.unitId, sizeof(_taguuid_t));
        DemoNetPutI32(out, item.downloads);
    }
    return out;
}

void CDemoNetUnitDownloads::Add(const _taguuid_t* unitId)
{
    if (unitId == nullptr) {
        return;
    }
    for (_Item_t& item : m_items) {
        if (std::memcmp(&item.unitId, unitId, sizeof(_taguuid_t)) == 0) {
            // Stays at 2147483647 once reached; one more step would overflow the signed count.
            if (item.downloads < std::numeric_limits<int32_t>::max()) {
                ++item.downloads;
            }
            return;
        }
    }
    // First download of this unit: it enters the list with a count of 1, so Add keeps each id
    // unique.
    _Item_t item;
    std::memset(&item, 0, sizeof(item));
    item.unitId = *unitId;
    item.downloads = 1;
    m_items.push_back(item);
}

int32_t CDemoNetUnitDownloads::Get(const _taguuid_t* unitId) const
{
    if (unitId == nullptr) {
        return 0;
    }
    for (const _Item_t& item : m_items) {
        if (std::memcmp(&item.unitId, unitId, sizeof(_taguuid_t)) == 0) {
            return item.downloads;
        }
    }
    return 0;
}
