/*
 * Builds and checks the request signature. requestSignature drops the signature fields (and the
 * text for two chat paths), joins the rest in key order between the prefix and the salt, and
 * digests the result. verifySignature checks sign and fkey before it compares that digest.
 */
#include "services/signature.h"

#include "services/digest.h"

namespace services {

const char* verdictName(SignatureVerdict verdict) {
    switch (verdict) {
        case SignatureVerdict::Valid: return "valid";
        case SignatureVerdict::Missing: return "missing";
        case SignatureVerdict::WrongKey: return "wrong-fkey";
        case SignatureVerdict::Mismatch: return "mismatch";
    }
    // Reached only for a value outside the enumerators.
    return "mismatch";
}

std::string sortedConcatenation(const Parameters& parameters) {
    // std::map over std::string orders by char_traits<char>::compare, which
    // compares as unsigned bytes: the order the client sorts in.
    std::string out;
    // Example: {"b":"2","a":"1"} gives "a1b2"; an empty value adds only its key.
    for (const auto& [key, value] : parameters) {
        out += key;
        out += value;
    }
    return out;
}

bool excludesTextFromSignature(std::string_view path) {
    return path == "/api/chat/send_text" || path == "/api/chat/feedback";
}

std::string requestSignature(const Parameters& parameters, std::string_view path, std::string_view salt) {
    // Works on a copy, so the caller's map keeps sign and fkey.
    Parameters signedSet = parameters;
    signedSet.erase("sign");
    signedSet.erase("fkey");
    if (excludesTextFromSignature(path)) signedSet.erase("text");
    std::string text(kSignaturePrefix);
    text += sortedConcatenation(signedSet);
    text += salt;
    return digest::md5UpperHex(text);
}

SignatureVerdict verifySignature(const Parameters& parameters, std::string_view path, std::string_view salt) {
    auto sign = parameters.find("sign");
    // An absent or empty sign is Missing even when fkey is also wrong; fkey must equal the prefix
    // exactly.
    if (sign == parameters.end() || sign->second.empty()) return SignatureVerdict::Missing;
    auto fkey = parameters.find("fkey");
    if (fkey == parameters.end() || fkey->second != kSignaturePrefix) return SignatureVerdict::WrongKey;
    const std::string expected = requestSignature(parameters, path, salt);
    // The comparison takes the same time wherever the strings first differ.
    return digest::constantTimeEqual(expected, sign->second) ? SignatureVerdict::Valid : SignatureVerdict::Mismatch;
}

}  // namespace services
