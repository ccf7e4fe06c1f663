// The generated pictures: "/images/thumb/N.jpg" and "/images/avatar/N.png".

#include <map>
#include <mutex>

#include "services/images.h"
#include "services/router.h"
#include "services/users.h"

namespace services {
namespace {

// The number in "<prefix>N<suffix>", if the path is exactly that.
std::optional<std::int64_t> numberBetween(const std::string& path, const std::string& prefix, const std::string& suffix) {
    // Requires the path to start with prefix, end with suffix, and have at least one character
    // between them. That middle goes to parseId, and whatever parseId rejects gives nullopt;
    // "/images/thumb/.jpg" fails on length alone.
    if (path.size() <= prefix.size() + suffix.size() || path.rfind(prefix, 0) != 0) return std::nullopt;
    if (path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) return std::nullopt;
    return parseId(path.substr(prefix.size(), path.size() - prefix.size() - suffix.size()));
}

Reply imageReply(const std::optional<std::string>& bytes, const char* contentType) {
    // A failed encoding is answered with 503 and a small HTML page instead of an image.
    if (!bytes) return htmlReply("<p>image unavailable</p>", 503);
    Reply reply;
    reply.contentType = contentType;
    reply.body = *bytes;
    // A picture depends only on its seed, so clients may keep it for a day.
    reply.headers.emplace_back("Cache-Control", "max-age=86400");
    return reply;
}

Reply notFound() { return htmlReply("<p>not found</p>", 404); }

Reply thumbnail(const ApiRequest& request, ServiceContext&) {
    auto seed = numberBetween(request.path, "/images/thumb/", ".jpg");
    // Only seeds up to 1,000,000 produce a picture; larger or unparsable ones get 404.
    if (!seed || *seed > 1'000'000) return notFound();
    return imageReply(images::thumbnailJpeg(*seed), "image/jpeg");
}

Reply avatar(const ApiRequest& request, ServiceContext&) {
    auto seed = numberBetween(request.path, "/images/avatar/", ".png");
    if (!seed || *seed > 1'000'000) return notFound();
    return imageReply(images::avatarPng(*seed), "image/png");
}

}  // namespace

void addImageFiles(Router& router) {
    // Both are registered by prefix, so every path under each reaches its handler, which answers
    // 404 unless the path has the exact number form.
    router.pagePrefixReadingOnly(ServiceKind::Content, "/images/thumb/", thumbnail);
    router.pagePrefixReadingOnly(ServiceKind::Content, "/images/avatar/", avatar);
}

}  // namespace services
