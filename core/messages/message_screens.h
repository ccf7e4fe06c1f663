#pragma once
// How the message store's system alert and push routing open screens.
//
// Pushing: QHCommonUtil::pushViewController (the selected tab, only while
// logged in, once the tab bar exists, not when the screen is already on top),
// unless another pusher is installed with setMessageScreenPusher.
//
// A message link opens in the web page template, unless another screen
// maker is installed with setLinkScreenMaker.
//
// Screens of other subsystems come from the storyboard registry; while one
// is not registered, a plain screen with that storyboard identity stands in
// for it (the registry logs the scene it did not find).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/scene_name.h"

namespace platform {
class ViewController;
}

namespace pelvar {

// The two kinds of chat screen.
enum ChatType : std::int64_t { ChatTypeFeedback = 1, ChatTypeService = 2 };

// A chat screen opened by code outside its subsystem in a given kind.
class ChatTypeScreen {
public:
    virtual ~ChatTypeScreen() = default;
    virtual void setType(ChatType type) = 0;
};

using MessageScreenPusher = std::function<void(const std::shared_ptr<platform::ViewController>&)>;
using LinkScreenMaker = std::function<std::shared_ptr<platform::ViewController>(const std::string& link)>;

// An empty function puts the default back.
void setMessageScreenPusher(MessageScreenPusher pusher);
void pushMessageScreen(const std::shared_ptr<platform::ViewController>& screen);

void setLinkScreenMaker(LinkScreenMaker maker);
std::shared_ptr<platform::ViewController> makeLinkScreen(const std::string& link);

std::shared_ptr<platform::ViewController> instantiateMessageScreen(const platform::SceneName& scene);

}  // namespace pelvar
