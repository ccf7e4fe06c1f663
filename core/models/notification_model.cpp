/*
 * Computes a notification card's height in the list from its message text. The text is measured in
 * the system font at the card kind's size and width (screen width minus a fixed inset), and 5
 * points are added. A fixed amount for the card's other parts follows, larger when the message has
 * a link. Each height operation keeps its text height in a typeNChangeHeight field, which the
 * field table archives.
 */
#include "core/models/notification_model.h"

#include "platform/ui/font.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_measure.h"

namespace pelvar {

namespace {

// Height of the message text in the system font of that size, wrapped at
// words within the width, without limit downwards (a height of 0 does not
// limit the measure) and without rounding. A message without text measures
// nothing.
double contentHeight(const platform::Value& content, double fontSize, double width) {
    const auto* text = content.text();
    if (!text) return 0;
    return platform::measureText(*text, platform::Font::system(fontSize),
                                 {width, 0})
        .height;
}

double screenWidth() { return platform::Screen::main().size().width; }

}  // namespace

bool NotificationModel::hasLink() const {
    const auto* link = link_url.text();
    return link && link->starts_with("http");
}

double NotificationModel::getType0HeightWithModel() {
    // Example on a 375-point-wide screen: the text gets 311 points, a measure of 40 gives 45, and
    // 45+120 = 165 with a link, or 45+74-14 = 105 without a link and with an empty footer.
    type0ChangeHeight = contentHeight(content, 16, screenWidth() - 64) + 5;
    double height = type0ChangeHeight + (hasLink() ? 120 : 74);
    // No extra line under the card: only an empty footer text counts as none.
    if (const auto* text = footer.text(); text && text->empty()) height -= 14;
    return height;
}

double NotificationModel::getType1HeightWithModel() {
    type1ChangeHeight = contentHeight(content, 14, screenWidth() - 120) + 5;
    // Short texts are raised: a measure of 50 gives 55, which becomes 60, so a thumb card is at
    // least 120 points without a link.
    if (type1ChangeHeight <= 55) type1ChangeHeight = 60;
    return type1ChangeHeight + (hasLink() ? 106 : 60);
}

double NotificationModel::getType2HeightWithModel() {
    type2ChangeHeight = contentHeight(content, 14, screenWidth() - 70) + 5;
    return type2ChangeHeight + (hasLink() ? 266 : 220);
}

const platform::RecordType& NotificationModel::type() {
    // The stored key "type" maps to messageType; the three text heights are stored with the
    // message.
    static const auto table = platform::RecordType::of<NotificationModel>(
        "NotificationModel", {
                                 {"id", &NotificationModel::id},
                                 {"uid", &NotificationModel::uid},
                                 {"type", &NotificationModel::messageType},
                                 {"msgtype", &NotificationModel::msgtype},
                                 {"title", &NotificationModel::title},
                                 {"content", &NotificationModel::content},
                                 {"link_url", &NotificationModel::link_url},
                                 {"addtime", &NotificationModel::addtime},
                                 {"footer", &NotificationModel::footer},
                                 {"img_url", &NotificationModel::img_url},
                                 {"isMe", &NotificationModel::isMe},
                                 {"ispicture", &NotificationModel::ispicture},
                                 {"ImagePath", &NotificationModel::ImagePath},
                                 {"type0ChangeHeight", &NotificationModel::type0ChangeHeight},
                                 {"type1ChangeHeight", &NotificationModel::type1ChangeHeight},
                                 {"type2ChangeHeight", &NotificationModel::type2ChangeHeight},
                             });
    return table;
}

}  // namespace pelvar
