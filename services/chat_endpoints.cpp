// The content service's chat: feedback texts and pictures from anyone, and
// the customer-service chat of an account logged in on the device. What
// arrives is kept; each customer-service message gets a short answer that
// the account receives with its next new-message fetch.

#include "platform/base/text.h"
#include "services/message_store.h"
#include "services/router.h"
#include "services/sessions.h"
#include "services/users.h"

namespace services {
namespace {

constexpr const char* kServiceAnswer = "您好，您的消息客服已收到，我们会尽快回复您";
constexpr const char* kImageField = "img";
// Pictures larger than this are refused.
constexpr std::size_t kMaxImageBytes = 8 * 1024 * 1024;

// The application sends a text holding a Chinese ideograph percent-encoded
// whole in a query (on top of the query's own encoding); other texts as
// they are. Such a value arrives as ASCII and decodes to an ideograph.
std::string sentText(const std::string& value) {
    for (unsigned char c : value) {
        if (c >= 0x80) return value;
    }
    const std::string decoded = platform::percentDecode(value);
    for (unsigned char c : decoded) {
        if (c >= 0xE4 && c <= 0xE9) return decoded;
    }
    return value;
}

bool looksLikeImage(const std::string& data) {
    const bool jpeg = data.size() > 3 && static_cast<unsigned char>(data[0]) == 0xFF &&
                      static_cast<unsigned char>(data[1]) == 0xD8;
    const bool png = data.rfind("\x89PNG", 0) == 0;
    return jpeg || png;
}

const UploadedFile* uploadedImage(const ApiRequest& request) {
    for (const auto& file : request.files) {
        if (file.name == kImageField) return &file;
    }
    return nullptr;
}

// A message that could not be kept: the application shows why.
Reply notSaved() { return failure(code::kUnavailable, "保存失败，请稍后再试"); }

bool keep(ServiceContext& ctx, const std::optional<std::int64_t>& uid, const std::string& kind,
          const std::string& msgtype, const std::string& text, const std::string& image,
          const std::string& device) {
    return ctx.db.run(
        "INSERT INTO chat_messages (user_id, kind, msgtype, text, image, device, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {uid ? SqlValue(*uid) : SqlValue(nullptr), kind, msgtype, text, image, device, ctx.clock.nowSeconds()});
}

void answer(ServiceContext& ctx, std::int64_t uid) {
    MessageSpec reply;
    reply.userId = uid;
    reply.type = "service";
    reply.content = kServiceAnswer;
    queueMessage(ctx.db, reply, ctx.clock.nowSeconds());
}

Reply sendText(const ApiRequest& request, ServiceContext& ctx) {
    auto uid = signedInAccount(request, ctx);
    if (!uid) return failure(code::kNotLoggedIn, "请先登录");
    const std::string text = sentText(request.param("text"));
    if (text.empty()) return failure(code::kRefused, "请输入内容");
    if (!keep(ctx, uid, "service", "txt", text, {}, request.param("uuid"))) return notSaved();
    answer(ctx, *uid);
    return success();
}

Reply sendImage(const ApiRequest& request, ServiceContext& ctx) {
    auto uid = signedInAccount(request, ctx);
    if (!uid) return failure(code::kNotLoggedIn, "请先登录");
    const UploadedFile* file = uploadedImage(request);
    if (!file || file->content.size() > kMaxImageBytes || !looksLikeImage(file->content)) {
        return failure(code::kRefused, "图片无效");
    }
    if (!keep(ctx, uid, "service", "thumb", {}, file->content, request.param("uuid"))) return notSaved();
    answer(ctx, *uid);
    return success();
}

// Feedback needs no account: type 1 carries a text, type 2 a picture.
Reply feedback(const ApiRequest& request, ServiceContext& ctx) {
    const std::string& type = request.param("type");
    const std::string device = request.param("uuid");
    if (type == "1") {
        const std::string& text = request.param("text");
        if (text.empty()) return failure(code::kRefused, "请输入内容");
        if (!keep(ctx, std::nullopt, "feedback", "txt", text, {}, device)) return notSaved();
        return success();
    }
    if (type == "2") {
        const UploadedFile* file = uploadedImage(request);
        if (!file || file->content.size() > kMaxImageBytes || !looksLikeImage(file->content)) {
            return failure(code::kRefused, "图片无效");
        }
        if (!keep(ctx, std::nullopt, "feedback", "thumb", {}, file->content, device)) return notSaved();
        return success();
    }
    return failure(code::kRefused, "参数错误");
}

}  // namespace

void addChatEndpoints(Router& router) {
    router.api(ServiceKind::Content, "/api/chat/send_text", sendText);
    router.api(ServiceKind::Content, "/api/chat/send_img", sendImage);
    router.api(ServiceKind::Content, "/api/chat/feedback", feedback);
}

}  // namespace services
