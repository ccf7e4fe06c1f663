/*
 * Turns loosely typed article fields into display text and numbers. shownText prefers a text over
 * a number, while numberOf prefers a number over a text.
 */
#include "earning/feed/article_texts.h"

#include "platform/base/text.h"

namespace pelvar {

std::string shownText(const platform::Value& field) {
    if (const std::string* text = field.text()) return *text;
    if (field.isNumber()) return platform::Value::numberText(field);
    return {};
}

double numberOf(const platform::Value& field) {
    if (auto number = field.real()) return *number;
    if (const std::string* text = field.text()) return platform::leadingDouble(*text);
    return 0;
}

}  // namespace pelvar
