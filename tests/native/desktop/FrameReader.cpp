// The frame reader: frames come out the same however the bytes are split, a malformed length ends the
// stream, and no more than one frame and its header are ever held.
#include "native/desktop/FrameReader.h"

#include "native/PortServerInstance.h"

#include <gtest/gtest.h>

using native::desktop::FrameReader;

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<FrameReader::Frame> readAll(FrameReader& r, const Bytes& wire, size_t chunk, bool* ok = nullptr,
                                        std::string* error = nullptr) {
    std::vector<FrameReader::Frame> out;
    std::string e;
    bool good = true;
    for (size_t at = 0; at < wire.size() && good; at += chunk)
        good = r.feed(
            wire.data() + at, std::min(chunk, wire.size() - at),
            [&](FrameReader::Frame&& f) { out.push_back(std::move(f)); }, e);
    if (ok) *ok = good;
    if (error) *error = e;
    return out;
}

} // namespace

TEST(FrameReader, TheSameFramesHoweverTheBytesAreSplit) {
    Bytes wire;
    for (auto& f : {native::encodeFrame(4, 1, {1, 2, 3}), native::encodeFrame(7, 0xBEEF, {}),
                    native::encodeFrame(0, 65535, Bytes(300, 9))})
        wire.insert(wire.end(), f.begin(), f.end());
    for (size_t chunk : {size_t(1), size_t(2), size_t(5), size_t(7), size_t(64), wire.size()}) {
        SCOPED_TRACE(chunk);
        FrameReader r(native::PortServerInstance::MAX_FRAME);
        auto frames = readAll(r, wire, chunk);
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[0].kind, 4);
        EXPECT_EQ(frames[0].port, 1);
        EXPECT_EQ(frames[0].payload, (Bytes{1, 2, 3}));
        EXPECT_EQ(frames[1].kind, 7);
        EXPECT_EQ(frames[1].port, 0xBEEF);
        EXPECT_TRUE(frames[1].payload.empty());
        EXPECT_EQ(frames[2].port, 65535);
        EXPECT_EQ(frames[2].payload, Bytes(300, 9));
        EXPECT_EQ(r.buffered(), 0u);
    }
}

TEST(FrameReader, ALengthTooShortOrTooLongEndsTheStream) {
    for (const Bytes& wire : {Bytes{0, 0, 0, 2, 4, 0}, Bytes{0, 0, 0, 0}, Bytes{0, 0x10, 0, 1, 4}}) {
        FrameReader r(1u << 20);
        bool ok = true;
        std::string error;
        auto frames = readAll(r, wire, 1, &ok, &error);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(frames.empty());
        EXPECT_NE(error.find("malformed frame (length "), std::string::npos) << error;
        EXPECT_EQ(r.buffered(), 0u);
    }
    // The largest frame allowed is read.
    FrameReader r(10);
    EXPECT_EQ(readAll(r, native::encodeFrame(1, 2, Bytes(7, 1)), 3).size(), 1u);
}

TEST(FrameReader, HoldsNoMoreThanTheFrameBeingRead) {
    // Many large frames in one read: each is handed on before the next is taken in.
    const size_t big = 1 << 20;
    auto one = native::encodeFrame(4, 9, Bytes(big, 7));
    Bytes wire;
    for (int i = 0; i < 16; ++i)
        wire.insert(wire.end(), one.begin(), one.end());
    FrameReader r(native::PortServerInstance::MAX_FRAME);
    size_t most = 0, frames = 0;
    std::string error;
    EXPECT_TRUE(r.feed(
        wire.data(), wire.size(),
        [&](FrameReader::Frame&& f) {
            ++frames;
            most = std::max(most, f.payload.size());
        },
        error));
    EXPECT_EQ(frames, 16u);
    EXPECT_EQ(most, big);
    // A frame that announces 16 MiB holds only what has arrived of it.
    Bytes announce = {0, 0xFF, 0xFF, 0xFF, 4, 0, 1, 5, 5, 5};
    EXPECT_TRUE(r.feed(announce.data(), announce.size(), nullptr, error));
    EXPECT_EQ(r.buffered(), announce.size());
}
