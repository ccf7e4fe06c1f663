#include "core/messages/message_screens.h"

#include "core/qh_common_util.h"
#include "core/web/common_web_view_controller_template.h"
#include "platform/base/instance_registry.h"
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
    auto screen = std::make_shared<CommonWebViewControllerTemplate>();
    screen->url = link;
    return screen;
}

std::shared_ptr<platform::ViewController> instantiateMessageScreen(const platform::SceneName& scene) {
    if (auto screen = platform::Storyboard::instantiateScene(scene)) return screen;
    auto standIn = std::make_shared<platform::ViewController>();
    standIn->setStoryboardIdentity(scene.storyboard, scene.identifier);
    standIn->setTitle(scene.identifier);
    return standIn;
}

}  // namespace pelvar
