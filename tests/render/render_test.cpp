// Screens drawn as pictures, read back where the views lie: colours at
// frames, ink inside a label and none outside it, hidden and translucent
// views, pictures by content mode, alerts over the screen, Chinese text as
// glyphs on the lines the platform's measure gives, and bad geometry and
// pictures drawn or skipped without harm.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/kit/image_codec.h"
#include "platform/render/screen_renderer.h"
#include "platform/render/text_lines.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/page_layout.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_measure.h"
#include "platform/ui/web_view.h"
#include "tests/render/picture_reading.h"
#include "tests/ui/ui_test_fixture.h"

namespace platform::render {
namespace {

// Ink pixels anywhere outside `area`.
int inkOutside(const Picture& picture, Rect area) {
    const double s = picture.scale();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!area.contains({(x + 0.5) / s, (y + 0.5) / s})) count += ink(picture.pixel(x, y));
    return count;
}

// Runs of pixel rows with ink inside `area`: the lines of text drawn there.
int inkBands(const Picture& picture, Rect area) {
    const double s = picture.scale();
    int bands = 0;
    bool inBand = false;
    for (int y = static_cast<int>(area.minY() * s); y < static_cast<int>(area.maxY() * s); ++y) {
        bool any = false;
        for (int x = static_cast<int>(area.minX() * s); x < static_cast<int>(area.maxX() * s) && !any; ++x)
            any = ink(picture.pixel(x, y));
        if (any && !inBand) ++bands;
        inBand = any;
    }
    return bands;
}

std::shared_ptr<View> box(Rect frame, Color color) {
    auto view = std::make_shared<View>(frame);
    view->setBackgroundColor(color);
    return view;
}

std::shared_ptr<Label> label(Rect frame, const std::string& text, int lines = 1) {
    auto view = std::make_shared<Label>(frame);
    view->setText(text);
    view->setNumberOfLines(lines);
    return view;
}

// A picture of 4 x 2 pixels: red on the left half, blue on the right.
Image halves() {
    Bitmap bitmap{4, 2, {}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool left = x < 2;
            bitmap.rgba.insert(bitmap.rgba.end(), {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
        }
    return Image::fromBitmap(std::move(bitmap));
}

class RenderTest : public testing::UiTest {
protected:
    Picture draw() { return renderer.render(window.get()); }
    ScreenRenderer renderer;
};

TEST_F(RenderTest, PictureHasTheScreenSizeAtItsScale) {
    Picture picture = draw();
    // At the default scale a screen W points wide gives a picture 2W pixels wide, and likewise for
    // the height.
    EXPECT_EQ(picture.width(), static_cast<int>(Screen::main().size().width * 2));
    EXPECT_EQ(picture.height(), static_cast<int>(Screen::main().size().height * 2));
    // An empty window reads as white, the background that the later tests compare against.
    EXPECT_TRUE(white(picture.pixel(10, 10)));
    // A null window at scale 1.0 still gives a picture, one pixel per point of the screen.
    EXPECT_EQ(renderer.render(nullptr, 1.0).width(), static_cast<int>(Screen::main().size().width));
}

TEST_F(RenderTest, ViewsAtFramesWithCornersClipsAndScrollOffsets) {
    // The tab bar's red dot: a 10-point square with a corner radius of 5.
    auto dot = box({100, 100, 10, 10}, Color::redColor());
    // A radius of 5 on a 10-point square makes a circle, so the centre (105, 105) is red while
    // (100.2, 100.2), just inside the frame's corner, lies outside it.
    dot->layer().setCornerRadius(5);
    window->addSubview(dot);
    // A view that clips a wider child.
    auto clip = box({0, 200, 50, 50}, Color::whiteColor());
    // Clipping limits the 200-point-wide green child to its parent's 50 points, so (25, 225) is
    // green and (100, 225) stays white.
    clip->setClipsToBounds(true);
    clip->addSubview(box({0, 0, 200, 50}, Color::rgb(0, 200, 0)));
    window->addSubview(clip);
    // A list scrolled by 100 points shows its row at 100 at its top.
    auto list = std::make_shared<ScrollView>(Rect{200, 200, 100, 100});
    list->setContentSize({100, 400});
    list->addSubview(box({0, 100, 100, 20}, Color::rgb(0, 0, 200)));
    // With an offset of 100, the row at content y 100 shows at the list's top, window y 200 to
    // 220. So (250, 205) is blue and (250, 225) is white.
    list->setContentOffset({0, 100});
    window->addSubview(list);
    // A border over a clear view.
    auto framed = std::make_shared<View>(Rect{20, 300, 60, 60});
    // The 4-point border is drawn inside the 60-point frame. (21, 330) falls in its left band,
    // while the centre (50, 330) stays white because the view has no background.
    framed->layer().setBorderWidth(4);
    framed->layer().setBorderColor(Color::rgb(0, 0, 255));
    window->addSubview(framed);

    Picture picture = draw();
    EXPECT_TRUE(near(picture.pixelAtPoint(105, 105), 255, 0, 0));
    EXPECT_TRUE(white(picture.pixelAtPoint(100.2, 100.2))) << "the rounded corner is not filled";
    // One point right of the dot's frame is white, so the fill does not spill past it.
    EXPECT_TRUE(white(picture.pixelAtPoint(111, 105)));
    EXPECT_TRUE(near(picture.pixelAtPoint(25, 225), 0, 200, 0));
    EXPECT_TRUE(white(picture.pixelAtPoint(100, 225))) << "clipped away";
    EXPECT_TRUE(near(picture.pixelAtPoint(250, 205), 0, 0, 200));
    EXPECT_TRUE(white(picture.pixelAtPoint(250, 225)));
    EXPECT_TRUE(near(picture.pixelAtPoint(21, 330), 0, 0, 255));
    EXPECT_TRUE(white(picture.pixelAtPoint(50, 330)));
}

TEST_F(RenderTest, HiddenViewsAreNotDrawnAndHalfAlphaBlends) {
    auto hidden = box({10, 10, 40, 40}, Color::black());
    hidden->setHidden(true);
    window->addSubview(hidden);
    auto inHidden = box({0, 0, 40, 40}, Color::black());
    auto hiddenParent = std::make_shared<View>(Rect{60, 10, 40, 40});
    // Hiding the parent hides its child too, so (80, 30) reads white even though `inHidden` itself
    // is not hidden.
    hiddenParent->setHidden(true);
    hiddenParent->addSubview(inHidden);
    window->addSubview(hiddenParent);
    auto half = box({110, 10, 40, 40}, Color::black());
    // Black at alpha 0.5 over white gives about 128 in each channel, checked within 2.
    half->setAlpha(0.5);
    window->addSubview(half);
    // A translucent view with a child is blended once, child included.
    auto halfParent = box({160, 10, 40, 40}, Color::black());
    // The alpha applies to the parent and child as one group. The red child's half at (165, 30)
    // becomes red at half strength over white, (255, 128, 128). Red composited over the already
    // half-black parent would give about (191, 64, 64). The uncovered half at (190, 30) is grey
    // like `half`.
    halfParent->setAlpha(0.5);
    halfParent->addSubview(box({0, 0, 20, 40}, Color::redColor()));
    window->addSubview(halfParent);

    Picture picture = draw();
    EXPECT_TRUE(white(picture.pixelAtPoint(30, 30)));
    EXPECT_TRUE(white(picture.pixelAtPoint(80, 30)));
    EXPECT_TRUE(near(picture.pixelAtPoint(130, 30), 128, 128, 128, 2));
    EXPECT_TRUE(near(picture.pixelAtPoint(165, 30), 255, 128, 128, 2));
    EXPECT_TRUE(near(picture.pixelAtPoint(190, 30), 128, 128, 128, 2));
}

TEST_F(RenderTest, LabelInkStaysInsideItsFrame) {
    const Rect frame{20, 100, 120, 30};
    // Wider than the frame: cut with an ellipsis, never drawn past it.
    window->addSubview(label(frame, "推荐阅读 Pelvar earns while you share and read"));
    Picture picture = draw();
    // More than 100 inked pixels inside the frame shows the text was drawn. Zero ink outside shows
    // that neither the overflow nor the ellipsis crosses the frame.
    EXPECT_GT(inkIn(picture, frame), 100);
    EXPECT_EQ(inkOutside(picture, frame), 0);
}

TEST_F(RenderTest, TextIsDrawnOnTheLinesThePlatformMeasures) {
    struct Case {
        const char* text;
        double width;
        std::size_t lines;
    };
    for (Case c : {Case{"签到领红包", 200, 1}, Case{"这是一段需要折成两行的中文文字", 150, 2},
                   Case{"邀请好友一起赚钱，好友每次分享你都有收益，越多越好", 200, 3}}) {
        SCOPED_TRACE(c.text);
        // The subview list is copied before removing, because removeFromSuperview changes the
        // window's list while it is being walked. Each case then starts from an empty window.
        for (const auto& child : std::vector<std::shared_ptr<View>>(window->subviews())) child->removeFromSuperview();
        const Rect frame{10, 100, c.width, 100};
        auto text = label(frame, c.text, 0);
        window->addSubview(text);
        // The expected count comes from the label's own line breaking. It is first checked against
        // the case's count, so a change in measuring fails here rather than in the picture.
        const auto measured = text->displayedLines();
        ASSERT_EQ(measured.size(), c.lines);
        // The ink bands in the frame must equal the measured lines, so text drawn on more or fewer
        // lines than measured is caught.
        EXPECT_EQ(inkBands(draw(), frame), static_cast<int>(measured.size()));
    }
}

TEST_F(RenderTest, AShrinkingLabelDrawsAllItsTextSmaller) {
    const std::string prices = "分享: ￥0.1/次  |  被浏览: ￥0.06/次";
    // The width starts at 0 only until the font is set, because the real width is derived from the
    // text's width in that font.
    auto strip = label({10, 100, 0, 16}, prices);
    strip->setFont(Font::system(10));
    // The frame is 80 % of the text's width at 10 points. Fitting needs a scale of 0.8, above the
    // minimum of 0.5, so the shown font should be 10 x 0.8 = 8 points.
    strip->setFrame({10, 100, 0.8 * textWidth(prices, strip->font()), 16});
    strip->setAdjustsFontSizeToFitWidth(true);
    strip->setMinimumScaleFactor(0.5);
    window->addSubview(strip);

    // A single shown line holding the whole string proves the label shrank rather than truncated.
    const std::vector<ShownLine> lines = labelLines(*strip);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(encodeUtf8(lines[0].chars), prices) << "shrunk, not cut";
    EXPECT_NEAR(strip->displayedFont().size, 8, 1e-6);
    Picture picture = draw();
    const Rect frame = strip->frame();
    // An 8-point strip at the frame's right end must have ink, so the last characters are drawn
    // and not clipped.
    EXPECT_GT(inkIn(picture, {frame.maxX() - 8, frame.y(), 8, frame.height()}), 0) << "the text's end is drawn";
    EXPECT_EQ(inkOutside(picture, frame), 0);
}

TEST_F(RenderTest, ChineseTextShowsAsGlyphsNotBoxes) {
    const Rect frame{20, 100, 200, 30};
    window->addSubview(label(frame, "赚钱攻略"));
    EXPECT_GT(inkIn(draw(), frame), 100);
    // Shaping reports the glyphs chosen and how many of them are the box used for a missing
    // character. Four characters must give four real glyphs.
    const Shaping shaping = renderer.shape("赚钱攻略", Font::system(17));
    EXPECT_EQ(shaping.glyphs, 4);
    EXPECT_EQ(shaping.unknownGlyphs, 0);
    // A character no font has is counted as a box: the check can fail.
    EXPECT_GT(renderer.shape("\xee\x80\x80", Font::system(17)).unknownGlyphs, 0);
}

TEST_F(RenderTest, AttributedTextTakesItsColours) {
    AttributedText text("我的邀请码: 8K2M  点击复制", {Font::system(17), Color::black()});
    // Index 7 is the first character after the colon and space, so the four characters of the code
    // take red. `std::nullopt` leaves their font as the base one, and the rest stays black.
    text.addAttributes(7, 4, {std::nullopt, Color::redColor()});
    const Rect frame{10, 100, 300, 30};
    auto view = label(frame, "");
    view->setAttributedText(text);
    window->addSubview(view);
    Picture picture = draw();
    int red = 0, dark = 0;
    // Rows 200 to 259 and columns 20 to 619 are the frame's points 100 to 130 and 10 to 310 at
    // scale 2, so only the label's pixels are counted.
    for (int y = 200; y < 260; ++y)
        for (int x = 20; x < 620; ++x) {
            Pixel p = picture.pixel(x, y);
            red += p.red > 200 && p.green < 80 && p.blue < 80;
            dark += p.red < 80 && p.green < 80 && p.blue < 80;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(dark, 20);
}

TEST_F(RenderTest, PicturesByContentModeAndNamesWithoutFilesAsBoxes) {
    // The 40 x 20 view has the 4 x 2 picture's 2:1 shape, so the picture covers it: the left half
    // is red and the right half blue.
    auto fill = std::make_shared<ImageView>(Rect{0, 100, 40, 20});
    fill->setImage(halves());
    window->addSubview(fill);
    auto fit = std::make_shared<ImageView>(Rect{100, 100, 40, 40});
    fit->setImage(halves());
    // Fitting the 2:1 picture into a 40-point square gives 40 x 20, centred from y 110 to 130.
    // That leaves white bands of 10 points, so (120, 102) is white and (105, 120) red.
    fit->setContentMode(ContentMode::ScaleAspectFit);
    window->addSubview(fit);
    auto named = std::make_shared<ImageView>(Rect{200, 100, 60, 60});
    // A name with no file still gives a picture. The view draws it as a light box: not white, red
    // above 200, with some ink inside.
    named->setImage(Image::named("no_such_picture"));
    window->addSubview(named);

    Picture picture = draw();
    EXPECT_TRUE(near(picture.pixelAtPoint(5, 110), 255, 0, 0));
    EXPECT_TRUE(near(picture.pixelAtPoint(35, 110), 0, 0, 255));
    EXPECT_TRUE(white(picture.pixelAtPoint(120, 102))) << "letterboxed above the picture";
    EXPECT_TRUE(near(picture.pixelAtPoint(105, 120), 255, 0, 0));
    const Pixel standIn = picture.pixelAtPoint(205, 150);
    EXPECT_FALSE(white(standIn));
    EXPECT_GT(standIn.red, 200) << "a light box";
    EXPECT_GT(inkIn(picture, {200, 100, 60, 60}), 0);
}

// A picture of one colour, `side` pixels square.
Image square(int side, std::array<std::uint8_t, 3> rgb) {
    Bitmap bitmap{side, side, {}};
    // Appends side x side pixels of four bytes each, all opaque.
    for (int i = 0; i < side * side; ++i) bitmap.rgba.insert(bitmap.rgba.end(), {rgb[0], rgb[1], rgb[2], 255});
    return Image::fromBitmap(std::move(bitmap));
}

TEST_F(RenderTest, PicturesStayInsideTheFramesThatClipThem) {
    // Filled by a wider picture and clipped: the overflow left and right is cut.
    auto card = std::make_shared<ImageView>(Rect{20, 100, 20, 40});
    card->setImage(halves());
    // Aspect fill scales the 2:1 picture to the frame's 40-point height, making it 80 points wide,
    // centred at x 30. It spans -10 to 70, so 30 points overhang each side of the 20-point frame.
    // Clipping cuts them away, leaving red up to x 30 and blue after it.
    card->setContentMode(ContentMode::ScaleAspectFill);
    card->setClipsToBounds(true);
    window->addSubview(card);
    // A round avatar: corner radius half its side, clipped.
    auto avatar = std::make_shared<ImageView>(Rect{100, 100, 40, 40});
    avatar->setImage(square(8, {255, 0, 0}));
    // A radius of 20 on a 40-point square gives a circle, so the four points one point in from the
    // corners are white while the centre is red.
    avatar->layer().setCornerRadius(20);
    avatar->setClipsToBounds(true);
    window->addSubview(avatar);
    // A button's picture larger than the button is squeezed into it.
    auto button = Button::make(ButtonType::Custom, {200, 100, 30, 30});
    // A 100-pixel picture in a 30-point button must be squeezed in: blue at the button's centre
    // and no ink past its frame in the check below.
    button->setImage(square(100, {0, 0, 255}));
    window->addSubview(button);

    Picture picture = draw();
    // The picture's middle (its halves' seam, softened by scaling) at the frame's middle.
    EXPECT_TRUE(near(picture.pixelAtPoint(20.5, 120), 255, 0, 0, 40));
    EXPECT_TRUE(near(picture.pixelAtPoint(39.5, 120), 0, 0, 255, 40));
    // The areas start and end half a point from the frame's edges, so antialiased edge pixels are
    // not counted.
    EXPECT_EQ(inkIn(picture, {0, 90, 19.5, 60}), 0) << "nothing left of the frame";
    EXPECT_EQ(inkIn(picture, {40.5, 90, 50, 60}), 0) << "nothing right of the frame";
    EXPECT_TRUE(near(picture.pixelAtPoint(120, 120), 255, 0, 0));
    for (auto [x, y] : {std::pair{101.0, 101.0}, {139.0, 101.0}, {101.0, 139.0}, {139.0, 139.0}})
        EXPECT_TRUE(white(picture.pixelAtPoint(x, y))) << "round corner at " << x << "," << y;
    EXPECT_TRUE(near(picture.pixelAtPoint(215, 115), 0, 0, 255));
    // The area from x 19.5 to 230.5 and y 99.5 to 140.5 covers all three frames with half a point
    // to spare. Any pixel drawn past a frame is counted.
    EXPECT_EQ(inkOutside(picture, {19.5, 99.5, 211, 41}), 0) << "every picture inside its frame";
}

// A picture without artwork is a light box; its name is written in it only
// where nothing stands on the box, and never for a background.
TEST_F(RenderTest, PictureBoxesNameNothingThatStandsOnThem) {
    const Rect area{50, 100, 150, 40};
    const Image missing = Image::named("no_such_picture");
    auto pictureView = [&](Rect frame, Image image) {
        auto view = std::make_shared<ImageView>(frame);
        view->setImage(std::move(image));
        return view;
    };
    // The picture view at `area`, in a holder of the whole window.
    auto held = [&](Image image, std::function<void(View& holder, View& picture)> add) {
        // The holder covers the whole window, so views added to it share the window's coordinates
        // with the picture at `area`.
        auto holder = std::make_shared<View>(window->bounds());
        auto picture = pictureView(area, std::move(image));
        holder->addSubview(picture);
        // `add` lets a case put views over or beside the picture once it is in place; an empty
        // function adds nothing.
        if (add) add(*holder, *picture);
        return holder;
    };
    struct Case {
        const char* what;
        std::function<std::shared_ptr<View>()> make;
        bool named;
    };
    // The cases split on what lies over the box. A clear empty view over it, or a label 5 points
    // below it, leaves the name. A label inside it, a blue box over its right end, a label from a
    // later sibling of its holder, a stretched picture, or use as a button background means no
    // name.
    const std::vector<Case> cases{
        {"alone", [&] { return held(missing, {}); }, true},
        {"under a clear empty view over it",
         [&] { return held(missing, [&](View& holder, View&) { holder.addSubview(std::make_shared<View>(area)); }); },
         true},
        {"beside a later sibling",
         [&] {
             return held(missing, [&](View& holder, View&) {
                 holder.addSubview(label({area.x(), area.maxY() + 5, 100, 20}, "价格"));
             });
         },
         true},
        {"with a text of its own over it",
         [&] { return held(missing, [](View&, View& picture) { picture.addSubview(label({4, 0, 120, 40}, "分享")); }); },
         false},
        {"under a later sibling",
         [&] {
             return held(missing, [&](View& holder, View&) {
                 // The blue box starts 10 points inside the right end, at x 190, and runs past it,
                 // overlapping the top right corner.
                 holder.addSubview(box({area.maxX() - 10, area.y(), 30, 30}, Color::rgb(0, 0, 200)));
             });
         },
         false},
        {"under a later sibling of its holder",
         [&] {
             auto outer = std::make_shared<View>(window->bounds());
             outer->addSubview(held(missing, {}));
             // This label sits on the box's top left but is a sibling of the holder, not of the
             // picture. Hiding the name must therefore look past the picture's own siblings.
             outer->addSubview(label({area.x(), area.y(), 60, 20}, "标签"));
             return outer;
         },
         false},
        {"stretched",
         [&] { return held(missing.resizable({6, 13, 6, 13}, ImageResizingMode::Stretch), {}); }, false},
        {"a button's background",
         [&] {
             auto button = Button::make(ButtonType::Custom, area);
             button->setBackgroundImage(missing);
             return std::shared_ptr<View>(button);
         },
         false},
    };
    // Where the name is written: the middle of the box, clear of its edge
    // and of the texts and box the cases set on its left and right ends.
    const Rect name{area.x() + 40, area.y() + 4, area.width() - 54, area.height() - 8};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<View> view = c.make();
        window->addSubview(view);
        Picture picture = draw();
        // Each view is removed right after drawing, so the next case draws on an empty window.
        view->removeFromSuperview();
        // The fill is read 3 points in from the box's bottom left corner, clear of every label and
        // box the cases add.
        const Pixel fill = picture.pixelAtPoint(area.x() + 3, area.maxY() - 3);
        EXPECT_FALSE(white(fill)) << "the box is drawn";
        EXPECT_GT(fill.red, 200) << "a light box";
        // The name area spans x 90 to 186 and y 104 to 136, and it must hold ink exactly when the
        // case expects a name.
        EXPECT_EQ(inkIn(picture, name) > 0, c.named);
    }
}

// A web page as a person reads it: its text once, in order, the link in its
// place in link colour, its pictures where the page puts them, and a box of
// its size for a picture that cannot be loaded.
TEST_F(RenderTest, AWebPageDrawsTextOnceLinksAndPicturesInPlace) {
    TemporaryDirectory directory("pelvar-render");
    Sandbox::setDataDirectory(directory.path());
    Bitmap pixels{8, 8, {}};
    // Builds an 8 x 8 opaque red bitmap: 64 pixels of four bytes.
    for (int i = 0; i < 64; ++i) pixels.rgba.insert(pixels.rgba.end(), {255, 0, 0, 255});
    const std::string red = (directory.path() / "red.png").string();
    {
        const Bytes png = *codec::encodePng(pixels);
        std::ofstream(red, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                   static_cast<std::streamsize>(png.size()));
    }
    // This path is never written, so the second image cannot load and must show its box instead.
    const std::string missing = (directory.path() / "missing.png").string();
    const Rect frame{0, 100, 300, 300};
    auto web = std::make_shared<WebView>(frame);
    window->addSubview(web);
    web->loadHTMLString("<p>Go <a href='/x'>on</a> reading</p><p><img src='file://" + red +
                            "' width='40' height='20'></p><p>after</p><img src='file://" + missing +
                            "' width='60' height='30' alt='gone'>",
                        "http://page.test/");
    // The page loads through the main run loop, so the loop is settled before the picture is
    // taken.
    RunLoop::main().settle();
    Picture picture = draw();

    // Margins of 8 points, 6 between pieces, lines of the 15-point font.
    const double line = Font::system(15).lineHeight();
    // Each piece starts 6 points below the last. With line height L, the first line spans y 108 to
    // 108 + L, the picture 114 + L to 134 + L, the text after it 140 + L to 140 + 2L, and the box
    // 146 + 2L to 176 + 2L.
    const Rect first{8, frame.y() + 8, 284, line};
    const Rect image{8, first.maxY() + 6, 40, 20};
    const Rect after{8, image.maxY() + 6, 284, line};
    const Rect box{8, after.maxY() + 6, 60, 30};
    // Link colour is taken as blue above 200 with red below 100.
    auto blueIn = [&](Rect area) { return countIn(picture, area, [](Pixel p) { return p.blue > 200 && p.red < 100; }); };
    EXPECT_GT(blueIn(first), 0) << "the link in its line";
    EXPECT_GT(inkIn(picture, first), blueIn(first)) << "beside the text around it";
    // No link colour anywhere below the first line, so the link text is drawn once only.
    EXPECT_EQ(blueIn({0, first.maxY(), frame.width(), frame.maxY() - first.maxY()}), 0) << "and nowhere else";
    EXPECT_TRUE(near(picture.pixelAtPoint(image.midX(), image.midY()), 255, 0, 0)) << "the picture in place";
    // Two points past the picture's right edge is white, so it keeps the width the page gives and
    // is not stretched across the line.
    EXPECT_TRUE(white(picture.pixelAtPoint(image.maxX() + 2, image.midY()))) << "at the size the page gives";
    EXPECT_GT(inkIn(picture, after), 0) << "the text after the picture";
    const Pixel standIn = picture.pixelAtPoint(box.x() + 3, box.y() + 3);
    EXPECT_FALSE(white(standIn)) << "a box for the picture that is not there";
    EXPECT_GT(standIn.red, 200);
    EXPECT_TRUE(white(picture.pixelAtPoint(box.maxX() + 2, box.midY())));
    EXPECT_TRUE(white(picture.pixelAtPoint(box.x() + 3, box.maxY() + 2)));
    // Everything in the frame below the box must be blank, ruling out pieces laid out and drawn a
    // second time.
    EXPECT_EQ(inkIn(picture, {0, box.maxY() + 1, frame.width(), frame.maxY() - box.maxY() - 1}), 0)
        << "nothing drawn twice below the page";
}

// A table drawn as the grid the page layout gives: each cell's text inside
// its cell and none between the cells, a link in its own cell's place.
TEST_F(RenderTest, AWebPageTableIsDrawnAsAGrid) {
    const std::string html =
        "<table><tr><th>时间</th><th>类型</th><th>说明</th></tr>"
        "<tr><td>2026-12-14 03:35</td><td>好友分成</td><td><a href='/f'>小红</a>的收益分成，好友每次阅读都有</td></tr>"
        "<tr><td>2026-12-08 04:05</td><td>签到红包</td><td>连续签到 7 天奖励</td></tr></table>";
    const Rect frame{0, 100, 320, 300};
    auto web = std::make_shared<WebView>(frame);
    window->addSubview(web);
    web->loadHTMLString(html, "http://page.test/");
    RunLoop::main().settle();
    Picture picture = draw();

    // The expected grid comes from the same layout function used for the page, at the frame's
    // width. Its cells are relative to the page, so they are shifted by the frame's origin.
    const PageLayout layout = layoutPage(web->document(), frame.width(), {});
    // A header row and two data rows of three cells each give nine.
    ASSERT_EQ(layout.cells.size(), 9u);
    std::vector<Rect> cells;
    for (const Rect& cell : layout.cells) cells.push_back(cell.offsetBy(frame.x(), frame.y()));
    const auto isBlue = [](Pixel p) { return p.blue > 200 && p.red < 100; };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_GT(inkIn(picture, cells[i]), 0) << "cell " << i;
        // Cells are numbered row by row, so index 5 is the third cell of the first data row, the
        // one holding the link.
        EXPECT_EQ(countIn(picture, cells[i], isBlue) > 0, i == 5) << "the link in its cell alone, cell " << i;
    }
    const Rect table{cells.front().minX(), cells.front().minY(), cells.back().maxX() - cells.front().minX(),
                     cells.back().maxY() - cells.front().minY()};
    int between = 0;
    const double s = picture.scale();
    // Rows run across the table's height but columns across the whole picture, so ink left or
    // right of the table also counts as between cells.
    for (int y = static_cast<int>(table.minY() * s); y < static_cast<int>(table.maxY() * s); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Point point{(x + 0.5) / s, (y + 0.5) / s};
            const bool inCell = std::any_of(cells.begin(), cells.end(), [&](const Rect& c) { return c.contains(point); });
            if (!inCell) between += ink(picture.pixel(x, y));
        }
    EXPECT_EQ(between, 0) << "no text between the cells";
}

TEST_F(RenderTest, AnAlertDimsTheScreenAndShowsItsBox) {
    // With an empty delegate and no other button titles, the alert has just its one button.
    auto alert = std::make_shared<AlertView>("提示", "无法连接网络", std::weak_ptr<AlertViewDelegate>(), "确定",
                                             std::vector<std::string>{});
    alert->show();
    Picture picture = draw();
    const Pixel corner = picture.pixelAtPoint(5, 5);
    // White under 40 % black is 255 x 0.6 = 153 in each channel, checked within 3.
    EXPECT_TRUE(near(corner, 153, 153, 153, 3)) << "white under 40 % black";
    const Size screen = Screen::main().size();
    // Over 50 inked pixels in a 200 x 80 point area at the screen's centre shows the box's texts
    // are drawn.
    EXPECT_GT(inkIn(picture, {screen.width / 2 - 100, screen.height / 2 - 40, 200, 80}), 50);
}

// An action sheet's buttons each drawn whole: read down a column inside its
// boxes, the light stretches between the boxes' edges and the rules between
// rows are its rows, and each button's blue title lies within one of them,
// clear of its edges; an untitled sheet has no empty stretch above its first.
TEST_F(RenderTest, ActionSheetRowsAreDrawnWhole) {
    const auto isBox = [](Pixel p) { return near(p, 247, 247, 247, 2); };
    const auto isBlue = [](Pixel p) { return p.blue > 200 && p.red < 120; };
    // The loop runs once untitled and once titled; only the titled sheet should add a stretch for
    // its title row.
    for (const std::string title : {"", "选择提现方式"}) {
        SCOPED_TRACE(title);
        auto sheet = std::make_shared<ActionSheet>(title, std::weak_ptr<ActionSheetDelegate>(), "取消", std::nullopt,
                                                   std::vector<std::string>{"微信红包提现", "支付宝提现（手续费1元）"});
        sheet->showInView(window);
        Picture picture = draw();
        // Called once the picture is taken, before the next pass shows its sheet.
        AlertView::closeAll();

        // Stretches of box colour down the column 20 points from the left edge.
        const int column = static_cast<int>(20 * picture.scale());
        std::vector<std::pair<int, int>> stretches;
        for (int y = 0; y < picture.height(); ++y) {
            if (!isBox(picture.pixel(column, y))) continue;
            // Each stretch holds its first row and one past its last. A row that does not continue
            // the last stretch, whose end differs from y, starts a new one.
            if (stretches.empty() || stretches.back().second != y) stretches.push_back({y, y});
            stretches.back().second = y + 1;
        }
        // Bands of pixel rows with blue across the screen.
        std::vector<std::pair<int, int>> bands;
        for (int y = 0; y < picture.height(); ++y) {
            bool blue = false;
            for (int x = 0; x < picture.width() && !blue; ++x) blue = isBlue(picture.pixel(x, y));
            if (!blue) continue;
            if (bands.empty() || bands.back().second != y) bands.push_back({y, y});
            bands.back().second = y + 1;
        }
        // The two choices and the cancel button give three blue bands.
        ASSERT_EQ(bands.size(), 3u) << "a title for each button";
        // At scale 2, a title must lie at least 8 pixels inside its stretch's top and bottom.
        const int margin = static_cast<int>(4 * picture.scale());
        std::size_t withText = 0;
        for (const auto& [top, bottom] : stretches) {
            const auto held = std::count_if(bands.begin(), bands.end(), [&](const auto& band) {
                return band.first >= top + margin && band.second <= bottom - margin;
            });
            // A stretch holding two titles would mean two rows merged into one.
            EXPECT_LE(held, 1) << "stretch " << top << "-" << bottom;
            withText += held;
        }
        EXPECT_EQ(withText, bands.size()) << "every button's title whole inside its row";
        // An extra stretch without a title is allowed only for the titled sheet's title row.
        EXPECT_EQ(stretches.size(), bands.size() + (title.empty() ? 0 : 1)) << "no empty row but the title's";
    }
}

TEST_F(RenderTest, BadGeometryTextsPicturesDrawnOrSkippedSafely) {
    const double nan = std::nan("");
    // The frames cover zero, negative, huge, far-off, NaN and infinite sizes or origins, each with
    // a child label.
    for (Rect frame : {Rect{10, 10, 0, 0}, Rect{10, 10, -50, -50}, Rect{0, 0, 1e12, 1e12}, Rect{-1e300, 5, 10, 10},
                       Rect{nan, 0, 10, 10}, Rect{0, 0, INFINITY, 10}}) {
        auto view = box(frame, Color::black());
        view->addSubview(label({0, 0, 100, 20}, "子视图"));
        window->addSubview(view);
    }
    auto odd = box({0, 0, 10, 10}, Color::black());
    // A zero scale collapses the view to nothing.
    odd->setTransform(Transform::scale(0, 0));
    window->addSubview(odd);
    // The texts are a million characters free to wrap, 200,000 on one line, and a string with
    // stray bytes.
    window->addSubview(label({0, 0, 300, 400}, std::string(1'000'000, 'x'), 0));
    window->addSubview(label({0, 0, 300, 30}, std::string(200'000, 'y')));
    window->addSubview(label({0, 0, 300, 30}, "\xff\xfe broken \xc3"));
    auto broken = std::make_shared<ImageView>(Rect{0, 450, 60, 60});
    Bytes truncatedPng = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                          0, 0, 0, 8, 0, 0, 0, 8, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    // The view is added whether or not the data gave an image.
    if (auto image = Image::fromData(truncatedPng)) broken->setImage(image);
    window->addSubview(broken);
    // Drawn after all of them: the picture is still sound.
    window->addSubview(box({200, 500, 20, 20}, Color::redColor()));

    Picture picture = draw();
    // The red square, added last, must still be drawn in place after all the bad views.
    EXPECT_TRUE(near(picture.pixelAtPoint(210, 510), 255, 0, 0));
    // The cairo surface must not be left in an error state.
    EXPECT_EQ(cairo_surface_status(picture.surface()), CAIRO_STATUS_SUCCESS);
}

TEST_F(RenderTest, WrittenPicturesReadBackAndUnwritableFilesSayWhy) {
    window->addSubview(box({0, 0, 10, 10}, Color::redColor()));
    Picture picture = draw();
    // The process id in the name keeps concurrent runs from sharing one file.
    const auto file = std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(::getpid()) + ".png");
    // writePng returns an empty string on success and a reason otherwise.
    ASSERT_EQ(picture.writePng(file), "");
    std::ifstream in(file, std::ios::binary);
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    auto decoded = codec::decode(data);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, picture.width());
    EXPECT_EQ(decoded->height, picture.height());
    // The first decoded pixel is the red box's top left: red 255, green 0.
    EXPECT_EQ(decoded->rgba[0], 255);
    EXPECT_EQ(decoded->rgba[1], 0);

    // A folder that does not exist gives a reason carrying the system's message.
    EXPECT_NE(picture.writePng("/nonexistent-folder/x.png").find("No such file"), std::string::npos);
}

TEST_F(RenderTest, PngKeepsEveryPixelTranslucentOnesToo) {
    // A 6 x 2 picture at scale 1, drawn directly with cairo, one column per alpha.
    Picture picture(6, 2, 1.0);
    cairo_t* cr = cairo_create(picture.surface());
    const double alphas[] = {1.0, 0.5, 0.2, 0.0, 0.75, 0.01};
    for (int x = 0; x < 6; ++x) {
        // Each column is 1 pixel wide and 2 tall, and its blue grows by 0.1 per column.
        cairo_set_source_rgba(cr, 0.9, 0.4, 0.1 * x, alphas[x]);
        cairo_rectangle(cr, x, 0, 1, 2);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    auto png = picture.encodePng();
    ASSERT_TRUE(png);
    auto decoded = codec::decode(*png);
    ASSERT_TRUE(decoded);
    // 6 x 2 pixels of four bytes each give 48.
    ASSERT_EQ(decoded->rgba.size(), 6u * 2 * 4);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 6; ++x) {
            const Pixel p = picture.pixel(x, y);
            const std::uint8_t* got = &decoded->rgba[static_cast<std::size_t>(y * 6 + x) * 4];
            // The decoded file must equal the picture's own pixel reads, alpha included, so
            // translucent pixels survive the round trip.
            EXPECT_EQ((Pixel{got[0], got[1], got[2], got[3]}), p) << x << "," << y;
        }
    }
    // Alpha 0.5 is 127.5 of 255 and is read back as 128.
    EXPECT_EQ(picture.pixel(1, 0).alpha, 128);
    // A fully transparent column reads as the default Pixel.
    EXPECT_EQ(picture.pixel(3, 0), Pixel{});
}

TEST_F(RenderTest, APictureCutShortByAFailedWriteLeavesNoFile) {
    window->addSubview(box({0, 0, 100, 100}, Color::redColor()));
    Picture picture = draw();
    const auto file = std::filesystem::temp_directory_path() / ("render_cut_" + std::to_string(::getpid()) + ".png");
    // A file size limit of a few bytes makes the write fail halfway, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 16;
    // A 16-byte limit lets the write start and then fail partway.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const std::string reason = picture.writePng(file);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_NE(reason, "");
    // A reason is returned and no partial file is left behind.
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace platform::render
