/*
 * Builds the viewer's screen on load: a black view, an aspect-fit image view named photo filling
 * its bounds, and a tap recogniser that closes the viewer. A picture given up front is shown at
 * once; otherwise the image loader fills the view from the address, and its completion records
 * whether loading failed.
 */
#include "platform/kit/photo_browser.h"

#include "platform/kit/image_loader.h"
#include "platform/ui/gesture_recognizer.h"

namespace platform {

std::shared_ptr<PhotoBrowser> PhotoBrowser::withURL(std::string url) {
    auto b = std::make_shared<PhotoBrowser>();
    b->url_ = std::move(url);
    return b;
}

std::shared_ptr<PhotoBrowser> PhotoBrowser::withImage(Image image) {
    auto b = std::make_shared<PhotoBrowser>();
    b->image_ = std::move(image);
    return b;
}

void PhotoBrowser::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::black());
    imageView_ = std::make_shared<ImageView>(view()->bounds());
    imageView_->setName("photo");
    imageView_->setContentMode(ContentMode::ScaleAspectFit);
    view()->addSubview(imageView_);
    auto tap = std::make_shared<TapGestureRecognizer>();
    // `shared_from_this` needs the viewer to be owned by a shared_ptr, as `withURL` and
    // `withImage` make it. The weak copy keeps the recogniser and the loader's callback from
    // holding it alive.
    std::weak_ptr<PhotoBrowser> weak = std::static_pointer_cast<PhotoBrowser>(shared_from_this());
    tap->addAction("close", [weak](GestureRecognizer&) {
        if (auto b = weak.lock()) b->close();
    });
    view()->addGestureRecognizer(tap);
    if (image_) {
        imageView_->setImage(image_);
    } else {
        ImageLoader::shared().loadImage(*imageView_, url_, std::nullopt, [weak](std::optional<Image> image) {
            // Set when no image arrives, cleared when one does; a viewer closed before the answer
            // records nothing.
            if (auto b = weak.lock()) b->failed_ = !image;
        });
    }
}

void PhotoBrowser::showFrom(ViewController& presenter) { presenter.presentViewController(shared_from_this(), true); }

void PhotoBrowser::close() { dismissViewController(true); }

}  // namespace platform
