#pragma once
// The line a list shows where its rows would be when it has none: a list
// that answered with nothing says it is empty, rather than standing blank or
// reporting a failure that did not happen. Hidden until shown.
#include <memory>
#include <string>

#include "platform/ui/Label.h"

class KSEmptyListNote : public ui::Label {
public:
    // A note with the text of the key, laid over the top of the list (inside
    // the list, at its first row's place, so that it belongs to a picture of
    // the list); hidden.
    static std::shared_ptr<KSEmptyListNote> addOver(ui::View& list, const std::string& textKey);

    // Shown exactly when `empty` holds.
    void showIfEmpty(bool empty) { setHidden(!empty); }
};
