// The sample screen in a desktop window:  ./build/bin/ui_sample_window
#include "SampleScreen.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/WindowHost.h"

#include <cstdio>

int main() {
    // Both calls come before instantiate: the lookup needs the registration, and the screen reads
    // its texts as it loads.
    loadSampleStrings();
    registerSampleScenes();
    ui::WindowHost host("Kestrovane sample");
    // Without a window, exit with 1 before any screen is made.
    if (!host.ok()) {
        std::fprintf(stderr, "no window: %s\n", host.error().c_str());
        return 1;
    }
    host.setRoot(std::make_shared<ui::NavigationController>(ui::Scenes::shared().instantiate("sample", "SampleViewController")));
    host.run();
    return 0;
}
