#pragma once

// Registers the account screens under their storyboards ("mgr_user",
// "mgr_vehicle") and identifiers (their class names), the vehicle
// screens among them.
class KSAccountScenes {
public:
    static void registerAll();
};
