#pragma once
// How far the bytes a client has sent make up a request: a server gathers
// them without holding a worker, and hands a request over once it is whole.

#include <cstddef>
#include <string_view>

namespace services {

enum class Readiness {
    Incomplete,       // more bytes are to come
    AwaitsContinue,   // a whole head that asks for "100 Continue" before its body
    Whole,            // head and body are here
    ForTheServer,     // the server reads the rest itself (chunked, too large, malformed)
};

// Longest head that is gathered; a longer one goes to the server to refuse.
inline constexpr std::size_t kMaxGatheredHeadBytes = 64 * 1024;

// Where `bytes` (the start of a request) stands; bodies longer than
// `maxGatheredBody` are left for the server to read.
Readiness requestReadiness(std::string_view bytes, std::size_t maxGatheredBody);

}  // namespace services
