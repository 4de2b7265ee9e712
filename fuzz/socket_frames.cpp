// Fuzz target for the socket service's frame reader: the same frames come out however the bytes are
// split, the reader never holds more than one frame and its header, and a malformed length ends the
// stream. The first byte chooses the split; a small frame limit lets the fuzzer reach it.
#include "fuzz/FuzzTarget.h"
#include "native/desktop/FrameReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMaxFrame = 4096;

struct Outcome {
    std::vector<native::desktop::FrameReader::Frame> frames;
    bool ok = true;
};

Outcome readInChunks(const uint8_t* data, size_t size, size_t chunk) {
    native::desktop::FrameReader reader(kMaxFrame);
    Outcome out;
    std::string error;
    for (size_t at = 0; at < size && out.ok; at += chunk) {
        size_t n = std::min(chunk, size - at);
        out.ok = reader.feed(
            data + at, n, [&](auto&& f) { out.frames.push_back(std::move(f)); }, error);
        if (reader.buffered() > 4 + kMaxFrame) {
            std::fprintf(stderr, "frame reader: holds %zu bytes\n", reader.buffered());
            std::abort();
        }
        if (!out.ok && error.empty()) {
            std::fprintf(stderr, "frame reader: failed without a reason\n");
            std::abort();
        }
    }
    return out;
}

bool same(const Outcome& a, const Outcome& b) {
    if (a.ok != b.ok || a.frames.size() != b.frames.size()) return false;
    for (size_t i = 0; i < a.frames.size(); ++i)
        if (a.frames[i].kind != b.frames[i].kind || a.frames[i].port != b.frames[i].port ||
            a.frames[i].payload != b.frames[i].payload)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t chunk = size_t(data[0] % 16) + 1;
    Outcome whole = readInChunks(data + 1, size - 1, size);
    Outcome split = readInChunks(data + 1, size - 1, chunk);
    if (!same(whole, split)) {
        std::fprintf(stderr, "frame reader: splitting the bytes by %zu changed the frames\n", chunk);
        std::abort();
    }
    for (auto& f : whole.frames)
        if (f.kind < 0 || f.kind > 255 || f.port < 0 || f.port > 65535 || f.payload.size() + 3 > kMaxFrame) {
            std::fprintf(stderr, "frame reader: a frame out of range\n");
            std::abort();
        }
    return 0;
}
