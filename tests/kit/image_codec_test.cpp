/*
 * Tests the image codec and the Image values built on it. info() and sniff() report format and
 * size, and decode() turns PNG or JPEG bytes into a Bitmap: width, height and 4 RGBA bytes per
 * pixel, row by row. encodeJpeg() takes a quality, and encodePng() has two compression settings
 * that must both be lossless. Malformed input and bitmaps whose pixel bytes do not match their
 * size give empty results. Named images fall back to placeholders, and fromData divides the pixel
 * size by a scale.
 */
#include "platform/kit/image_codec.h"

#include <gtest/gtest.h>

#include "platform/ui/image.h"

namespace platform {
namespace {

// Red rises with x and green with y, while blue stays 128 and alpha stays 255. Integer division
// stops short of 255: with w = 64 and x = 63, 63 * 255 / 64 = 251.
Bitmap gradient(int w, int h) {
    Bitmap b;
    b.width = w;
    b.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (std::uint8_t v : {static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h),
                                   std::uint8_t{128}, std::uint8_t{255}})
                b.rgba.push_back(v);
    return b;
}

// A 2x1 PNG: one red and one half-transparent blue pixel.
const Bytes kTinyPng = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xF4, 0x22, 0x7F, 0x8A, 0x00, 0x00, 0x00, 0x0E, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x42, 0x0D, 0x00, 0x0F, 0x7A, 0x03, 0x7E, 0x77, 0xE9, 0x7F, 0x97, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

TEST(ImageCodecTest, DecodesPng) {
    auto info = codec::info(kTinyPng);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->format, ImageFormat::Png);
    EXPECT_EQ(info->width, 2);
    EXPECT_EQ(info->height, 1);
    auto bitmap = codec::decode(kTinyPng);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
}

TEST(ImageCodecTest, EncodesJpegAtAQualityAndDecodesItBack) {
    Bitmap source = gradient(64, 48);
    // Quality 1.0 is the best setting and 0.1 is the lowest used here. The lower quality must give
    // fewer bytes.
    auto best = codec::encodeJpeg(source, 1.0);
    auto small = codec::encodeJpeg(source, 0.1);
    ASSERT_TRUE(best && small);
    EXPECT_LT(small->size(), best->size());
    EXPECT_EQ(codec::sniff(*best), ImageFormat::Jpeg);
    auto back = codec::decode(*best);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 64);
    EXPECT_EQ(back->height, 48);
    // JPEG is lossy, so each channel of the decoded image, alpha included, may differ from the
    // source by at most 15.
    int worst = 0;
    for (std::size_t i = 0; i < back->rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(back->rgba[i]) - int(source.rgba[i])));
    EXPECT_LT(worst, 16);
}

TEST(ImageCodecTest, PngKeepsEveryPixelAtEitherCompression) {
    Bitmap source = gradient(64, 48);
    // Starting at byte 3, the first alpha byte, the loop steps 28 bytes, which is seven pixels,
    // and sets that pixel's alpha to its byte index mod 256. For example, i = 31 gets alpha 31.
    // This makes the lossless check cover alpha values other than 255.
    for (std::size_t i = 3; i < source.rgba.size(); i += 4 * 7) source.rgba[i] = static_cast<std::uint8_t>(i % 256);
    auto small = codec::encodePng(source, codec::PngCompression::Small);
    auto fast = codec::encodePng(source, codec::PngCompression::Fast);
    ASSERT_TRUE(small && fast);
    for (const Bytes* png : {&*small, &*fast}) {
        EXPECT_EQ(codec::sniff(*png), ImageFormat::Png);
        auto back = codec::decode(*png);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, 64);
        EXPECT_EQ(back->height, 48);
        // Both compression settings must give back every byte unchanged.
        EXPECT_EQ(back->rgba, source.rgba);
    }
}

TEST(ImageCodecTest, MalformedDataGivesNothing) {
    struct Case {
        const char* what;
        Bytes data;
    };
    // Keeps only the first 40 bytes of the small PNG.
    Bytes truncated(kTinyPng.begin(), kTinyPng.begin() + 40);
    // Begins like a JPEG but has nothing decodable after that start.
    Bytes fakeJpeg = {0xFF, 0xD8, 0xFF, 0x00, 0x01, 0x02};
    for (const Case& c : {Case{"empty", {}}, Case{"text", {'h', 'i'}}, Case{"truncated png", truncated},
                          Case{"jpeg signature only", fakeJpeg}}) {
        EXPECT_FALSE(codec::decode(c.data)) << c.what;
        // Image::fromData may return an image or nothing, but it must not return one with pixels.
        EXPECT_FALSE(Image::fromData(c.data) && Image::fromData(c.data)->pixels()) << c.what;
    }
    // Width and height are set with no pixel bytes, so both encoders refuse it, as they refuse an
    // empty bitmap.
    Bitmap wrong;
    wrong.width = 10;
    wrong.height = 10;
    EXPECT_FALSE(codec::encodeJpeg(wrong, 0.5));
    EXPECT_FALSE(codec::encodePng(wrong));
    EXPECT_FALSE(codec::encodePng(Bitmap{}));
}

TEST(ImageTest, NamedPicturesAreResourcesOrPlaceholders) {
    // An unknown name gives a placeholder that keeps the name and has the fixed placeholder size.
    auto placeholder = Image::named("no-such-picture");
    EXPECT_TRUE(placeholder.isPlaceholder());
    EXPECT_EQ(placeholder.name(), "no-such-picture");
    EXPECT_EQ(placeholder.size(), Image::kPlaceholderSize);
    auto fromData = Image::fromData(kTinyPng, 2.0, "tiny");
    ASSERT_TRUE(fromData);
    // A scale of 2 halves the pixel size, so 2 by 1 pixels gives 1 by 0.5 points.
    EXPECT_EQ(fromData->size(), (Size{1, 0.5}));
    EXPECT_TRUE(fromData->pixels());
    // withRenderingMode and resizable return new images carrying the mode or the cap insets.
    auto original = fromData->withRenderingMode(ImageRenderingMode::AlwaysOriginal);
    EXPECT_EQ(original.renderingMode(), ImageRenderingMode::AlwaysOriginal);
    auto stretched = fromData->resizable({20, 20, 20, 20}, ImageResizingMode::Stretch);
    EXPECT_EQ(stretched.capInsets(), (EdgeInsets{20, 20, 20, 20}));
}

}  // namespace
}  // namespace platform
