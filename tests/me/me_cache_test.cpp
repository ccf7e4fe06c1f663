// Clearing the cache from the "me" page: the size in the confirmation, the
// caches folder and the image store emptied, and the answer "取消".
#include <cstdio>
#include <fstream>

#include "me_fixture.h"
#include "platform/kit/busy_indicator.h"
#include "platform/kit/image_codec.h"
#include "platform/kit/image_loader.h"

namespace pelvar::me_testing {
namespace {

// Creates any missing parent folders, then writes exactly `bytes` bytes of 'x', so every size in
// these tests is known to the byte. An existing file is overwritten.
void writeFile(const std::filesystem::path& path, std::size_t bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    const std::string chunk(bytes, 'x');
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
}

// A small picture in the image loader's disk store.
void storePicture(const std::string& key) {
    // An 8 by 8 bitmap with four bytes per pixel, all set to 200, is stored under `key`, so the
    // image store's disk size becomes nonzero.
    platform::Bitmap bitmap{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 200)};
    platform::ImageLoader::shared().store(platform::Image::fromBitmap(bitmap), key);
}

// Counts every file and folder below `folder` at any depth. The folder itself is not counted, so
// an emptied folder gives 0.
std::size_t itemsIn(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(folder); it != std::filesystem::recursive_directory_iterator(); ++it) ++n;
    return n;
}

// Starts each test with an empty caches folder and an empty image store, so measured sizes come
// only from what the test writes.
class MeCacheTest : public MeTabTest {
protected:
    void SetUp() override {
        MeTabTest::SetUp();
        // Whatever the start-up left in the caches (pictures of the feed) goes first.
        platform::ImageLoader::shared().cleanDisk();
        // Removes the folder's children but keeps the folder itself, which the tests then write
        // into and size.
        for (const auto& item : std::filesystem::directory_iterator(PersonalViewController::getCachePath())) {
            std::filesystem::remove_all(item.path());
        }
        settle();
    }
    // Row 1 of section 2 is the clear-cache row. The tap shows a confirmation, returned as the
    // frontmost alert, or null if none appeared.
    std::shared_ptr<platform::AlertView> askToClear() {
        tapRow(2, 1);
        return platform::AlertView::frontmost();
    }
};

TEST_F(MeCacheTest, AnEmptyCacheAsksAboutZeroMegabytes) {
    EXPECT_EQ(PersonalViewController::folderSizeAtPath(PersonalViewController::getCachePath()), 0.0f);
    auto alert = askToClear();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    // The message gives the size in megabytes with two decimals, so an empty cache reads "0.00M".
    EXPECT_EQ(alert->message(), "确定要清理0.00M缓存吗?");
    EXPECT_EQ(alert->tag(), kClearCacheAlertTag);
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
}

TEST_F(MeCacheTest, TheSizeCountsTheFolderAndTheImageStoreOnce) {
    const auto caches = PersonalViewController::getCachePath();
    writeFile(caches / "web" / "page.bin", 1024 * 1024);
    writeFile(caches / "other.bin", 512 * 1024);
    storePicture("http://example.invalid/a.png");
    const std::uint64_t images = platform::ImageLoader::shared().diskSize();
    ASSERT_GT(images, 0u);
    // 1024*1024 plus 512*1024 bytes is 1.5 in units of 1024*1024 bytes. The image store's bytes
    // are converted the same way and added a single time, so counting the store twice would break
    // the upper bound below.
    const float expected = 1.5f + static_cast<float>(images) / 1024 / 1024;
    const float size = PersonalViewController::folderSizeAtPath(caches);
    // Folder entries add a few kilobytes at most.
    EXPECT_GE(size, expected);
    // The 0.05 margin, about 52 KB, leaves room for folder entries and nothing larger.
    EXPECT_LT(size, expected + 0.05f);

    char text[64];
    // Builds the expected text with the same %.2f rounding from the size just measured, so both
    // sides round alike.
    std::snprintf(text, sizeof text, "确定要清理%.2fM缓存吗?", static_cast<double>(size));
    auto alert = askToClear();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), text);
}

TEST_F(MeCacheTest, SizesOfMissingThingsAreZero) {
    const auto missing = PersonalViewController::getCachePath() / "nothing-here";
    // A missing path yields 0 both as a file and as a folder, not an error.
    EXPECT_EQ(PersonalViewController::fileSizeAtPath(missing), 0.0f);
    EXPECT_EQ(PersonalViewController::folderSizeAtPath(missing), 0.0f);
    writeFile(PersonalViewController::getCachePath() / "two.bin", 2 * 1024 * 1024);
    // 2 * 1024 * 1024 bytes reads as exactly 2.0, which confirms the unit is 1024*1024 bytes.
    EXPECT_EQ(PersonalViewController::fileSizeAtPath(PersonalViewController::getCachePath() / "two.bin"), 2.0f);
}

TEST_F(MeCacheTest, ConfirmingEmptiesTheCachesAndSaysSo) {
    const auto caches = PersonalViewController::getCachePath();
    writeFile(caches / "a" / "b" / "deep.bin", 1000);
    writeFile(caches / "top.bin", 1000);
    storePicture("http://example.invalid/b.png");
    auto alert = askToClear();
    ASSERT_TRUE(alert);
    // Confirming removes both the nested and the top-level files and empties the image store.
    // settle() waits for that work before the checks.
    ASSERT_TRUE(alert->tapButton("确定"));
    settle();
    EXPECT_EQ(itemsIn(caches), 0u);
    EXPECT_EQ(platform::ImageLoader::shared().diskSize(), 0u);
    // The success text appears in the indicator's error style, so isError() is how the test sees
    // that the message was shown.
    EXPECT_TRUE(platform::BusyIndicator::shared().isError());
    EXPECT_EQ(platform::BusyIndicator::shared().text(), "缓存清除成功");
}

TEST_F(MeCacheTest, CancellingKeepsEverything) {
    const auto caches = PersonalViewController::getCachePath();
    writeFile(caches / "keep.bin", 1000);
    auto alert = askToClear();
    ASSERT_TRUE(alert);
    ASSERT_TRUE(alert->tapButton("取消"));
    settle();
    EXPECT_TRUE(std::filesystem::exists(caches / "keep.bin"));
    // Cancelling shows no indicator message at all.
    EXPECT_FALSE(platform::BusyIndicator::shared().isError());
}

TEST_F(MeCacheTest, ClearingAMissingFolderOnlyEmptiesTheImageStore) {
    storePicture("http://example.invalid/c.png");
    // Called directly with a folder that does not exist, clearCache still empties the image store
    // but shows no success message.
    PersonalViewController::clearCache(PersonalViewController::getCachePath() / "gone");
    settle();
    EXPECT_EQ(platform::ImageLoader::shared().diskSize(), 0u);
    EXPECT_FALSE(platform::BusyIndicator::shared().isError());
}

}  // namespace
}  // namespace pelvar::me_testing
