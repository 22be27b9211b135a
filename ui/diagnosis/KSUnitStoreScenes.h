#pragma once

// Registers the unit store under the storyboard "DownLoad": the store list
// and the store detail, by their class names.
class KSUnitStoreScenes {
public:
    static void registerAll();
};
