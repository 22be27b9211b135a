/*
 * Releases the nested arrays of service-provider records and clears them, so freeing the same
 * record twice does no harm.
 */
#include "online/core/OLIFSPRecords.h"

#include <cstring>

void OLFreeSPGroup(tagOLSPGroup_t* group)
{
    if (group == nullptr) {
        return;
    }
    delete[] group->hotlines;
    delete[] group->members;
    std::memset(group, 0, sizeof(*group));
}

void OLFreeSPBulletin(tagOLSPBulletin_t* bulletin)
{
    if (bulletin == nullptr) {
        return;
    }
    if (bulletin->picturePaths != nullptr) {
        // The single paths go first, while the list still reaches them.
        for (int i = 0; i < bulletin->pictureCount; ++i) {
            delete[] bulletin->picturePaths[i];
        }
        delete[] bulletin->picturePaths;
    }
    std::memset(bulletin, 0, sizeof(*bulletin));
}
