#pragma once
// The bound phone number, and the way on to rebinding it.

#include <any>
#include <memory>

#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

class BindPhoneViewController : public platform::ViewController {
public:
    BindPhoneViewController();
    void loadView() override;
    void viewDidLoad() override;
    // Hands itself to the rebinding screen.
    void prepareForSegue(platform::StoryboardSegue& segue, const std::any& sender) override;

    // "手机号: <number>".
    static std::string phoneText(const std::string& phone);

    std::weak_ptr<platform::Label> thePhoneNumber;
};

}  // namespace pelvar
