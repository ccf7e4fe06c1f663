// The photo album, the pasteboard and drawing an image view into a bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/sandbox.h"
#include "platform/kit/image_picker_controller.h"
#include "platform/kit/pasteboard.h"
#include "platform/kit/photo_album.h"
#include "platform/kit/view_snapshot.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/finger.h"
#include "platform/ui/image_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_query.h"
#include "platform/ui/window.h"

namespace {

using platform::PhotoAlbum;
using platform::PhotoAlbumError;

// Appends the same four RGBA bytes once per pixel; alpha defaults to opaque. solid(8, 4, 200, 10,
// 10) makes 32 pixels, 128 bytes.
platform::Bitmap solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    platform::Bitmap bitmap{width, height, {}};
    // GCC 12 at -O3 takes the first insert into the empty vector as writing
    // past a region of size 0 (-Wstringop-overflow): the insert allocates first.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
    for (int i = 0; i < width * height; ++i) bitmap.rgba.insert(bitmap.rgba.end(), {r, g, b, a});
#pragma GCC diagnostic pop
    return bitmap;
}

// The platform alone, below the application: a data directory of the test's
// own rather than the test support's device, which brings the application.
class PhotoAlbumTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Virtual time for the main loop and fresh shared instances such as the pasteboard, then
        // this test's own data directory.
        platform::RunLoop::resetMainVirtual();
        platform::InstanceRegistry::resetAll();
        platform::Sandbox::setDataDirectory(dir.path());
    }
    // Resets the shared instances again so nothing from this test outlives it.
    void TearDown() override { platform::InstanceRegistry::resetAll(); }

    // The write's outcome, once the main loop delivered it.
    std::optional<std::optional<PhotoAlbumError>> save(const platform::Image& image) {
        // An empty outer optional means the completion never ran; an empty inner one means
        // success, and a set one carries the PhotoAlbumError.
        std::optional<std::optional<PhotoAlbumError>> outcome;
        PhotoAlbum::shared().writeImage(image, [&](std::optional<PhotoAlbumError> error) { outcome = error; });
        EXPECT_FALSE(outcome) << "the completion runs on the main loop, not at once";
        // Draining the main loop is what delivers the completion.
        platform::RunLoop::main().runUntilIdle();
        return outcome;
    }

    platform::TemporaryDirectory dir{"pelvar-album"};
};

}  // namespace

TEST_F(PhotoAlbumTest, SavedPicturesAreNumberedFilesOfTheAlbumFolder) {
    auto& album = PhotoAlbum::shared();
    EXPECT_TRUE(album.savedPictures().empty());
    // Two saves, each of which must complete without an error.
    for (int i = 0; i < 2; ++i) {
        auto outcome = save(platform::Image::fromBitmap(solid(8, 4, 200, 10, 10)));
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(*outcome);
    }
    const auto pictures = album.savedPictures();
    ASSERT_EQ(pictures.size(), 2u);
    // Names count up from 0001 in four digits with an upper-case .JPG extension, and savedPictures
    // lists them in that order.
    EXPECT_EQ(pictures[0].filename(), "IMG_0001.JPG");
    EXPECT_EQ(pictures[1].filename(), "IMG_0002.JPG");
    // The album folder is Media/DCIM under the sandbox data directory.
    EXPECT_EQ(pictures[0].parent_path(), dir.path() / "Media" / "DCIM");
    auto read = platform::Image::fromFile(pictures[1].string());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pixels()->width, 8);
    EXPECT_EQ(read->pixels()->height, 4);
    // JPEG is lossy, so the first pixel's red may be up to 8 off 200.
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
    // One failure per case: access refused, the next write failing, or a placeholder image with no
    // pixels, reported as NoPicture.
    const Case cases[] = {
        {[&] { album.setAccessGranted(false); }, picture, Kind::AccessDenied},
        {[&] { album.failNextWrite(); }, picture, Kind::WriteFailed},
        {[] {}, platform::Image::placeholder("nothing"), Kind::NoPicture},
    };
    for (const auto& c : cases) {
        // Each case starts from reset(), so an earlier arrangement does not carry over into the
        // next.
        album.reset();
        c.arrange();
        auto outcome = save(c.image);
        // The completion ran and carried an error.
        ASSERT_TRUE(outcome && *outcome);
        EXPECT_EQ((*outcome)->kind, c.kind);
        EXPECT_FALSE((*outcome)->description.empty());
    }
    // None of the failing cases left a file behind.
    EXPECT_TRUE(album.savedPictures().empty());
    // A failed write fails once.
    album.reset();
    album.failNextWrite();
    save(picture);
    // failNextWrite affects one write only: the save after the failed one succeeds and leaves
    // exactly one picture.
    auto next = save(picture);
    ASSERT_TRUE(next);
    EXPECT_FALSE(*next);
    EXPECT_EQ(album.savedPictures().size(), 1u);
}

