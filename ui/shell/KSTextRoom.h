#pragma once

#include <optional>
#include <string>

#include "platform/ui/View.h"

// Texts typed for a stored field of fixed room are kept whole: the fields
// take on past the room, and a page refuses to keep a text that holds more,
// saying the room and the length typed, so that nothing is saved cut (a cut
// address or plate reads as another one).
//
// The room is counted in the stored UTF-16 units, but the refusal counts
// what a person sees: an emoji, a flag or a letter with its accent is one
// character, though it may fill two units or more. When a text's characters
// are fewer than its units, the refusal also says how much room they fill,
// so that a text of 31 characters refused by a room of 31 says why.
class KSTextRoom {
public:
    // The refusal of `text` for a field named `fieldName` that keeps `room`
    // UTF-16 units; none when it fits.
    static std::optional<std::string> refusal(const std::string& fieldName, const std::string& text, size_t room);
    // The characters a person counts in the text (its grapheme clusters).
    static size_t characters(const std::string& text);
    // The first field or text box inside `root`, in the order of the view
    // tree, whose text holds more than its room, refused under the title of
    // its row; none when every text fits.
    static std::optional<std::string> refusalIn(const ui::View& root);
};
