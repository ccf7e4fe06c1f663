#pragma once
// How the feed shows a field of an article: a text as it is, a number as
// its decimal text, anything else (an object, a list, nothing) as "".

#include <string>

#include "platform/base/value.h"

namespace pelvar {

std::string shownText(const platform::Value& field);
// A field read as a number the way the platform reads a text's number: its
// leading number, 0 when there is none.
double numberOf(const platform::Value& field);

}  // namespace pelvar
