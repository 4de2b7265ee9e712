// Image sizes read from file headers: PNG and JPEG agree with the decoded picture; anything else
// gives nothing.
#include "engine/render/ImageHeader.h"
#include "engine/render/TextureCache.h"

#include "RenderTestUtil.h"
#include "native/NativeTestUtil.h"

#include <fstream>

using namespace engine;
using testing_support::HeadlessTest;

// Compares two independent routes to the same number: the size parsed from the header and the
// pixel size of the texture after a full decode. Whole pixel counts of this magnitude are exact as
// floats, so plain equality is enough.
TEST_F(HeadlessTest, HeaderSizesMatchTheDecodedImages) {
    for (const char* path :
         {"tests/fixtures/render/quad8x4.png", "tests/fixtures/render/atlas.png", "res/images/main.png",
          "res/images/main_bg_1136.jpg", "res/images/main_fever_bg.jpg"}) {
        SCOPED_TRACE(path);
        auto size = readImageSize(path);
        TexturePtr decoded = Director::getInstance()->getTextureCache().addImage(path);
        ASSERT_TRUE(size);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*size, Size(float(decoded->getPixelsWide()), float(decoded->getPixelsHigh())));
    }
}

// Broken inputs are cut from real images, so the signature is right and only the later part is
// lacking.
TEST_F(HeadlessTest, UnreadableHeadersGiveNoSize) {
    native_test::TempDir dir;
    std::ifstream png("tests/fixtures/render/quad8x4.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(png)), {});
    std::ifstream jpg("res/images/main_bg.jpg", std::ios::binary);
    std::string jpeg((std::istreambuf_iterator<char>(jpg)), {});
    // A PNG stores its width in bytes 16 to 19 and its height in 20 to 23, so 20 bytes keep the
    // width and lose the height.
    const std::pair<const char*, std::string> cases[] = {
        {"cut.png", bytes.substr(0, 20)},    // ends inside the size
        {"cut.jpg", jpeg.substr(0, 30)},     // ends before the frame header
        {"text.png", "not an image at all"}, // neither signature
        {"empty.jpg", ""},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        // The temporary stream closes at the end of this statement, so the content is on file
        // before it is read back.
        std::ofstream(dir.file(name), std::ios::binary) << content;
        EXPECT_FALSE(readImageSize(dir.file(name)));
    }
    EXPECT_FALSE(readImageSize("tests/fixtures/render/no_such_file.png"));
}
