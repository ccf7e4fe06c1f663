#pragma once
// Builds a Value from a JSON reader's events (a value, a key, a container
// opened or closed), with the depth limit and a repeated key keeping its last
// value. Shared by every reader, so each reads a document to the same Value.
//
// Every value is made where it stays: a container is placed in its parent
// when it opens, and the builder keeps only where the open containers are.
// The parent of an open container is never written meanwhile (values go to
// the innermost one), so those places stay put until it closes.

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

    ValueBuilder() { open_.reserve(kDepthExpected); }

    template <typename Making>
    bool put(Making&& making) {
        place(std::forward<Making>(making));
        return true;
    }
    // The next value of the open dictionary goes under `k`; a repeated key
    // gets the new value in place of the old.
    bool key(std::string&& k) {
        Open& top = open_.back();
        top.slot = &(*top.container->dictionary())[std::move(k)];
        return true;
    }
    bool openDictionary() { return open(Dictionary{}); }
    bool openList() { return open(List{}); }
    bool close() {
        open_.pop_back();
        return true;
    }

private:
    // Room for the containers open at once in a typical reply, made once.
    static constexpr std::size_t kDepthExpected = 8;

    struct Open {
        Value* container;
        // In a dictionary: the entry of the last key read.
        Value* slot = nullptr;
    };
    std::vector<Open> open_;

    // Makes the next value where it stays: the document, the entry of the
    // last key read, or the end of the open list.
    template <typename Making>
    Value& place(Making&& making) {
        if (open_.empty()) {
            result = Value(std::forward<Making>(making));
            return result;
        }
        Open& top = open_.back();
        if (top.slot) {
            *top.slot = Value(std::forward<Making>(making));
            return *top.slot;
        }
        return top.container->list()->emplace_back(std::forward<Making>(making));
    }

    template <typename Container>
    bool open(Container&& empty) {
        if (static_cast<int>(open_.size()) >= kMaxDepth) {
            error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        open_.push_back(Open{&place(std::forward<Container>(empty))});
        return true;
    }
};

}  // namespace platform::json
