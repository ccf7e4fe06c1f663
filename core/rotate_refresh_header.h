#pragma once
// The application's pull-to-refresh header: the package's state header with
// a picture above the state text that spins about its vertical axis while
// the list reloads. Pictures can be set per state; while idle, the pull
// picks the picture by how far the header has been pulled.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/kit/refresh_header.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"

namespace pelvar {

inline constexpr const char* kRotationAnimationKey = "rotationAnimation";

class RotateRefreshHeader : public platform::RefreshStateHeader {
public:
    static constexpr double kImageDuration = 0.1;    // seconds per picture
    static constexpr float kTurns = 18.849556f;      // three whole turns, in radians
    static constexpr double kTurnDuration = 4;

    using platform::RefreshStateHeader::RefreshStateHeader;

    // The pictures of a state and the duration of their frame animation;
    // nothing for a missing list. A first picture taller than the header
    // makes the header that tall.
    void setImages(const std::optional<std::vector<platform::Image>>& images, double duration,
                   platform::RefreshState state);
    // The same with 0.1 s per picture.
    void setImages(const std::optional<std::vector<platform::Image>>& images, platform::RefreshState state);

    // The picture view, made on first use and added to the header.
    std::shared_ptr<platform::ImageView> gifView();
    std::map<platform::RefreshState, std::vector<platform::Image>>& stateImages() { return stateImages_; }
    std::map<platform::RefreshState, double>& stateDurations() { return stateDurations_; }

    void setPullingPercent(double percent) override;
    void placeSubviews() override;

protected:
    void stateChanged(platform::RefreshState old) override;

private:
    const std::vector<platform::Image>& imagesOf(platform::RefreshState state) const;

    std::weak_ptr<platform::ImageView> gifView_;
    std::map<platform::RefreshState, std::vector<platform::Image>> stateImages_;
    std::map<platform::RefreshState, double> stateDurations_;
};

}  // namespace pelvar
