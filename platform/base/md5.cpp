#include "platform/base/md5.h"

#include <openssl/evp.h>

#include <memory>

namespace platform {
namespace {

// Fetched once: OpenSSL looks the algorithm up in its providers on every
// digest otherwise, which costs more than hashing a request's parameters.
const EVP_MD* md5Algorithm() {
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> algorithm(EVP_MD_fetch(nullptr, "MD5", nullptr),
                                                                          &EVP_MD_free);
    return algorithm.get();
}

// One digest context per thread, made once and started afresh for each
// digest: making and freeing a context costs as much as hashing a short text.
EVP_MD_CTX* threadContext() {
    thread_local const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                                       &EVP_MD_CTX_free);
    return context.get();
}

std::string hexDigest(std::string_view bytes, const char* digits) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const EVP_MD* algorithm = md5Algorithm();
    EVP_MD_CTX* context = threadContext();
    if (!algorithm || !context || EVP_DigestInit_ex(context, algorithm, nullptr) != 1 ||
        EVP_DigestUpdate(context, bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context, digest, &length) != 1) {
        return {};
    }
    std::string out(length * 2, '\0');
    for (unsigned int i = 0; i < length; ++i) {
        out[2 * i] = digits[digest[i] >> 4];
        out[2 * i + 1] = digits[digest[i] & 0xF];
    }
    return out;
}

}  // namespace

std::string md5Hex(std::string_view bytes) { return hexDigest(bytes, "0123456789abcdef"); }

std::string md5HexUpper(std::string_view bytes) { return hexDigest(bytes, "0123456789ABCDEF"); }

}  // namespace platform