TEST_F(PhotoAlbumTest, ThePasteboardKeepsTheLastCopiedTextUntilReset) {
    auto& board = platform::Pasteboard::general();
    EXPECT_FALSE(board.string());
    board.setString("V10001");
    // Setting twice keeps only the later text.
    board.setString("V10002");
    EXPECT_EQ(board.string(), "V10002");
    // Resetting the registry empties the general pasteboard.
    platform::InstanceRegistry::resetAll();
    EXPECT_FALSE(platform::Pasteboard::general().string());
}

TEST(ViewSnapshot, TheLayerIsDrawnOverTheBoundsAtTheScale) {
    // A 10 x 6 frame at (5, 5); the snapshot covers the bounds, so the origin plays no part in its
    // size.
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
    // At scale 2 the snapshot doubles to 20 x 12 pixels.
    auto drawn = platform::renderLayer(view, 2.0);
    ASSERT_EQ(drawn.width, 20);
    ASSERT_EQ(drawn.height, 12);
    // Points at the four RGBA bytes of pixel (x, y), stored row by row.
    const auto at = [&](int x, int y) { return &drawn.rgba[static_cast<std::size_t>((y * drawn.width + x) * 4)]; };
    // The two source pixels are stretched across the width: the top-left takes the red one and the
    // bottom-right the blue one. Blue at alpha 128 over white leaves red near 255 * (1 - 128/255)
    // = 127.
    EXPECT_EQ(at(0, 0)[0], 255);
    EXPECT_EQ(at(0, 0)[2], 0);
    EXPECT_EQ(at(19, 11)[2], 255);
    EXPECT_NEAR(at(19, 11)[0], 127, 1);  // blue at half over white
    // renderedImage of the same view is 10 pixels wide: the bounds at scale 1.
    EXPECT_EQ(platform::renderedImage(view).pixels()->width, 10);
}

