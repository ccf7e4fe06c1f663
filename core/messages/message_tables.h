#pragma once
// Names of the per-account message tables and which messages go where.
// The account identifier becomes part of a table name, so only identifiers
// made of ASCII letters, digits and "_" are accepted, and a table name is
// always written quoted into a statement.

#include <optional>
#include <string>
#include <string_view>

namespace pelvar {

enum class MessageTable { Message, Chat, Feedback };

// True for a non-empty identifier of ASCII letters, digits and "_" only.
bool isUsableAccountId(std::string_view accountId);

// "message" and "system" -> Message, "service" -> Chat, "feedback" -> Feedback.
std::optional<MessageTable> tableForMessageType(std::string_view type);

// "Message_<account>", "Chat_<account>", "Feedback_<account>".
std::string messageTableName(MessageTable table, std::string_view accountId);

// The table name in double quotes, ready to be written into a statement.
std::string quotedMessageTableName(MessageTable table, std::string_view accountId);

}  // namespace pelvar
