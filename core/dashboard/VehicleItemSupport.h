#pragma once
// Which data items a vehicle can show right now, from its phone channels and
// the PIDs its car supports (while connected).
#include <vector>

namespace Obd2Core {

class CVehicleToolBox;

// 1 or 0 for one item id.
int IsVehicleItemSupport(CVehicleToolBox* toolBox, int item);
// The supported items in the order position, phone sensor, PID (connected),
// derived (connected), position-derived.
void ListVehicleSupportItems(CVehicleToolBox* toolBox, std::vector<int>* out);

} // namespace Obd2Core
