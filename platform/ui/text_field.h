#pragma once
// A one-line text field. A tap starts editing (the keyboard comes up); each
// typed character is offered to the delegate first; the return key asks the
// delegate; editing ends when the field resigns.

#include <memory>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"

namespace platform {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& field) { (void)field; return true; }
    virtual void textFieldDidBeginEditing(TextField& field) { (void)field; }
    virtual bool textFieldShouldEndEditing(TextField& field) { (void)field; return true; }
    virtual void textFieldDidEndEditing(TextField& field) { (void)field; }
    // `location` and `length` count UTF-16 units of the current text.
    virtual bool textFieldShouldChangeCharacters(TextField& field, std::size_t location, std::size_t length,
                                                 const std::string& replacement) {
        (void)field, (void)location, (void)length, (void)replacement;
        return true;
    }
    virtual bool textFieldShouldReturn(TextField& field) { (void)field; return true; }
};

enum class KeyboardType { Default, NumberPad, PhonePad, EmailAddress, DecimalPad, URL };
enum class ReturnKeyType { Default, Done, Go, Next, Send, Search };
enum class TextBorderStyle { None, Line, RoundedRect };

class TextField : public Control {
public:
    explicit TextField(Rect frame = {});

    const std::string& text() const { return text_; }
    // Sets the text without asking the delegate (as code does).
    void setText(std::string text) { text_ = std::move(text); }
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string p) { placeholder_ = std::move(p); }
    Font font() const { return font_; }
    void setFont(Font f) { font_ = std::move(f); }
    Color textColor() const { return textColor_; }
    void setTextColor(Color c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool s) { secure_ = s; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType k) { keyboardType_ = k; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType r) { returnKeyType_ = r; }
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle b) { borderStyle_ = b; }
    // What shows: the text (dots when secure), else the placeholder.
    std::string displayedText() const;

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> d) { delegate_ = std::move(d); }

    bool isEditing() const { return editing_; }
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    // Starts editing, when the delegate lets it.
    bool becomeFirstResponder();
    bool resignFirstResponder() override;

    // Keyboard side: a typed text at the end (the delegate may refuse it),
    // the delete key, the return key.
    bool insertText(const std::string& text);
    bool deleteBackward();
    bool pressReturn();

    void touchesEnded(const Touch& touch) override;

private:
    std::string text_;
    std::string placeholder_;
    Font font_ = Font::system(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    bool secure_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    bool editing_ = false;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

}  // namespace platform
