#pragma once
// The full-screen photo viewer: a black screen showing one picture (loaded
// by address through the image loader, or given), fitted to the screen; a
// tap anywhere closes it. Presented modally by the screen that opens it.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/view_controller.h"

namespace platform {

class PhotoBrowser : public ViewController {
public:
    // A viewer of the picture at `url`.
    static std::shared_ptr<PhotoBrowser> withURL(std::string url);
    static std::shared_ptr<PhotoBrowser> withImage(Image image);

    const std::string& url() const { return url_; }
    std::shared_ptr<ImageView> imageView() const { return imageView_; }
    // Presents the viewer over `presenter`'s screen.
    void showFrom(ViewController& presenter);
    // The picture failed to load.
    bool failed() const { return failed_; }

    void viewDidLoad() override;

private:
    void close();
    std::string url_;
    std::optional<Image> image_;
    std::shared_ptr<ImageView> imageView_;
    bool failed_ = false;
};

}  // namespace platform
