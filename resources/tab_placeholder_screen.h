#pragma once
// A plain screen with a tab's title, standing in for a tab root that is not
// built yet. It answers to the type name of the screen it stands for, so the
// tab shell treats it as that screen (the login gate included).

#include <memory>
#include <string>

#include "platform/ui/view_controller.h"

namespace pelvar {

class TabPlaceholderScreen : public platform::ViewController {
public:
    TabPlaceholderScreen(std::string title, std::string standsFor);
    std::string typeName() const override { return standsFor_; }
    void viewDidLoad() override;

    // A navigation screen with a new placeholder as its root, which belongs
    // to `storyboard` under the name of the screen it stands for.
    static std::shared_ptr<platform::ViewController> inNavigation(const std::string& storyboard, std::string title,
                                                                  std::string standsFor);

private:
    std::string standsFor_;
};

}  // namespace pelvar
