/*
 * Builds the red packet popup and presents it over a screen. initWithFrame stacks an inner view,
 * the background picture and an amount label at the bottom, and starts a timer that calls
 * dismissView after kLifetime. The two show functions pick the share or the sign-in picture,
 * record the parent screen and hand the packet to the shared popup presenter. dismissView closes
 * the popup only while that screen exists and the presenter still shows this packet.
 */
#include "earning/share_to_earn/red_packet_view.h"

#include "earning/share_to_earn/share_reward.h"
#include "platform/kit/popup_presenter.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

RedPacketView::RedPacketView(platform::Rect frame) : platform::View(frame) {}

RedPacketView::~RedPacketView() {
    // Stops the pending close when the packet goes away first.
    if (closing_) closing_->invalidate();
}

std::shared_ptr<RedPacketView> RedPacketView::defaultPopupViewWithPrice(const platform::Value& price) {
    return initWithFrame(defaultFrame(), price, false);
}

std::shared_ptr<RedPacketView> RedPacketView::signInPopupViewWithPrice(const platform::Value& price) {
    return initWithFrame(defaultFrame(), price, true);
}

std::shared_ptr<RedPacketView> RedPacketView::initWithFrame(platform::Rect frame, const platform::Value& price,
                                                            bool isSignin) {
    auto packet = std::make_shared<RedPacketView>(frame);
    packet->setName("RedPacketView");

    // The inner view, the background and the packet share one frame, so with defaultFrame's zero
    // origin they overlap exactly.
    auto inner = std::make_shared<platform::View>(frame);
    inner->setName("innerView");
    packet->addSubview(inner);
    packet->innerView_ = inner;

    auto background = std::make_shared<platform::ImageView>(frame);
    background->setImage(platform::Image::named(isSignin ? kSigninRedPacketImage : kShareRedPacketImage));
    inner->addSubview(background);
    packet->background_ = background;

    const double width = frame.size.width;
    const double height = frame.size.height;
    // The amount sits in the bottom 35 points: from 80.5 to 115.5 in the default frame.
    auto amount = std::make_shared<platform::Label>(platform::Rect{0, height - kAmountHeight, width, kAmountHeight});
    amount->setName("amountLabel");
    amount->setFont(platform::Font::system(kAmountFontSize));
    amount->setTextAlignment(platform::TextAlignment::Center);
    amount->setTextColor(platform::Color::rgb(243, 235, 54, 1));
    amount->setText(rewardText(price));
    inner->addSubview(amount);
    packet->amountLabel_ = amount;

    // The timer holds the packet weakly: a packet that has gone is not closed.
    std::weak_ptr<RedPacketView> weak = packet;
    packet->closing_ = platform::RunLoop::main().postAfter(kLifetime, [weak] {
        if (auto self = weak.lock()) self->dismissView();
    });
    return packet;
}

void RedPacketView::dismissView() {
    if (parentVC_.expired()) return;
    auto& presenter = platform::PopupPresenter::shared();
    // A later popup may have replaced this packet, and this packet's timer must not close it.
    if (presenter.content().get() != this) return;
    presenter.dismiss(true);
}

namespace {

void present(const std::shared_ptr<platform::ViewController>& screen, std::shared_ptr<RedPacketView> packet) {
    // A null screen or a null packet shows nothing.
    if (!screen || !packet) return;
    packet->setParentVC(screen);
    platform::PopupOptions options;
    // A tap outside closes the packet before its timer does.
    options.dismissOnBackgroundTap = true;
    // The packet stands alone over the screen: the background only catches the tap.
    options.dimColor = platform::Color::clear();
    platform::PopupPresenter::shared().present(packet, options);
}

}  // namespace

void showRedPacketViewWithPrice(const std::shared_ptr<platform::ViewController>& screen, const platform::Value& price) {
    present(screen, RedPacketView::defaultPopupViewWithPrice(price));
}

void showSigninRedPacketViewWithPrice(const std::shared_ptr<platform::ViewController>& screen,
                                      const platform::Value& price) {
    present(screen, RedPacketView::signInPopupViewWithPrice(price));
}

}  // namespace pelvar
