#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace ui {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };
// Word wrap breaks into lines at word boundaries; tail truncation keeps one
// line and ends it with an ellipsis when it does not fit.
enum class LineBreak { WordWrap = 0, TailTruncation = 4 };

struct TextStyle {
    Font font;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Left;
    LineBreak lineBreak = LineBreak::TailTruncation;
};

}  // namespace ui
