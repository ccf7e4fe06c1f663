/*
 * Holds the SQL that builds and removes the whole database the services use, from users and
 * sessions through messages, articles, money records, chat and avatars. createSchema and
 * dropSchema each hand one multi-statement script to Database::execute and return its result, so
 * callers get a single success flag for the entire script.
 */
#include "services/schema.h"

namespace services {
namespace {

// Every statement uses IF NOT EXISTS, so running it again on an existing database is harmless, but
// it never changes a table that is already there. Money is kept as integer cents; an article
// defaults to 10 cents a share and 1 a read. UNIQUE (user_id, day) makes a second sign-in on the
// same day fail, the pair key of invite_dividends allows one row for each inviter and friend, and
// alipay_accounts and avatars hold at most one row a user. sessions.ended_at and
// messages.delivered_at may be NULL.
constexpr const char* kCreate = R"sql(
CREATE TABLE IF NOT EXISTS users (
    id INTEGER PRIMARY KEY,
    phone TEXT NOT NULL UNIQUE,
    password_salt TEXT NOT NULL,
    password_hash TEXT NOT NULL,
    nickname TEXT NOT NULL DEFAULT '',
    sex INTEGER NOT NULL DEFAULT 0,
    headimgurl TEXT NOT NULL DEFAULT '',
    unionid TEXT NOT NULL DEFAULT '',
    invite_code TEXT NOT NULL UNIQUE,
    invited_by INTEGER REFERENCES users(id),
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
    token TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    device TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    ended_at INTEGER
);
CREATE INDEX IF NOT EXISTS sessions_by_user ON sessions(user_id, device);
CREATE TABLE IF NOT EXISTS sms_codes (
    id INTEGER PRIMARY KEY,
    phone TEXT NOT NULL,
    purpose TEXT NOT NULL,
    code TEXT NOT NULL,
    sent_at INTEGER NOT NULL,
    used INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS sms_codes_by_phone ON sms_codes(phone, purpose);
CREATE TABLE IF NOT EXISTS sms_failures (
    id INTEGER PRIMARY KEY,
    phone TEXT NOT NULL,
    failed_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sms_failures_by_phone ON sms_failures(phone, failed_at);
CREATE TABLE IF NOT EXISTS login_failures (
    id INTEGER PRIMARY KEY,
    phone TEXT NOT NULL,
    peer TEXT NOT NULL,
    failed_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS login_failures_by_phone ON login_failures(phone, failed_at);
CREATE INDEX IF NOT EXISTS login_failures_by_peer ON login_failures(peer, failed_at);
CREATE TABLE IF NOT EXISTS messages (
    seq INTEGER PRIMARY KEY,
    id TEXT NOT NULL,
    user_id INTEGER NOT NULL REFERENCES users(id),
    type TEXT NOT NULL,
    msgtype TEXT NOT NULL DEFAULT 'txt',
    title TEXT NOT NULL DEFAULT '',
    content TEXT NOT NULL DEFAULT '',
    link_url TEXT NOT NULL DEFAULT '',
    addtime INTEGER NOT NULL,
    footer TEXT,
    img_url TEXT NOT NULL DEFAULT '',
    ispicture INTEGER NOT NULL DEFAULT 0,
    delivered_at INTEGER
);
CREATE INDEX IF NOT EXISTS messages_by_user ON messages(user_id, delivered_at);
CREATE TABLE IF NOT EXISTS columns (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    position INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS articles (
    id INTEGER PRIMARY KEY,
    column_id INTEGER NOT NULL REFERENCES columns(id),
    title TEXT NOT NULL,
    intro TEXT NOT NULL DEFAULT '',
    tag TEXT NOT NULL DEFAULT '',
    body TEXT NOT NULL DEFAULT '',
    image_seed INTEGER NOT NULL DEFAULT 0,
    read_num INTEGER NOT NULL DEFAULT 0,
    share_num INTEGER NOT NULL DEFAULT 0,
    price_share_cents INTEGER NOT NULL DEFAULT 10,
    price_read_cents INTEGER NOT NULL DEFAULT 1,
    addtime INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS articles_by_column ON articles(column_id, addtime);
CREATE TABLE IF NOT EXISTS shares (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    article_id INTEGER NOT NULL REFERENCES articles(id),
    day INTEGER NOT NULL,
    shared_at INTEGER NOT NULL,
    reward_cents INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS shares_by_user_day ON shares(user_id, article_id, day);
CREATE TABLE IF NOT EXISTS ledger (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    amount_cents INTEGER NOT NULL,
    kind TEXT NOT NULL,
    note TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS ledger_by_user ON ledger(user_id);
CREATE TABLE IF NOT EXISTS sign_ins (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    day INTEGER NOT NULL,
    signed_at INTEGER NOT NULL,
    reward_cents INTEGER NOT NULL,
    UNIQUE (user_id, day)
);
CREATE TABLE IF NOT EXISTS invite_dividends (
    inviter_id INTEGER NOT NULL REFERENCES users(id),
    friend_id INTEGER NOT NULL REFERENCES users(id),
    cents INTEGER NOT NULL,
    PRIMARY KEY (inviter_id, friend_id)
);
CREATE TABLE IF NOT EXISTS alipay_accounts (
    user_id INTEGER PRIMARY KEY REFERENCES users(id),
    account TEXT NOT NULL,
    name TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS income_board (
    uid INTEGER PRIMARY KEY,
    phone TEXT NOT NULL,
    money_cents INTEGER NOT NULL,
    inviter_num INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS chat_messages (
    id INTEGER PRIMARY KEY,
    user_id INTEGER REFERENCES users(id),
    kind TEXT NOT NULL,
    msgtype TEXT NOT NULL,
    text TEXT NOT NULL DEFAULT '',
    image BLOB,
    device TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS avatars (
    user_id INTEGER PRIMARY KEY REFERENCES users(id),
    content_type TEXT NOT NULL,
    picture BLOB NOT NULL,
    version INTEGER NOT NULL,
    uploaded_at INTEGER NOT NULL
);
)sql";

// Tables are dropped before the tables they reference, ending with users, so no table is removed
// while another still points to it; IF EXISTS lets the script run on an empty database.
constexpr const char* kDrop = R"sql(
DROP TABLE IF EXISTS chat_messages;
DROP TABLE IF EXISTS avatars;
DROP TABLE IF EXISTS sign_ins;
DROP TABLE IF EXISTS invite_dividends;
DROP TABLE IF EXISTS income_board;
DROP TABLE IF EXISTS alipay_accounts;
DROP TABLE IF EXISTS ledger;
DROP TABLE IF EXISTS shares;
DROP TABLE IF EXISTS articles;
DROP TABLE IF EXISTS columns;
DROP TABLE IF EXISTS messages;
DROP TABLE IF EXISTS login_failures;
DROP TABLE IF EXISTS sms_failures;
DROP TABLE IF EXISTS sms_codes;
DROP TABLE IF EXISTS sessions;
DROP TABLE IF EXISTS users;
)sql";

}  // namespace

// Returns whatever Database::execute reports for the whole script.
bool createSchema(Database& db) { return db.execute(kCreate); }

bool dropSchema(Database& db) { return db.execute(kDrop); }

}  // namespace services
