#pragma once
// A view showing text: plain text in one font and colour, or attributed text.

#include <optional>
#include <string>

#include "platform/ui/attributed_text.h"
#include "platform/ui/text_measure.h"
#include "platform/ui/view.h"

namespace platform {

enum class TextAlignment { Left, Center, Right, Justified };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

class Label : public View {
public:
    explicit Label(Rect frame = {});

    const std::string& text() const { return text_; }
    void setText(std::string text);
    Font font() const { return font_; }
    void setFont(Font f) { font_ = std::move(f); }
    Color textColor() const { return textColor_; }
    void setTextColor(Color c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    // 0: as many lines as the text needs.
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int n) { lines_ = n; }
    LineBreakMode lineBreakMode() const { return lineBreak_; }
    void setLineBreakMode(LineBreakMode m) { lineBreak_ = m; }
    // Attributed text replaces the plain text; setting plain text drops it.
    const std::optional<AttributedText>& attributedText() const { return attributed_; }
    void setAttributedText(AttributedText t);
    bool adjustsFontSizeToFitWidth() const { return adjusts_; }
    void setAdjustsFontSizeToFitWidth(bool a) { adjusts_ = a; }
    // How far a one-line text that adjusts to its width may shrink, as a
    // fraction of the font's size (0: as far as it must).
    double minimumScaleFactor() const { return minimumScale_; }
    void setMinimumScaleFactor(double s) { minimumScale_ = s; }
    // The font the text is drawn in: the label's own, or the same font
    // shrunk (down to the minimum scale) where a one-line text that adjusts
    // is wider than the frame.
    Font displayedFont() const;

    // The lines as drawn in the current width.
    std::vector<TextLine> displayedLines() const;
    Size sizeThatFits(Size size) const override;

private:
    std::string text_;
    Font font_ = Font::system(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    int lines_ = 1;
    LineBreakMode lineBreak_ = LineBreakMode::TruncateTail;
    std::optional<AttributedText> attributed_;
    bool adjusts_ = false;
    double minimumScale_ = 0;
    // The last measure and what it was taken of.
    struct Measure {
        std::string text;
        Font font;
        double maxWidth = 0;
        int lines = 0;
        Size size;
    };
    mutable std::optional<Measure> measured_;
};

}  // namespace platform
