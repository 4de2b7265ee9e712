// PNG keeps its size in the first chunk (IHDR); JPEG in the first start-of-frame segment, found by
// walking the segments from the start of the file.
#include "engine/render/ImageHeader.h"

#include "engine/base/FileUtils.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

namespace engine {

namespace {

uint32_t bigEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

std::optional<Size> pngSize(std::ifstream& in) {
    // Signature (8), chunk length (4), "IHDR" (4), width (4), height (4).
    std::array<unsigned char, 24> h{};
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
    if (std::string(reinterpret_cast<const char*>(h.data()) + 12, 4) != "IHDR") return std::nullopt;
    uint32_t w = bigEndian(&h[16], 4), hgt = bigEndian(&h[20], 4);
    if (w == 0 || hgt == 0) return std::nullopt;
    return Size(float(w), float(hgt));
}

bool isStartOfFrame(unsigned char marker) {
    // C0 to CF, except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<Size> jpegSize(std::ifstream& in) {
    in.seekg(2); // past the start-of-image marker
    for (;;) {
        unsigned char m[4];
        if (!in.read(reinterpret_cast<char*>(m), 2) || m[0] != 0xFF) return std::nullopt;
        while (m[1] == 0xFF) // fill bytes before a marker
            if (!in.read(reinterpret_cast<char*>(&m[1]), 1)) return std::nullopt;
        if (m[1] == 0xD9 || m[1] == 0xDA) return std::nullopt;        // end of image, or scan data first
        if (m[1] == 0x01 || (m[1] >= 0xD0 && m[1] <= 0xD7)) continue; // markers without a length
        if (!in.read(reinterpret_cast<char*>(m + 2), 2)) return std::nullopt;
        uint32_t length = bigEndian(m + 2, 2);
        if (length < 2) return std::nullopt;
        if (isStartOfFrame(m[1])) {
            // Precision (1), height (2), width (2).
            unsigned char f[5];
            if (!in.read(reinterpret_cast<char*>(f), 5)) return std::nullopt;
            uint32_t hgt = bigEndian(f + 1, 2), w = bigEndian(f + 3, 2);
            if (w == 0 || hgt == 0) return std::nullopt;
            return Size(float(w), float(hgt));
        }
        in.seekg(length - 2, std::ios::cur);
    }
}

} // namespace

std::optional<Size> readImageSize(const std::string& name) {
    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    unsigned char magic[8];
    if (!in.read(reinterpret_cast<char*>(magic), sizeof magic)) return std::nullopt;
    static const unsigned char PNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::equal(magic, magic + 8, PNG)) return pngSize(in);
    if (magic[0] == 0xFF && magic[1] == 0xD8) return jpegSize(in);
    return std::nullopt;
}

} // namespace engine
