#pragma once
// The base of views that send actions: buttons, text fields, page controls.
// A touch that ends inside an enabled control sends its touch-up-inside actions.

#include <string>
#include <vector>

#include "platform/ui/action.h"
#include "platform/ui/view.h"

namespace platform {

enum class ControlEvent {
    TouchDown,
    TouchUpInside,
    TouchUpOutside,
    ValueChanged,
    EditingDidBegin,
    EditingChanged,
    EditingDidEnd,
    EditingDidEndOnExit,
};

enum class ControlState { Normal, Highlighted, Disabled, Selected };

class Control : public View {
public:
    using View::View;

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool s) { selected_ = s; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h) { highlighted_ = h; }
    // The state whose look applies now.
    ControlState state() const;

    void addAction(ControlEvent event, std::string name, std::function<void(Control&)> run);
    template <class T, class M>
    void addTarget(const std::shared_ptr<T>& target, M method, std::string name,
                   ControlEvent event = ControlEvent::TouchUpInside) {
        addAction(event, std::move(name), weakAction<Control>(target, method));
    }
    void removeActions(ControlEvent event);
    // The names of the actions for `event` ("clickLoginButton:").
    std::vector<std::string> actionNames(ControlEvent event = ControlEvent::TouchUpInside) const;
    void sendActions(ControlEvent event);

    View* hitTest(Point p) override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

private:
    struct Entry {
        ControlEvent event;
        TargetAction<Control> action;
    };
    std::vector<Entry> actions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace platform
