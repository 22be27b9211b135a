#pragma once

namespace ui {

// The desktop keyboard's keys the window works with (typed text comes as
// text: Window::typeText). Letters are here only for their Ctrl chords
// (select all, copy, cut, paste).
enum class Key { Tab, Return, Space, Escape, Left, Right, Up, Down, Home, End, PageUp, PageDown, Delete, A, C, V, X };

// Modifiers held with a key, or-ed together.
enum KeyMod : unsigned { ModNone = 0, ModShift = 1, ModCtrl = 2 };

}  // namespace ui
