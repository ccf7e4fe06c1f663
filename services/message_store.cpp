/*
 * Keeps a queue of messages for each account in the messages table. Queueing checks the type and
 * the account, then stores the row. A row with no id of its own takes the row's sequence number as
 * its id. Delivery reads the undelivered rows in sequence order, turns them into reply objects and
 * stamps each with the time, so it hands out each row once. The pending count counts the same rows
 * that delivery would return.
 */
#include "services/message_store.h"

#include <vector>

#include <nlohmann/json.hpp>

namespace services {

bool isKnownMessageType(const std::string& type) {
    // Only these four types are accepted; the comparison is exact and case-sensitive.
    return type == "message" || type == "system" || type == "service" || type == "feedback";
}

std::optional<std::string> queueMessage(Database& db, const MessageSpec& message, std::int64_t now) {
    if (!isKnownMessageType(message.type)) return std::nullopt;
    // An id lookup that finds no row answers nothing, so a message for an account that does not
    // exist is refused before any insert.
    if (!db.queryInteger("SELECT id FROM users WHERE id = ?", {message.userId})) return std::nullopt;
    // An absent footer is stored as SQL NULL, which delivery later turns into a missing "footer"
    // key.
    SqlValue footer = nullptr;
    if (message.footer) footer = *message.footer;
    // The id is filled in below when none was given, from the row's own sequence number.
    if (!db.run("INSERT INTO messages (id, user_id, type, msgtype, title, content, link_url, addtime, footer, "
                "img_url, ispicture) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {message.id.value_or(""), message.userId, message.type, message.msgtype, message.title,
                 message.content, message.linkUrl, message.addtime.value_or(now), footer, message.imgUrl,
                 message.ispicture})) {
        // A failed insert leaves nothing to rename and answers nothing.
        return std::nullopt;
    }
    // The sequence number of the row just inserted; it must be read before any other insert on the
    // database.
    const std::int64_t seq = db.lastInsertId();
    std::string id = message.id.value_or(std::to_string(seq));
    // A row that came without an id gets its sequence number as its id: seq 42 gives id "42". A
    // given id is kept as it is.
    if (!message.id) db.run("UPDATE messages SET id = ? WHERE seq = ?", {id, seq});
    return id;
}

nlohmann::json deliverMessages(Database& db, std::int64_t userId, std::int64_t now) {
    auto statement = db.prepare(
        "SELECT seq, id, user_id, type, msgtype, title, content, link_url, addtime, footer, img_url, ispicture "
        "FROM messages WHERE user_id = ? AND delivered_at IS NULL ORDER BY seq");
    statement.bind({userId});
    nlohmann::json out = nlohmann::json::array();
    std::vector<std::int64_t> delivered;
    while (statement.step()) {
        // Collects each row's sequence number so that the rows can be marked once the read loop is
        // done.
        delivered.push_back(statement.integer(0));
        nlohmann::json message = {
            {"id", statement.text(1)},
            {"uid", std::to_string(statement.integer(2))},
            {"type", statement.text(3)},
            {"msgtype", statement.text(4)},
            {"title", statement.text(5)},
            {"content", statement.text(6)},
            {"link_url", statement.text(7)},
            {"addtime", std::to_string(statement.integer(8))},
            {"img_url", statement.text(10)},
            {"ispicture", statement.integer(11)},
        };
        // The key is present only when a footer was stored, even an empty one.
        if (!statement.isNull(9)) message["footer"] = statement.text(9);
        out.push_back(std::move(message));
    }
    // Each row returned is stamped with the same time, so a second call gives none of them again.
    for (auto seq : delivered) db.run("UPDATE messages SET delivered_at = ? WHERE seq = ?", {now, seq});
    return out;
}

std::int64_t pendingMessageCount(Database& db, std::int64_t userId) {
    // Counts exactly the rows deliverMessages would return at this moment.
    return db.queryInteger("SELECT COUNT(*) FROM messages WHERE user_id = ? AND delivered_at IS NULL", {userId})
        .value_or(0);
}

}  // namespace services
