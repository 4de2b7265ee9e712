// A sound file for tests: a short 440 Hz sine tone as 16-bit mono PCM WAV.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace testing_support {

/// Writes the tone, this many seconds long, to path.
inline void writeTone(const std::string& path, double seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = uint32_t(rate * seconds);
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + samples * 2);
    f.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    f.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        u16(uint16_t(int16_t(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
}

} // namespace testing_support
