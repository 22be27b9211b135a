#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Synthesised tones as 16-bit mono PCM wav files.
class WavWriter {
public:
    struct Tone {
        double hz;       // 0 for silence
        double seconds;
    };
    static constexpr int kRate = 22050;
    static std::vector<int16_t> synthesize(const std::vector<Tone>& tones, double volume = 0.5);
    static bool write(const std::string& path, const std::vector<int16_t>& samples);
    // The tones of a named sound; empty when unknown.
    static std::vector<Tone> tonesOf(const std::string& name);
};
