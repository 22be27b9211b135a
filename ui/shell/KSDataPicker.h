#pragma once

#include "platform/ui/View.h"

// A plain view class the scenes may name; it adds nothing.
class KSDataPicker : public ui::View {
public:
    using ui::View::View;
};
