#pragma once
// One column in the column picker: the column's name on a rounded
// background; selected, it shows in the larger red style without it.

#include <memory>
#include <string>

#include "platform/ui/button.h"

namespace pelvar {

class TagButton;

class TagButtonDelegate {
public:
    virtual ~TagButtonDelegate() = default;
    virtual void clickTagBtn(TagButton& button) = 0;
};

class TagButton : public platform::Button {
public:
    TagButton();

    // A new button of (W - 80) / 4 by 30 points titled `title`.
    static std::shared_ptr<TagButton> initWithTitle(const std::string& title);

    // Restyles only: the control's own selected state is left as it is.
    void setSelected(bool selected) override;
    bool looksSelected() const { return looksSelected_; }
    void clickTagBtn();

    std::shared_ptr<TagButtonDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TagButtonDelegate> d) { delegate_ = std::move(d); }

private:
    std::weak_ptr<TagButtonDelegate> delegate_;
    bool looksSelected_ = false;
};

}  // namespace pelvar
