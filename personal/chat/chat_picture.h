#pragma once
// A picked chat picture on its way to the service: scaled to the screen's
// width, encoded (PNG, or JPEG of the best quality where PNG fails) and
// written to "Documents/image<token>.png", where the own bubble reads it
// back. The token is an identifier of our own, new for every picture; a file
// that exists already is never overwritten. Files are never deleted.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/value.h"
#include "platform/ui/image.h"

namespace pelvar {

// The picture scaled to `width` points wide, keeping its proportions, at scale 1.
std::optional<platform::Image> scaledToSizeWithImage(const platform::Image& image, double width);

// PNG of the pixels, or the JPEG of quality 1.0 where that fails.
std::optional<platform::Bytes> chatPictureData(const platform::Image& image);

// A new random identifier (a UUID's text) for the next picture's file name.
std::string newChatPictureToken();

// Writes the data under the Documents folder (made when missing) as
// "/image<token>.png"; the full path, or nothing when it cannot be written
// (a file of that name exists already included).
std::optional<std::filesystem::path> writeChatPicture(const platform::Bytes& data, const std::string& token);

}  // namespace pelvar
