#pragma once
// The stand-in services started for a benchmark that sends them requests, and
// requests signed the way the application signs them.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "services/services.h"
#include "services/signature.h"

// `params` with the application's common parameters, signed for `path`.
inline httplib::Params signedParams(services::Parameters params, const std::string& path, const std::string& salt) {
    params["uuid"] = "v80123456789abcdef0123456789abcd";
    params["os"] = "1";
    params["version"] = "100";
    params["rstr"] = "12321";
    params["retype"] = "2";
    params["sign"] = services::requestSignature(params, path, salt);
    params["fkey"] = "plv";
    httplib::Params out;
    for (const auto& [key, value] : params) out.emplace(key, value);
    return out;
}

struct BenchServices {
    std::unique_ptr<services::Services> running;
    std::string salt;
};

// The services with their demo data; nothing running (and the benchmark
// marked as failed) when they cannot start.
inline BenchServices startBenchServices(benchmark::State& state) {
    BenchServices out;
    out.running = services::Services::start();
    if (!out.running) {
        state.SkipWithError("the services did not start");
        return out;
    }
    out.salt = out.running->settings()["signature_salt"].get<std::string>();
    return out;
}
