#pragma once
// Registers the shell's side pages under the storyboard "other" and their
// identifiers (their class names): settings, the map, offline maps, the
// adapter log, help, about and the full image.
class KSOtherScenes {
public:
    static void registerAll();
};
