#pragma once

#include <string>
#include <vector>

#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"

// The paged strip of pictures side by side that the bulletin and the message
// pages show, with its page control: hidden below two pictures.
class KSPictureStrip {
public:
    // One picture file per page, one strip width each (no picture for a
    // file that does not load).
    static void fill(ui::ScrollView& strip, ui::PageControl& pages, const std::vector<std::string>& paths);
    // The strip stopped after a swipe: the page it shows.
    static void didEndDecelerating(const ui::ScrollView& strip, ui::PageControl& pages);
};
