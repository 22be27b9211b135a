#pragma once

#include <optional>
#include <string>

#include "platform/ui/View.h"

// Texts typed for a stored field of fixed room are kept whole: the fields
// take on past the room, and a page refuses to keep a text that holds more,
// saying the room and the length typed, so that nothing is saved cut (a cut
// address or plate reads as another one).
class KSTextRoom {
public:
    // The refusal of a text of `units` UTF-16 units for a field named
    // `fieldName` that keeps `room`; none when it fits.
    static std::optional<std::string> refusal(const std::string& fieldName, size_t units, size_t room);
    // The first field or text box inside `root`, in the order of the view
    // tree, whose text holds more than its room, refused under the title of
    // its row; none when every text fits.
    static std::optional<std::string> refusalIn(const ui::View& root);
};
