/*
 * Expands a table of id ranges into a flat array at compile time, so that a lookup is one bounds
 * check and one array read.
 */
#include "online/accounts/OLWarnRawMonitorItems.h"

#include <array>

namespace {

struct Range {
    int first;
    int last;
};

// Ranges inclusive, in list order.
constexpr Range kRanges[] = {
    {1051, 1051}, {1052, 1052}, {1050, 1050}, {1053, 1053}, {1135, 1135}, {1039, 1040}, {1049, 1049},
    {1054, 1055}, {1024, 1025}, {1076, 1077}, {1146, 1147}, {1100, 1101}, {1037, 1038}, {4100, 4108},
    {4096, 4099}, {1096, 1099}, {1102, 1103}, {1074, 1075}, {1078, 1079}, {4109, 4112}, {1056, 1057},
    {1041, 1048}, {1136, 1145}, {1120, 1123}, {1026, 1036}, {1124, 1134}, {1058, 1073}, {1080, 1095},
    {1104, 1119},
};

// Example: the first five ranges hold one id each and fill positions 0 to 4, then 1039-1040 fills
// positions 5 and 6.
constexpr std::array<int, kOLWarnRawMonitorItemCnt> Expand()
{
    std::array<int, kOLWarnRawMonitorItemCnt> ids{};
    int n = 0;
    for (const Range& r : kRanges) {
        for (int id = r.first; id <= r.last; ++id) {
            ids[n++] = id;
        }
    }
    return ids;
}

constexpr int Total()
{
    int n = 0;
    for (const Range& r : kRanges) {
        n += r.last - r.first + 1;
    }
    return n;
}
// Stops the build when an edited range changes the sum; an id listed twice in place of another
// would still pass.
static_assert(Total() == kOLWarnRawMonitorItemCnt);

constexpr std::array<int, kOLWarnRawMonitorItemCnt> kIds = Expand();

}  // namespace

int OLWarnRawMonitorItemAt(int position, int* id)
{
    // A null id gets the same -4 as a bad position.
    if (id == nullptr || position < 0 || position >= kOLWarnRawMonitorItemCnt) {
        return -4;
    }
    *id = kIds[position];
    return 0;
}
