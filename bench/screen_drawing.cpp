// Drawing the feed screen with its list full of articles as a 750 x 1334
// picture (a 375 x 667-point screen at two pixels a point), beside writing
// the same picture as a PNG with libpng alone and with the renderer's own
// PNG writer, which the device shell's screenshots use.
//
// On this machine: drawing 2.5-3.8 ms; libpng alone at its default
// compression 57-64 ms; the renderer's writer 19 ms (compressed for speed:
// files about a third larger). With Cairo's own PNG writer, at zlib's
// default compression, it took 61 ms, so a script's pictures cost far more
// than its commands.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "app/application_device.h"
#include "app/settle.h"
#include "app/stand_in_services.h"
#include "core/app_delegate.h"
#include "core/settings.h"
#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/kit/network_image_fetcher.h"
#include "platform/render/screen_renderer.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"
#include "resources/storyboards.h"
#include "services/images.h"

namespace {

// The application started on a fresh installation against the stand-in
// services, past the first-start guide: the feed with its first page.
class FeedScreen {
public:
    FeedScreen() {
        platform::InstanceRegistry::resetAll();
        platform::RunLoop::resetMainVirtual();
        platform::Screen::main().setSize({375, 667});
        std::string problem, notice;
        services_ = pelvar::StandInServices::start(directory_.path() / "services", true, problem, notice);
        if (!services_) throw std::runtime_error(problem);
        platform::Sandbox::setDataDirectory(directory_.path());
        platform::installNetworkImageFetcher();
        pelvar::Settings::setCurrent(services_->settings());
        platform::Storyboard::unregisterAll();
        pelvar::registerStoryboards();
        pelvar::launchApplication();
        pelvar::shell::settleApplication();
        pelvar::shell::ApplicationDevice device(pelvar::shell::ApplicationDevice::Time::Virtual);
        device.perform(*pelvar::shell::parseShellLine("tap IntroductionView_skipBtn").command);
    }
    platform::Window* window() const { return platform::Application::shared().keyWindow().get(); }

private:
    platform::TemporaryDirectory directory_{"pelvar-bench"};
    std::unique_ptr<pelvar::StandInServices> services_;
};

FeedScreen& feed() {
    static FeedScreen screen;
    return screen;
}

void DrawTheFeedScreen(benchmark::State& state) {
    platform::render::ScreenRenderer renderer;
    for (auto _ : state) {
        platform::render::Picture picture = renderer.render(feed().window(), 2.0);
        benchmark::DoNotOptimize(picture.surface());
    }
}
BENCHMARK(DrawTheFeedScreen)->Unit(benchmark::kMillisecond);

// The drawn picture as RGB rows, as libpng takes them.
std::vector<unsigned char> rgbRows(const platform::render::Picture& picture) {
    std::vector<unsigned char> rows;
    rows.reserve(static_cast<std::size_t>(picture.width() * picture.height() * 3));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const platform::render::Pixel p = picture.pixel(x, y);
            rows.insert(rows.end(), {p.red, p.green, p.blue});
        }
    return rows;
}

void WriteThePictureWithLibpngAlone(benchmark::State& state) {
    platform::render::ScreenRenderer renderer;
    const platform::render::Picture picture = renderer.render(feed().window(), 2.0);
    const std::vector<unsigned char> rows = rgbRows(picture);
    for (auto _ : state) {
        auto png = services::images::encodePng(picture.width(), picture.height(), services::images::PngColour::Rgb, rows);
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(WriteThePictureWithLibpngAlone)->Unit(benchmark::kMillisecond);

void WriteThePictureAsTheShellDoes(benchmark::State& state) {
    platform::render::ScreenRenderer renderer;
    const platform::render::Picture picture = renderer.render(feed().window(), 2.0);
    for (auto _ : state) benchmark::DoNotOptimize(picture.encodePng());
}
BENCHMARK(WriteThePictureAsTheShellDoes)->Unit(benchmark::kMillisecond);

}  // namespace
