#pragma once
// The new-message fetch: asks the content service for the messages the
// logged-in account has not received yet, hands each to the message store,
// then tells the one screen waiting for them. Nothing happens while nobody
// is logged in; a failed request stores nothing and tells the waiting screen
// that it failed.

#include <memory>

namespace pelvar {

// A screen that waits for new messages (the notification list, the chat).
class UnReadMessageDelegate {
public:
    virtual ~UnReadMessageDelegate() = default;
    // After a successful fetch, once its messages are stored.
    virtual void getNewMessage() = 0;
    // After a fetch that failed; the store is as it was.
    virtual void newMessageFetchFailed() {}
};

class UnReadMessageManager {
public:
    static UnReadMessageManager& shareManager();
    static UnReadMessageManager& getInstance() { return shareManager(); }

    // Starts one fetch and returns before the reply arrives.
    void loadData();

    // At most one screen waits; the last one set wins, and it drops out by
    // itself when it goes away.
    void setDelegate(const std::shared_ptr<UnReadMessageDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<UnReadMessageDelegate> delegate() const { return delegate_.lock(); }

private:
    UnReadMessageManager() = default;
    std::weak_ptr<UnReadMessageDelegate> delegate_;
};

}  // namespace pelvar
