/*
 * Turns a named sound into a list of tones, the tones into sine samples, and the samples into a
 * mono 16-bit wav file. tonesOf, synthesize and write form a chain that the caller runs in that
 * order, and all three share the rate kRate.
 */
#include "WavWriter.h"

#include <cmath>
#include <cstdio>

std::vector<int16_t> WavWriter::synthesize(const std::vector<Tone>& tones, double volume) {
    std::vector<int16_t> out;
    for (const Tone& t : tones) {
        const int n = static_cast<int>(t.seconds * kRate);
        // The n / 4 cap keeps the two edges of a very short tone from overlapping. At 0.25 s, n is
        // 5512 and the fade is 110 samples.
        const int fade = std::min(n / 4, kRate / 200);  // 5 ms edges, no clicks
        for (int i = 0; i < n; ++i) {
            double env = 1.0;
            if (fade > 0 && i < fade) env = double(i) / fade;
            if (fade > 0 && i >= n - fade) env = double(n - 1 - i) / fade;
            const double v = t.hz > 0 ? std::sin(2 * M_PI * t.hz * i / kRate) * volume * env : 0.0;
            out.push_back(static_cast<int16_t>(std::lround(v * 32767)));
        }
    }
    return out;
}

namespace {
void le32(FILE* f, uint32_t v) {
    const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void le16(FILE* f, uint16_t v) {
    const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
}  // namespace

bool WavWriter::write(const std::string& path, const std::vector<int16_t>& samples) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The size counts what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples.
    le32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    le32(f, 16);
    le16(f, 1);  // PCM
    le16(f, 1);  // mono
    le32(f, kRate);
    le32(f, kRate * 2);
    le16(f, 2);
    le16(f, 16);
    std::fwrite("data", 1, 4, f);
    le32(f, bytes);
    for (int16_t s : samples) le16(f, static_cast<uint16_t>(s));
    // Read before fclose, which ends the stream and can itself fail on its last flush.
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

std::vector<WavWriter::Tone> WavWriter::tonesOf(const std::string& name) {
    if (name == "warn1") return {{988, 0.15}, {0, 0.05}, {784, 0.15}, {0, 0.05}, {988, 0.15}, {0, 0.05}, {784, 0.15}};
    if (name == "remind1") return {{880, 0.25}};
    if (name == "remind2") return {{660, 0.12}, {0, 0.04}, {880, 0.16}};
    return {};
}
