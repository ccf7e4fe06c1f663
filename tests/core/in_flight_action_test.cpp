// The in-flight guard: one request per action, ended on every outcome, and
// shared by name with a screen opened again.
#include "core/ui/in_flight_action.h"

#include <gtest/gtest.h>

using namespace pelvar;

TEST(InFlightAction, SecondBeginIsRefusedUntilTheTicketEnds) {
    InFlightAction action;
    auto first = action.begin();
    ASSERT_TRUE(first);
    EXPECT_TRUE(action.isUnderWay());
    EXPECT_FALSE(action.begin());
    first->end();
    EXPECT_FALSE(action.isUnderWay());
    auto again = action.begin();
    EXPECT_TRUE(again);
    // Ending twice (reply handled, then the callback dropped) frees it once.
    again->end();
    again->end();
    EXPECT_TRUE(action.begin());
}

TEST(InFlightAction, DroppedTicketEndsTheAction) {
    InFlightAction action;
    {
        auto ticket = action.begin();
        std::function<void()> callback = [ticket] {};
        ticket.reset();
        EXPECT_TRUE(action.isUnderWay());
        // A request whose callbacks are dropped undelivered.
    }
    EXPECT_FALSE(action.isUnderWay());
}

TEST(InFlightAction, ActionsOfOneNameShareTheirState) {
    auto first = InFlightAction::named("sign-in 10001");
    auto ticket = first.begin();
    ASSERT_TRUE(ticket);
    auto reopened = InFlightAction::named("sign-in 10001");
    EXPECT_TRUE(reopened.isUnderWay());
    EXPECT_FALSE(reopened.begin());
    EXPECT_FALSE(InFlightAction::named("sign-in 10002").isUnderWay());
    EXPECT_FALSE(InFlightAction().isUnderWay());
    int ended = 0;
    reopened.whenEnded([&ended] { ++ended; });
    ticket->end();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(reopened.isUnderWay());
    // The callback ran once; an action that is not under way keeps none.
    reopened.whenEnded([&ended] { ++ended; });
    reopened.begin()->end();
    EXPECT_EQ(ended, 1);
}

TEST(InFlightAction, NameHeldByNobodyStartsFree) {
    {
        auto gone = InFlightAction::named("chat");
        auto ticket = gone.begin();
        ASSERT_TRUE(ticket);
        ticket->end();
    }
    {
        // A ticket outlives its screen: the name stays under way.
        InFlightAction::TicketPtr ticket = InFlightAction::named("chat").begin();
        ASSERT_TRUE(ticket);
        EXPECT_TRUE(InFlightAction::named("chat").isUnderWay());
    }
    EXPECT_FALSE(InFlightAction::named("chat").isUnderWay());
}