namespace {

// A new device's album holds pictures of its own: real JPEG and PNG files of
// several sizes, lying, standing and square, that decode to what they say.
TEST_F(PhotoAlbumTest, ANewAlbumHoldsPicturesOfItsOwn) {
    auto& album = PhotoAlbum::shared();
    // stockNewAlbum fills an album folder that does not yet exist and reports success.
    ASSERT_TRUE(album.stockNewAlbum());
    const auto pictures = album.savedPictures();
    ASSERT_GE(pictures.size(), 3u);
    std::set<platform::ImageFormat> formats;
    std::set<std::pair<int, int>> sizes;
    bool lying = false, standing = false;
    for (const auto& path : pictures) {
        const auto bytes = platform::readWholeFile(path);
        ASSERT_TRUE(bytes) << path;
        const auto info = platform::codec::info(*bytes);
        ASSERT_TRUE(info) << path;
        // The extension names the format: a .PNG file must decode as PNG, any other file as
        // something else.
        EXPECT_EQ(path.extension() == ".PNG", info->format == platform::ImageFormat::Png) << path;
        const auto pixels = platform::codec::decode(*bytes);
        ASSERT_TRUE(pixels) << path;
        EXPECT_EQ(pixels->width, info->width);
        formats.insert(info->format);
        sizes.insert({info->width, info->height});
        // Lying means wider than tall, standing taller than wide; a square counts as neither.
        lying = lying || info->width > info->height;
        standing = standing || info->height > info->width;
        // A drawn picture, not one colour.
        std::set<std::uint32_t> colours;
        // Samples every 97th pixel (a stride of 4 * 97 bytes) and packs its RGB into one 24-bit
        // number; four or more distinct values means the picture is not one flat colour.
        for (std::size_t i = 0; i + 3 < pixels->rgba.size(); i += 4 * 97)
            colours.insert(pixels->rgba[i] << 16 | pixels->rgba[i + 1] << 8 | pixels->rgba[i + 2]);
        EXPECT_GE(colours.size(), 4u) << path;
    }
    // Exactly two formats, no two pictures of the same size, and both orientations present.
    EXPECT_EQ(formats.size(), 2u);
    EXPECT_EQ(sizes.size(), pictures.size());
    EXPECT_TRUE(lying && standing);

    // A picture saved afterwards comes after them.
    ASSERT_TRUE(save(platform::Image::fromBitmap(solid(8, 8, 1, 2, 3))));
    const auto after = album.savedPictures();
    ASSERT_EQ(after.size(), pictures.size() + 1);
    // The later save is still an IMG_ .JPG file, and its name sorts after the last stocked one.
    EXPECT_EQ(after.back().filename().string().substr(0, 4), "IMG_");
    EXPECT_EQ(after.back().extension(), ".JPG");
    EXPECT_GT(after.back().filename(), pictures.back().filename());
}

// Put off to the album's first use, stocking makes the same pictures then:
// before a listing, and before a picture saved (which comes after them).
TEST_F(PhotoAlbumTest, AnAlbumStockedAtFirstUseHasItsPicturesThen) {
    auto& album = PhotoAlbum::shared();
    // Stocks once to record the names a stocking produces, for comparison in both rounds.
    ASSERT_TRUE(album.stockNewAlbum());
    std::vector<std::string> stocked;
    for (const auto& path : album.savedPictures()) stocked.push_back(path.filename().string());
    ASSERT_FALSE(stocked.empty());

    for (const bool listedFirst : {true, false}) {
        SCOPED_TRACE(listedFirst ? "listed first" : "written first");
        // Each round deletes the whole album folder and asks for stocking at first use; the folder
        // must not reappear yet.
        std::filesystem::remove_all(PhotoAlbum::directory());
        album.stockWhenFirstUsed();
        EXPECT_FALSE(std::filesystem::exists(PhotoAlbum::directory()));
        // In the written-first round the save is the first use: the stocked pictures appear, and
        // the save adds one name after them.
        if (!listedFirst) {
            ASSERT_TRUE(save(platform::Image::fromBitmap(solid(8, 8, 1, 2, 3))));
        }
        std::vector<std::string> names;
        for (const auto& path : album.savedPictures()) names.push_back(path.filename().string());
        ASSERT_EQ(names.size(), stocked.size() + (listedFirst ? 0 : 1));
        // The stocked names lead the listing, in the same order.
        EXPECT_TRUE(std::equal(stocked.begin(), stocked.end(), names.begin()));
    }
    // Once: an album its user emptied afterwards stays empty.
    for (const auto& path : album.savedPictures()) std::filesystem::remove(path);
    // After the deferred stocking has run, emptying the folder by hand leaves it empty: listing
    // does not stock a second time.
    EXPECT_TRUE(album.savedPictures().empty());
}

TEST_F(PhotoAlbumTest, AnAlbumThatExistsIsNotStockedAgain) {
    auto& album = PhotoAlbum::shared();
    ASSERT_TRUE(album.stockNewAlbum());
    const auto stocked = album.savedPictures();
    // With one picture removed, stocking again succeeds but does not refill: one fewer remains.
    std::filesystem::remove(stocked.front());
    EXPECT_TRUE(album.stockNewAlbum());
    EXPECT_EQ(album.savedPictures().size(), stocked.size() - 1);

    // An album emptied by its user stays empty.
    for (const auto& path : album.savedPictures()) std::filesystem::remove(path);
    // Even an album emptied entirely is not stocked again, because its folder still exists.
    EXPECT_TRUE(album.stockNewAlbum());
    EXPECT_TRUE(album.savedPictures().empty());
}

TEST_F(PhotoAlbumTest, TheLibraryPickerShowsTheAlbumsPictures) {
    ASSERT_TRUE(PhotoAlbum::shared().stockNewAlbum());
    const auto pictures = PhotoAlbum::shared().savedPictures();
    // The picker is presented from a root controller of a key, visible window.
    auto window = std::make_shared<platform::Window>(platform::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto root = std::make_shared<platform::ViewController>();
    window->setRootViewController(root);
    auto picker = std::make_shared<platform::ImagePickerController>();
    root->presentViewController(picker, false);

    std::vector<std::shared_ptr<platform::ImageView>> thumbnails;
    // Walks the picker's view tree in order, keeping visible image views that hold decoded pixels;
    // that order is what pairs them with the album's list.
    picker->view()->walk([&](platform::View& view) {
        auto* image = dynamic_cast<platform::ImageView*>(&view);
        if (image && image->isVisible() && image->image() && image->image()->pixels())
            thumbnails.push_back(std::static_pointer_cast<platform::ImageView>(image->shared_from_this()));
    });
    ASSERT_EQ(thumbnails.size(), pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Each thumbnail view is named after its file, and its image after the file's stem.
        EXPECT_EQ(thumbnails[i]->name(), pictures[i].filename().string());
        EXPECT_EQ(thumbnails[i]->image()->name(), pictures[i].stem().string());
        // Four a row, square, below the picker's bar.
        const platform::Rect frame = thumbnails[i]->frameInWindow();
        EXPECT_DOUBLE_EQ(frame.width(), frame.height());
        EXPECT_GE(frame.minY(), 64);
        // i / 4 * 4 rounds down to the first index of the row, for i = 6 giving 4, so each
        // thumbnail shares its row's top edge.
        EXPECT_DOUBLE_EQ(frame.minY(), thumbnails[i / 4 * 4]->frameInWindow().minY());
    }
    EXPECT_TRUE(platform::findVisible(*window, platform::ImagePickerController::kTitle));

    // Its cancel button closes it.
    auto cancel = platform::findVisible(*window, platform::ImagePickerController::kCancelTitle);
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(platform::Finger::tap(*cancel));
    // After the cancel tap, a second of virtual time lets the picker leave, and the root then
    // presents nothing.
    platform::RunLoop::main().advance(1);
    EXPECT_FALSE(root->presentedViewController());
}

}  // namespace
