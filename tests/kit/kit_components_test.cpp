/*
 * Exercises the kit's components through the UI test fixture on a virtual clock: brief texts, the
 * popup presenter, the image loader with its memory and disk caches and its fetch hook, and the
 * photo browser. Each test arranges state through a component's shared instance. It then moves
 * time with advance() or drains the main run loop with runUntilIdle(), and checks views, caches
 * and files. KitTest points the sandbox data directory at its own temporary folder before any
 * component is used. Pictures come from jpeg(), which encodes a flat bitmap of a chosen size, so
 * tests can check decoded sizes.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/base/md5.h"
#include "platform/base/temporary_directory.h"

#include <atomic>
#include <fstream>
#include "platform/foundation/file_io.h"
#include "platform/foundation/sandbox.h"
#include "platform/kit/brief_text.h"
#include "platform/kit/image_codec.h"
#include "platform/kit/image_loader.h"
#include "platform/kit/photo_browser.h"
#include "platform/kit/popup_presenter.h"
#include "platform/ui/animation.h"
#include "platform/ui/button.h"
#include "platform/ui/finger.h"
#include "platform/ui/image_view.h"
#include "tests/ui/ui_test_fixture.h"

namespace platform {
namespace {

// Builds a w by h bitmap whose every RGBA byte is 200 and encodes it at quality 0.8; the optional
// result is dereferenced directly, so callers rely on the encode succeeding.
Bytes jpeg(int w, int h) {
    Bitmap b;
    b.width = w;
    b.height = h;
    // The product is taken in int before the cast: jpeg(8, 6) fills 8 * 6 * 4 = 192 bytes, alpha
    // included.
    b.rgba.assign(static_cast<std::size_t>(w * h * 4), 200);
    return *codec::encodeJpeg(b, 0.8);
}

// The platform alone, below the application: a data directory of the test's
// own rather than the test support's device, which brings the application.
class KitTest : public testing::UiTest {
protected:
    void SetUp() override {
        // The base fixture's setup runs first; only then is the data directory redirected, before
        // any component of the test touches it.
        UiTest::SetUp();
        Sandbox::setDataDirectory(dir.path());
    }
    // A member of the fixture, so the folder lives exactly as long as one test.
    TemporaryDirectory dir{"pelvar-kit"};
};

TEST_F(KitTest, BriefTextsShowCentredForTheirTimeAndStayInTheHistory) {
    // Shown without an anchor view, the text goes onto the test window, centred on its bounds.
    auto box = BriefText::show("手机号码不能为空");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->superview(), window);
    EXPECT_EQ(box->center(), window->bounds().center());
    EXPECT_EQ(BriefText::visibleTexts(), std::vector<std::string>{"手机号码不能为空"});
    auto screenView = std::make_shared<View>(Rect{0, 64, 320, 504});
    window->addSubview(screenView);
    // A second text, anchored to a view that starts 64 points down and held for 2 seconds.
    BriefText::show("图片上传成功", screenView, 2.0);
    advance(0.5);
    // Half a second in, the visible list holds only the newer text.
    EXPECT_EQ(BriefText::visibleTexts(), std::vector<std::string>{"图片上传成功"});
    // 0.5 + 1.5 reaches the 2-second duration, and the fade is waited out on top, so no text is
    // visible and the first box has left the window.
    advance(1.5 + BriefText::kFadeDuration);
    EXPECT_TRUE(BriefText::visibleTexts().empty());
    EXPECT_EQ(box->superview(), nullptr);
    // The history keeps both showings in order after they vanished; the anchor is a weak
    // reference, hence lock().
    auto history = BriefText::history();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].anchorType, "Window");
    EXPECT_EQ(history[1].duration, 2.0);
    EXPECT_EQ(history[1].anchor.lock(), screenView);
}

TEST_F(KitTest, PopupBouncesInOverADimAndClosesByTapOrTime) {
    auto packet = std::make_shared<View>(Rect{0, 0, 126.5, 115.5});
    int closed = 0;
    PopupOptions options;
    options.dismissAfter = 5;
    // A dismissAfter of 5 arms a timer; the closure counts each closing.
    PopupPresenter::shared().present(packet, options, [&] { ++closed; });
    EXPECT_TRUE(PopupPresenter::shared().isShowing());
    EXPECT_EQ(packet->center(), window->bounds().center());
    bool spring = false;
    // At least one animation running on the card uses a spring, which is the bounce-in.
    for (auto& r : Animator::shared().runningFor(*packet)) spring = spring || r.options.spring;
    EXPECT_TRUE(spring);
    // dismissesAt is an absolute time, so subtracting now() gives back the 5-second delay.
    EXPECT_NEAR(*PopupPresenter::shared().dismissesAt() - now(), 5, 1e-6);
    // 4.9 seconds leave the popup up; another 0.2 passes the 5-second mark, and it closes with
    // exactly one call to the closure.
    advance(4.9);
    EXPECT_TRUE(PopupPresenter::shared().isShowing());
    advance(0.2);
    EXPECT_FALSE(PopupPresenter::shared().isShowing());
    EXPECT_EQ(closed, 1);

    // Default options this time; the closure bumps the same counter, so a close here should bring
    // it to 2.
    PopupPresenter::shared().present(packet, {}, [&] { ++closed; });
    advance(1);
    Finger::tap(*packet);  // a tap on the popup itself does not close it
    EXPECT_TRUE(PopupPresenter::shared().isShowing());
    // (5, 5) lies outside the centred card, on the dimmed area around it.
    Finger::tapAt(*window, {5, 5});  // beside it
    EXPECT_FALSE(PopupPresenter::shared().isShowing());
    EXPECT_EQ(closed, 2);
    // isShowing turns false at once, but the card's removal from the view tree is checked only
    // after a further second.
    advance(1);
    EXPECT_EQ(packet->superview(), nullptr);
}

TEST_F(KitTest, ImageLoaderShowsPlaceholderThenPictureAndCaches) {
    std::vector<ImageLoader::FetchDone> pending;
    // The fetcher is replaced so nothing goes to the network: each request only queues its
    // completion, which the test calls by hand.
    ImageLoader::shared().setFetcher([&](const std::string&, ImageLoader::FetchDone done) { pending.push_back(done); });
    auto view = std::make_shared<ImageView>(Rect{0, 0, 40, 40});
    // The placeholder is shown at once, before any fetch completes.
    ImageLoader::shared().loadImage(*view, "http://example.test/a.jpg", Image::named("default_head"));
    EXPECT_EQ(view->image()->name(), "default_head");
    ASSERT_EQ(pending.size(), 1u);
    // A second view asking for the same address joins the same fetch.
    auto other = std::make_shared<ImageView>();
    // Same address while its fetch is outstanding: pending stays at one, and the single result
    // later reaches both views.
    ImageLoader::shared().loadImage(*other, "http://example.test/a.jpg");
    EXPECT_EQ(pending.size(), 1u);
    // Completes the shared fetch with an 8 x 6 JPEG; delivery to the views goes through the main
    // loop, hence runUntilIdle.
    pending[0](jpeg(8, 6));
    RunLoop::main().runUntilIdle();
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size(), (Size{8, 6}));
    EXPECT_EQ(other->image()->size(), (Size{8, 6}));
    // The received picture was also written to disk: one file, of non-zero size.
    EXPECT_EQ(ImageLoader::shared().diskCount(), 1u);
    EXPECT_GT(ImageLoader::shared().diskSize(), 0u);

    // From the disk after the memory is cleared, without fetching again.
    ImageLoader::shared().clearMemory();
    auto third = std::make_shared<ImageView>();
    // With memory cleared, the third view is served from the disk file, and fetched() still lists
    // one address, so no second fetch happened.
    ImageLoader::shared().loadImage(*third, "http://example.test/a.jpg");
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(third->image());
    EXPECT_EQ(ImageLoader::shared().fetched().size(), 1u);

    bool cleaned = false;
    // cleanDisk reports through a callback delivered on the main loop; afterwards the disk cache
    // holds no bytes.
    ImageLoader::shared().cleanDisk([&] { cleaned = true; });
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(cleaned);
    EXPECT_EQ(ImageLoader::shared().diskSize(), 0u);
}

// Counts the flushes to the disk of every file write.
std::atomic<int> flushesSeen{0};
// Observer in the shape setFileWriteObserver takes: only the contents-flushed and folder-flushed
// steps are counted, while other steps and the path are ignored.
void countFlushes(FileWriteStep step, const std::filesystem::path&) {
    if (step == FileWriteStep::ContentsFlushed || step == FileWriteStep::FolderFlushed) ++flushesSeen;
}

TEST_F(KitTest, ImageCacheFilesAreWrittenWithoutFlushing) {
    flushesSeen = 0;
    // The observer is installed around the single store call only, and removed right after, so
    // writes outside it are not counted.
    setFileWriteObserver(countFlushes);
    ImageLoader::shared().store(Image::fromData(jpeg(8, 6)).value(), "http://example.test/b.jpg");
    setFileWriteObserver(nullptr);
    EXPECT_EQ(ImageLoader::shared().diskCount(), 1u);
    // One file on disk, yet zero flushes: the cache write skipped both contents and folder
    // flushes.
    EXPECT_EQ(flushesSeen, 0);
    ImageLoader::shared().clearMemory();
    // With memory cleared the picture still loads, so the unflushed file was complete and
    // readable.
    EXPECT_TRUE(ImageLoader::shared().cachedImage("http://example.test/b.jpg"));
}

TEST_F(KitTest, ViewShowsLastAskedPictureOrPlaceholder) {
    std::map<std::string, ImageLoader::FetchDone> pending;
    // Keyed by address, so each request can be completed separately and out of order.
    ImageLoader::shared().setFetcher([&](const std::string& url, ImageLoader::FetchDone done) { pending[url] = done; });
    auto button = Button::make();
    ImageLoader::shared().loadImage(*button, "http://x/old.jpg", ControlState::Normal);
    // Two requests for the same button state: the old address first, then the new one with a
    // placeholder.
    ImageLoader::shared().loadImage(*button, "http://x/new.jpg", ControlState::Normal, Image::named("ph"));
    // The newer fetch completes first and the older one after it; the button keeps the 4 x 4
    // picture, so a late result for a superseded address is not applied.
    pending["http://x/new.jpg"](jpeg(4, 4));
    pending["http://x/old.jpg"](jpeg(2, 2));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(button->currentImage()->size(), (Size{4, 4}));

    auto view = std::make_shared<ImageView>();
    bool failed = false;
    // The completion receives an empty optional when no picture could be made.
    ImageLoader::shared().loadImage(*view, "http://x/broken.jpg", Image::named("ph"),
                                    [&](std::optional<Image> image) { failed = !image; });
    // Bytes that form no image: decoding fails, the placeholder stays and nothing is cached under
    // that address.
    pending["http://x/broken.jpg"](Bytes{'<', 'h', 't', 'm', 'l', '>'});
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(failed);
    EXPECT_EQ(view->image()->name(), "ph");
    EXPECT_FALSE(ImageLoader::shared().cachedImage("http://x/broken.jpg"));
}

TEST_F(KitTest, PicturesFoundByKeyAndDamagedFilesAreMissing) {
    auto image = *Image::fromData(jpeg(3, 3));
    ImageLoader::shared().store(image, "avatar-1");
    ImageLoader::shared().clearMemory();
    ASSERT_TRUE(ImageLoader::shared().cachedImage("avatar-1"));
    // The disk file is named by the MD5 hex digest of the key, inside the loader's disk directory.
    std::filesystem::path file = ImageLoader::shared().diskDirectory() / md5Hex("avatar-1");
    ASSERT_TRUE(std::filesystem::exists(file));
    { std::ofstream(file, std::ios::trunc) << "garbage"; }
    // Memory is cleared again so the lookup must read the overwritten file; a file that does not
    // decode counts as missing.
    ImageLoader::shared().clearMemory();
    EXPECT_FALSE(ImageLoader::shared().cachedImage("avatar-1"));
    // removeImage also deletes the damaged file from disk.
    ImageLoader::shared().removeImage("avatar-1");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(KitTest, TheDiskCacheDropsThePicturesUsedLongestAgo) {
    auto& loader = ImageLoader::shared();
    // At most 3 files and 1 MiB.
    loader.setDiskBound({3, 1024 * 1024});
    const auto image = *Image::fromData(jpeg(3, 3));
    const auto now = std::filesystem::file_time_type::clock::now();
    int age = 40;
    for (const char* key : {"a", "b", "c"}) {
        loader.store(image, key);
        // Each file is back-dated: age drops 40 to 30, 20 and 10 before use, so "a" is 30 seconds
        // old, "b" 20 and "c" 10.
        std::filesystem::last_write_time(loader.diskDirectory() / md5Hex(key), now - std::chrono::seconds(age -= 10));
    }
    loader.clearMemory();
    // Reading "a" makes it the newest, so "b" is now the oldest and is the one dropped when "d"
    // makes a fourth file.
    ASSERT_TRUE(loader.cachedImage("a"));  // used again: now the newest
    loader.store(image, "d");
    EXPECT_EQ(loader.diskCount(), 3u);
    for (const char* key : {"a", "c", "d"}) EXPECT_TRUE(std::filesystem::exists(loader.diskDirectory() / md5Hex(key)));
    EXPECT_FALSE(std::filesystem::exists(loader.diskDirectory() / md5Hex("b")));
    // The byte bound holds as well: two pictures' worth keeps two.
    const auto oneFile = std::filesystem::file_size(loader.diskDirectory() / md5Hex("d"));
    // The count limit is raised to 100 and the byte bound set to exactly two files' size, so
    // storing "e" into three files must shrink the cache to two, keeping "e".
    loader.setDiskBound({100, 2 * oneFile});
    loader.store(image, "e");
    EXPECT_EQ(loader.diskCount(), 2u);
    EXPECT_TRUE(std::filesystem::exists(loader.diskDirectory() / md5Hex("e")));
}

TEST_F(KitTest, ACacheFolderThatCannotBeWrittenKeepsPicturesInMemory) {
    auto& loader = ImageLoader::shared();
    // The parent folder exists, and a 10-byte file then sits at the disk directory's own path, so
    // the folder cannot be created there.
    std::filesystem::create_directories(loader.diskDirectory().parent_path());
    { std::ofstream(loader.diskDirectory()) << "in the way"; }
    std::vector<std::string> warnings;
    // The threshold is saved and set to warning so warnings reach the sink; both threshold and
    // sink are restored after the stores.
    const auto threshold = log::threshold();
    log::setThreshold(log::Level::warning);
    log::setSink([&](log::Level level, std::string_view area, std::string_view message) {
        if (level == log::Level::warning && area == "image cache") warnings.emplace_back(message);
    });
    const auto image = *Image::fromData(jpeg(3, 3));
    // Two stores yet one warning expected: the unusable folder is reported once, and the message
    // names its path.
    loader.store(image, "x");
    loader.store(image, "y");
    log::setSink(nullptr);
    log::setThreshold(threshold);
    EXPECT_TRUE(loader.cachedImage("x"));
    EXPECT_TRUE(loader.cachedImage("y"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(loader.diskDirectory().string()), std::string::npos) << warnings[0];
    // The blocking file still holds its 10 bytes.
    EXPECT_EQ(std::filesystem::file_size(loader.diskDirectory()), 10u) << "the file in the way is left as it was";
}

TEST_F(KitTest, PhotoBrowserShowsThePictureFullScreenAndATapClosesIt) {
    auto page = std::make_shared<ViewController>();
    window->setRootViewController(page);
    std::filesystem::path file = dir.path() / "big.jpg";
    Bytes data = jpeg(16, 12);
    { std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<long>(data.size())); }
    auto browser = PhotoBrowser::withURL("file://" + file.string());
    browser->showFrom(*page);
    advance(1);
    // After a second, the browser is the top screen, holding the 16 x 12 picture in an image view
    // that fills the window.
    EXPECT_EQ(window->topScreen(), browser);
    ASSERT_TRUE(browser->imageView()->image());
    EXPECT_EQ(browser->imageView()->image()->size(), (Size{16, 12}));
    EXPECT_EQ(browser->imageView()->frame(), window->bounds());
    // Finger::tap returns whether the tap reached a view; a tap on the browser closes it, and a
    // second later the page is on top again.
    EXPECT_TRUE(Finger::tap(*browser->view()));
    advance(1);
    EXPECT_EQ(window->topScreen(), page);

    // An http address that yields no picture: a second after showing, failed() is true.
    auto missing = PhotoBrowser::withURL("http://nowhere.test/x.png");
    missing->showFrom(*page);
    advance(1);
    EXPECT_TRUE(missing->failed());
}

}  // namespace
}  // namespace platform
