#pragma once
// Builds a Value from a JSON reader's events (a value, a key, a container
// opened or closed), with the depth limit and a repeated key keeping its last
// value. Shared by every reader, so each reads a document to the same Value.

#include <string>
#include <utility>
#include <vector>

#include "platform/base/json.h"
#include "platform/base/value.h"

namespace platform::json {

class ValueBuilder {
public:
    Value result;
    std::string error;

    ValueBuilder() {
        stack_.reserve(kDepthExpected);
        keys_.reserve(kDepthExpected);
    }

    // The value is made where it is kept, from what makes it.
    template <typename Making>
    bool put(Making&& making) {
        if (stack_.empty()) {
            result = Value(std::forward<Making>(making));
        } else if (auto list = stack_.back().list()) {
            list->emplace_back(std::forward<Making>(making));
        } else {
            // The key is moved in: a repeated key keeps its last value.
            auto [entry, added] = stack_.back().dictionary()->try_emplace(std::move(keys_.back()),
                                                                         std::forward<Making>(making));
            if (!added) entry->second = Value(std::forward<Making>(making));
        }
        return true;
    }
    bool key(std::string k) {
        keys_.back() = std::move(k);
        return true;
    }
    bool openDictionary() { return open(Value(Dictionary{})); }
    bool openList() { return open(Value(List{})); }
    bool close() {
        Value done = std::move(stack_.back());
        stack_.pop_back();
        keys_.pop_back();
        return put(std::move(done));
    }

private:
    // Room for the containers open at once in a typical reply, made once.
    static constexpr std::size_t kDepthExpected = 8;

    std::vector<Value> stack_;
    std::vector<std::string> keys_;

    bool open(Value container) {
        if (static_cast<int>(stack_.size()) >= kMaxDepth) {
            error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        stack_.push_back(std::move(container));
        keys_.emplace_back();
        return true;
    }
};

}  // namespace platform::json
