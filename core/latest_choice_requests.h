#pragma once
// Saves where the last choice wins (a sex, the Alipay account): the requests
// of one user's action go to the account service one at a time, under one
// ticket of the action. A choice made while one is under way waits for that
// one's answer (replacing any choice already waiting), so the services apply
// the choices in the order they were made and keep the last one, and the
// action stays under way until the last has its answer. Only the latest
// choice's reply reaches its caller; an earlier one is dropped, and so is a
// waiting one whose account is no longer logged in when its turn comes.
// Should the latest choice fail, the last earlier one the services applied
// stands: its answer reaches its caller just before the failure does.

#include <functional>
#include <memory>
#include <string>

#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/user_action.h"

namespace pelvar {

class LatestChoiceRequests {
public:
    LatestChoiceRequests() = delete;

    struct Choice {
        // The service address the choice is posted to.
        std::string url;
        RequestParameters parameters;
        // Whether the busy indicator shows while the choice is on its way.
        bool withShowLoding = true;
        std::function<void(std::shared_ptr<DictionaryDataModel>)> response;
        ErrorResponseCallback errorResponse;
        // A later choice was made, or the account has gone: neither callback
        // will run.
        std::function<void()> dropped;
    };

    // Sends the choice of `action` now, or after the one under way for the
    // logged-in account has its answer.
    static void choose(UserAction action, Choice choice);
};

}  // namespace pelvar
