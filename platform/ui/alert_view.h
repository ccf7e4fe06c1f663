#pragma once
// Alerts and action sheets. While one is open it takes every touch; a
// finger chooses one of its buttons, the alert closes and its delegate is
// told the button's index. Alerts number the cancel button 0 and the other
// buttons from 1; action sheets number the destructive button first, then
// the others, and the cancel button last.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view.h"

namespace platform {

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButton(AlertView& alert, long buttonIndex) = 0;
    virtual void alertViewDidDismiss(AlertView& alert, long buttonIndex) { (void)alert, (void)buttonIndex; }
};

class AlertView : public View {
public:
    enum class Style { Alert, ActionSheet };

    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
              std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles);

    Style style() const { return style_; }
    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    // Button titles in index order.
    const std::vector<std::string>& buttonTitles() const { return buttons_; }
    long cancelButtonIndex() const { return cancelIndex_; }
    long destructiveButtonIndex() const { return destructiveIndex_; }
    long addButton(std::string title);
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> d) { delegate_ = std::move(d); }

    void show();
    bool isShown() const;
    // A finger on a button: closes the alert and tells the delegate. False when
    // the alert is not shown or has no such button.
    bool tapButton(long index);
    bool tapButton(const std::string& title);
    // Closes without a finger, telling the delegate the index given.
    void dismiss(long buttonIndex);

    // Open alerts and action sheets, frontmost last.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    static std::shared_ptr<AlertView> frontmost();
    static void closeAll();

protected:
    AlertView(Style style, std::string title, std::weak_ptr<AlertViewDelegate> delegate);
    void setButtons(std::vector<std::string> titles, long cancelIndex, long destructiveIndex);

private:
    Style style_;
    std::string title_;
    std::string message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<std::string> buttons_;
    long cancelIndex_ = -1;
    long destructiveIndex_ = -1;
};

class ActionSheet;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButton(ActionSheet& sheet, long buttonIndex) = 0;
};

class ActionSheet : public AlertView {
public:
    ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                std::vector<std::string> otherButtonTitles);
    std::shared_ptr<ActionSheetDelegate> sheetDelegate() const { return sheetDelegate_.lock(); }
    // Shown from a view of a screen; the sheet itself is screen-wide.
    void showInView(const std::shared_ptr<View>& view);
    std::shared_ptr<View> shownInView() const { return inView_.lock(); }

private:
    friend class AlertView;
    std::weak_ptr<ActionSheetDelegate> sheetDelegate_;
    std::weak_ptr<View> inView_;
};

}  // namespace platform
