// The photo album, the pasteboard and drawing an image view into a bitmap.
#include <gtest/gtest.h>

#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/kit/pasteboard.h"
#include "platform/kit/photo_album.h"
#include "platform/kit/view_snapshot.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/image_view.h"

namespace {

using platform::PhotoAlbum;
using platform::PhotoAlbumError;

platform::Bitmap solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    platform::Bitmap bitmap{width, height, {}};
    for (int i = 0; i < width * height; ++i) bitmap.rgba.insert(bitmap.rgba.end(), {r, g, b, a});
    return bitmap;
}

// The platform alone, below the application: a data directory of the test's
// own rather than the test support's device, which brings the application.
class PhotoAlbumTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::resetMainVirtual();
        platform::InstanceRegistry::resetAll();
        platform::Sandbox::setDataDirectory(dir.path());
    }
    void TearDown() override { platform::InstanceRegistry::resetAll(); }

    // The write's outcome, once the main loop delivered it.
    std::optional<std::optional<PhotoAlbumError>> save(const platform::Image& image) {
        std::optional<std::optional<PhotoAlbumError>> outcome;
        PhotoAlbum::shared().writeImage(image, [&](std::optional<PhotoAlbumError> error) { outcome = error; });
        EXPECT_FALSE(outcome) << "the completion runs on the main loop, not at once";
        platform::RunLoop::main().runUntilIdle();
        return outcome;
    }

    platform::TemporaryDirectory dir{"pelvar-album"};
};

}  // namespace

TEST_F(PhotoAlbumTest, SavedPicturesAreNumberedFilesOfTheAlbumFolder) {
    auto& album = PhotoAlbum::shared();
    EXPECT_TRUE(album.savedPictures().empty());
    for (int i = 0; i < 2; ++i) {
        auto outcome = save(platform::Image::fromBitmap(solid(8, 4, 200, 10, 10)));
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(*outcome);
    }
    const auto pictures = album.savedPictures();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].filename(), "IMG_0001.JPG");
    EXPECT_EQ(pictures[1].filename(), "IMG_0002.JPG");
    EXPECT_EQ(pictures[0].parent_path(), dir.path() / "Media" / "DCIM");
    auto read = platform::Image::fromFile(pictures[1].string());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pixels()->width, 8);
    EXPECT_EQ(read->pixels()->height, 4);
    EXPECT_NEAR(read->pixels()->rgba[0], 200, 8);
}

TEST_F(PhotoAlbumTest, RefusedAccessFullStorageOrEmptyPictureFail) {
    using Kind = PhotoAlbumError::Kind;
    auto& album = PhotoAlbum::shared();
    struct Case {
        std::function<void()> arrange;
        platform::Image image;
        Kind kind;
    };
    const platform::Image picture = platform::Image::fromBitmap(solid(2, 2, 0, 0, 0));
    const Case cases[] = {
        {[&] { album.setAccessGranted(false); }, picture, Kind::AccessDenied},
        {[&] { album.failNextWrite(); }, picture, Kind::WriteFailed},
        {[] {}, platform::Image::placeholder("nothing"), Kind::NoPicture},
    };
    for (const auto& c : cases) {
        album.reset();
        c.arrange();
        auto outcome = save(c.image);
        ASSERT_TRUE(outcome && *outcome);
        EXPECT_EQ((*outcome)->kind, c.kind);
        EXPECT_FALSE((*outcome)->description.empty());
    }
    EXPECT_TRUE(album.savedPictures().empty());
    // A failed write fails once.
    album.reset();
    album.failNextWrite();
    save(picture);
    auto next = save(picture);
    ASSERT_TRUE(next);
    EXPECT_FALSE(*next);
    EXPECT_EQ(album.savedPictures().size(), 1u);
}

TEST_F(PhotoAlbumTest, ThePasteboardKeepsTheLastCopiedTextUntilReset) {
    auto& board = platform::Pasteboard::general();
    EXPECT_FALSE(board.string());
    board.setString("V10001");
    board.setString("V10002");
    EXPECT_EQ(board.string(), "V10002");
    platform::InstanceRegistry::resetAll();
    EXPECT_FALSE(platform::Pasteboard::general().string());
}

TEST(ViewSnapshot, TheLayerIsDrawnOverTheBoundsAtTheScale) {
    platform::ImageView view(platform::Rect(5, 5, 10, 6));
    view.setBackgroundColor(platform::Color::whiteColor());
    // Without pixels: the background alone.
    auto empty = platform::renderLayer(view);
    EXPECT_EQ(empty.width, 10);
    EXPECT_EQ(empty.height, 6);
    EXPECT_EQ(empty.rgba[0], 255);
    // A 2 x 1 picture, left red and right half-transparent blue, stretched.
    platform::Bitmap picture{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
    view.setImage(platform::Image::fromBitmap(picture));
    auto drawn = platform::renderLayer(view, 2.0);
    ASSERT_EQ(drawn.width, 20);
    ASSERT_EQ(drawn.height, 12);
    const auto at = [&](int x, int y) { return &drawn.rgba[static_cast<std::size_t>((y * drawn.width + x) * 4)]; };
    EXPECT_EQ(at(0, 0)[0], 255);
    EXPECT_EQ(at(0, 0)[2], 0);
    EXPECT_EQ(at(19, 11)[2], 255);
    EXPECT_NEAR(at(19, 11)[0], 127, 1);  // blue at half over white
    EXPECT_EQ(platform::renderedImage(view).pixels()->width, 10);
}
