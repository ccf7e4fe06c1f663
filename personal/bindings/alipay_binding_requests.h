#pragma once
// The Alipay bindings on their way to the account service, one at a time. A
// binding asked for while another is under way waits for that one's reply
// (replacing any binding already waiting), so the services apply the
// bindings in the order they were asked for and keep the last one. Only the
// latest binding's reply reaches its caller; an earlier one is dropped.

#include <functional>
#include <memory>

#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"

namespace pelvar {

class AlipayBindingRequests {
public:
    AlipayBindingRequests() = delete;

    struct Binding {
        // "uid", "pay_account" and "pay_name".
        RequestParameters parameters;
        std::function<void(std::shared_ptr<DictionaryDataModel>)> response;
        ErrorResponseCallback errorResponse;
        // A later binding was asked for, or the account has gone: neither
        // callback will run.
        std::function<void()> dropped;
    };

    // Sends the binding now, or after the one under way has its answer.
    static void bind(Binding binding);
};

}  // namespace pelvar
