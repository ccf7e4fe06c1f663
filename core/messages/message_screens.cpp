#include "core/messages/message_screens.h"

#include "core/qh_common_util.h"
#include "platform/base/instance_registry.h"
#include "platform/ui/label.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

namespace {

struct Seams {
    MessageScreenPusher pusher;
    LinkScreenMaker linkScreenMaker;
};

Seams& seams() {
    static Seams instance;
    static const bool registered = [] {
        platform::InstanceRegistry::add([] { seams() = Seams{}; });
        return true;
    }();
    (void)registered;
    return instance;
}

// A screen showing the link of a message.
class MessageLinkScreen : public platform::ViewController {
public:
    explicit MessageLinkScreen(std::string link) : link_(std::move(link)) {}
    std::string typeName() const override { return "MessageLinkScreen"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        auto label = std::make_shared<platform::Label>(platform::Rect{10, 74, view()->frame().width() - 20, 60});
        label->setName("linkLabel");
        label->setNumberOfLines(0);
        label->setText(link_);
        view()->addSubview(label);
    }

private:
    std::string link_;
};

}  // namespace

void setMessageScreenPusher(MessageScreenPusher pusher) { seams().pusher = std::move(pusher); }

void pushMessageScreen(const std::shared_ptr<platform::ViewController>& screen) {
    if (const auto& pusher = seams().pusher) {
        pusher(screen);
    } else {
        QHCommonUtil::pushViewController(screen);
    }
}

void setLinkScreenMaker(LinkScreenMaker maker) { seams().linkScreenMaker = std::move(maker); }

std::shared_ptr<platform::ViewController> makeLinkScreen(const std::string& link) {
    if (const auto& maker = seams().linkScreenMaker) return maker(link);
    auto screen = std::make_shared<MessageLinkScreen>(link);
    screen->setTitle(link);
    return screen;
}

std::shared_ptr<platform::ViewController> instantiateMessageScreen(const std::string& storyboard,
                                                                   const std::string& identifier) {
    if (const auto board = platform::Storyboard::named(storyboard)) {
        if (auto screen = board->instantiate(identifier)) return screen;
    }
    auto standIn = std::make_shared<platform::ViewController>();
    standIn->setStoryboardIdentity(storyboard, identifier);
    standIn->setTitle(identifier);
    return standIn;
}

}  // namespace pelvar
