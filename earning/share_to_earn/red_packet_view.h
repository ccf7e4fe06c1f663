#pragma once
// The red packet: a small picture with the reward's amount ("+ 0.1") that
// pops up over the screen after a rewarded share or a daily sign-in, through
// the popup presenter, and closes itself 5 s after it was made. A tap on
// the dimmed background around it closes it at once.

#include <memory>

#include "platform/base/value.h"
#include "platform/runloop/timer.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace platform {
class ViewController;
}

namespace pelvar {

inline constexpr const char* kShareRedPacketImage = "RedPacketViewBG";
inline constexpr const char* kSigninRedPacketImage = "SigninRedPacketViewBG";

class RedPacketView : public platform::View {
public:
    static platform::Rect defaultFrame() { return {0, 0, 126.5, 115.5}; }
    static constexpr double kAmountHeight = 35;
    static constexpr double kAmountFontSize = 19;
    // Seconds from its making to its own closing.
    static constexpr double kLifetime = 5.0;

    // A red packet for a share reward / for a sign-in reward.
    static std::shared_ptr<RedPacketView> defaultPopupViewWithPrice(const platform::Value& price);
    static std::shared_ptr<RedPacketView> signInPopupViewWithPrice(const platform::Value& price);
    // Builds the picture and the amount, and arranges the closing after kLifetime.
    static std::shared_ptr<RedPacketView> initWithFrame(platform::Rect frame, const platform::Value& price,
                                                        bool isSignin);

    // Closes this red packet through the popup presenter when it is still
    // the one showing and its screen is still there; else nothing.
    void dismissView();

    std::weak_ptr<platform::ViewController> parentVC() const { return parentVC_; }
    void setParentVC(std::weak_ptr<platform::ViewController> screen) { parentVC_ = std::move(screen); }
    std::shared_ptr<platform::View> innerView() const { return innerView_; }
    void setInnerView(std::shared_ptr<platform::View> view) { innerView_ = std::move(view); }
    std::shared_ptr<platform::ImageView> backgroundView() const { return background_; }
    std::shared_ptr<platform::Label> amountLabel() const { return amountLabel_; }

    explicit RedPacketView(platform::Rect frame);
    ~RedPacketView() override;

private:
    std::weak_ptr<platform::ViewController> parentVC_;
    std::shared_ptr<platform::View> innerView_;
    std::shared_ptr<platform::ImageView> background_;
    std::shared_ptr<platform::Label> amountLabel_;
    std::shared_ptr<platform::Timer> closing_;
};

// Shows the share red packet with `price` over `screen` (its parent screen),
// through the popup presenter with its spring and a tap-to-close background.
void showRedPacketViewWithPrice(const std::shared_ptr<platform::ViewController>& screen, const platform::Value& price);

// The same for a sign-in reward.
void showSigninRedPacketViewWithPrice(const std::shared_ptr<platform::ViewController>& screen,
                                      const platform::Value& price);

}  // namespace pelvar
