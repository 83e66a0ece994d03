// Certificate checks stay on: a self-signed loopback server is refused unless its certificate is trusted.
#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Poll.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>

namespace isles::net {
namespace {

// Writes a self-signed certificate for 127.0.0.1 and its key as PEM files.
bool MakeCertificate(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starts a minute in the past, so a small clock difference does not make it not yet valid, and
    // lasts for an hour from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    // Points into the certificate, which keeps ownership, so it is filled in place and not freed
    // here.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same, which is what makes the certificate self-signed.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // Clients compare an IP address with the IP entries of this extension, so the common name
    // alone would not be enough for the connection.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(cert, san, -1);
    // X509_add_ext stores a copy, so this one has to be freed here.
    X509_EXTENSION_free(san);
    // Signing comes last, because the signature covers the fields set above and a later change
    // would break it.
    X509_sign(cert, key, EVP_sha256());
    FILE* c = std::fopen(certPath.c_str(), "w");
    FILE* k = std::fopen(keyPath.c_str(), "w");
    // The null cipher leaves the key unencrypted, so the server can load it without a password.
    bool ok = c && k && PEM_write_X509(c, cert) && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    if (c) std::fclose(c);
    if (k) std::fclose(k);
    X509_free(cert);
    // The certificate holds its own reference to the key, so both are freed.
    EVP_PKEY_free(key);
    return ok;
}

// Both clients ask the same server for the same URL, so the trusted certificate given to the
// second one is the only difference.
TEST(TlsTest, UntrustedCertificateFailsAndTrustedOneWorks) {
    Debug::SetConsoleFallback(false);
    // The process id keeps test runs at the same time from sharing a folder.
    auto folder = std::filesystem::temp_directory_path() / ("isles-tls-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string cert = (folder / "cert.pem").string(), key = (folder / "key.pem").string();
    ASSERT_TRUE(MakeCertificate(cert, key));

    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    server.set_keep_alive_max_count(1);
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/hello";

    HttpClient strict;
    auto refused = strict.Get(url);
    PollUntil([&] { return refused.IsDone(); }, std::chrono::seconds(10));
    EXPECT_TRUE(refused.Failed());

    HttpClient trusting(HttpClient::Options{cert});
    auto accepted = trusting.Get(url);
    PollUntil([&] { return accepted.IsDone(); }, std::chrono::seconds(10));
    ASSERT_TRUE(accepted.Succeeded()) << accepted.Error().message;
    EXPECT_EQ(accepted.Value().body, "hi");

    // Listening blocks the thread until the server stops, so stop() has to come before join().
    server.stop();
    thread.join();
    std::filesystem::remove_all(folder);
    Debug::SetConsoleFallback(true);
}

}  // namespace
}  // namespace isles::net
