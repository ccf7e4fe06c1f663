#pragma once
// The content of one share as the calling screen hands it over: a dictionary
// {"title", "content", "link", "imgUrl"} of texts. A missing value, or one
// that is not text, reads as empty text (a number as its decimal text).

#include <string>

#include "platform/base/value.h"

namespace pelvar {

struct ShareParameters {
    std::string title;
    std::string content;
    std::string link;
    std::string imgUrl;

    static ShareParameters from(const platform::Dictionary& parameters);
    platform::Dictionary toDictionary() const;
};

}  // namespace pelvar
