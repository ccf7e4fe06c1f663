#include "core/messages/message_tables.h"

namespace pelvar {

bool isUsableAccountId(std::string_view accountId) {
    if (accountId.empty()) return false;
    for (const char c : accountId) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_') return false;
    }
    return true;
}

std::optional<MessageTable> tableForMessageType(std::string_view type) {
    if (type == "message" || type == "system") return MessageTable::Message;
    if (type == "service") return MessageTable::Chat;
    if (type == "feedback") return MessageTable::Feedback;
    return std::nullopt;
}

std::string messageTableName(MessageTable table, std::string_view accountId) {
    std::string prefix;
    switch (table) {
    case MessageTable::Message:
        prefix = "Message_";
        break;
    case MessageTable::Chat:
        prefix = "Chat_";
        break;
    case MessageTable::Feedback:
        prefix = "Feedback_";
        break;
    }
    return prefix + std::string(accountId);
}

std::string quotedMessageTableName(MessageTable table, std::string_view accountId) {
    // The account identifier has been checked to hold no quote; the quotes
    // keep the name an identifier whatever it spells (a keyword included).
    return "\"" + messageTableName(table, accountId) + "\"";
}

}  // namespace pelvar
