#pragma once

// Registers the vehicle screens of storyboard "mgr_vehicle": the list, the
// current-vehicle choice, the editor, the adapter binding, the software page
// and the purchase page ("KSVehicleDeviceBuy").
class KSVehicleScenes {
public:
    static void registerAll();
};
