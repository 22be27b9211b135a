#pragma once

#include <cstdint>

namespace ui {

// RGBA, each 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;

    static Color rgb(double r, double g, double b, double a = 1.0) { return {r, g, b, a}; }
    static Color rgb255(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
    // A skin colour: an int read as 0x00BBGGRR (red in the lowest byte).
    static Color fromBGR(uint32_t c, double a = 1.0) {
        return {(c & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0, ((c >> 16) & 0xff) / 255.0, a};
    }
    static Color white(double a = 1.0) { return {1, 1, 1, a}; }
    static Color black(double a = 1.0) { return {0, 0, 0, a}; }
    static Color gray(double w, double a = 1.0) { return {w, w, w, a}; }
    static Color clear() { return {0, 0, 0, 0}; }
    // The accent of the screens (102, 202, 217).
    static Color accent() { return {0.4, 0.792156862745098, 0.8509803921568627, 1.0}; }
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

}  // namespace ui
