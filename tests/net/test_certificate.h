/*
 * Builds a P-256 key and a certificate signed by that same key, valid from an hour ago to a day
 * ahead. It writes both as files for a test server to load and a client to trust.
 */
#pragma once
// A self-signed certificate made on the spot, written as PEM files, for
// HTTPS tests.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace nettest {

struct CertificateFiles {
    std::string certificate;
    std::string privateKey;
};

// A certificate for `subjectAltName` (as "IP:127.0.0.1" or "DNS:example.test"),
// written into `directory` under `name`.
inline CertificateFiles makeSelfSignedCertificate(const std::filesystem::path& directory, const std::string& name,
                                                  const std::string& subjectAltName) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    // Version value 2 means an X.509 v3 certificate, which the extensions added below need.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600L * 24);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* subject = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("pelvar test"), -1,
                               -1, 0);
    // The issuer equals the subject, and the extension context names the certificate as both,
    // which makes it self-signed.
    X509_set_issuer_name(cert.get(), subject);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
    // subjectAltName lets a client match the host it connected to, and CA:TRUE lets the
    // certificate act as its own trust anchor.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, subjectAltName.c_str()},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        X509_add_ext(cert.get(), extension, -1);
        // X509_add_ext stores its own copy, so the extension made here is freed.
        X509_EXTENSION_free(extension);
    }
    X509_sign(cert.get(), key.get(), EVP_sha256());

    // If a file cannot be opened it is not written, but its path is still returned.
    CertificateFiles files{(directory / (name + ".crt")).string(), (directory / (name + ".key")).string()};
    if (FILE* out = std::fopen(files.certificate.c_str(), "w")) {
        PEM_write_X509(out, cert.get());
        std::fclose(out);
    }
    if (FILE* out = std::fopen(files.privateKey.c_str(), "w")) {
        // The key is written without a cipher, so it loads without a passphrase.
        PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(out);
    }
    return files;
}

}  // namespace nettest
