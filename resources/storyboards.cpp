/*
 * Registers all five storyboards in one call, Main first.
 */
#include "resources/storyboards.h"

namespace pelvar {

void registerStoryboards() {
    registerMainStoryboard();
    registerEarnMoneyStoryboard();
    registerIncomeStoryboard();
    registerInviteStoryboard();
    registerPersonalStoryboard();
}

}  // namespace pelvar
