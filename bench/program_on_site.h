#pragma once

// What the benchmarks that drive the whole program share: tarnbay-site's data set and servers
// on loopback, and a program set up in a fresh directory with every fixed address on one of
// them. Failures print the reason under the benchmark's name and give null.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "data_set.h"
#include "faults.h"
#include "net/remote_sites.h"
#include "site_server.h"

namespace bench {

inline std::unique_ptr<site::DataSet> LoadSiteData(const char* bench_name) {
    std::string error;
    std::unique_ptr<site::DataSet> data = site::LoadDataSet(site::DefaultDataDirectory(), error);
    if (!data) std::fprintf(stderr, "%s: %s\n", bench_name, error.c_str());
    return data;
}

// A started server on an ephemeral port, misbehaving as the faults say.
inline std::unique_ptr<site::SiteServer> StartSite(const site::DataSet& data,
                                                   std::vector<site::FaultRule> faults,
                                                   const char* bench_name) {
    site::ServerOptions options;
    options.port = 0;
    options.faults = std::move(faults);
    auto server = std::make_unique<site::SiteServer>(data, options);
    std::string error;
    if (!server->Start(error)) {
        std::fprintf(stderr, "%s: %s\n", bench_name, error.c_str());
        return nullptr;
    }
    return server;
}

// A fresh program directory with the page file in it; every question answered No; both sites
// at the server on `port`.
inline app::ProgramSetup SetupOnSite(const char* bench_name, int port,
                                     std::filesystem::path& directory) {
    directory = std::filesystem::temp_directory_path() /
                (std::string(bench_name) + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    const std::string host_port = std::to_string(port);
    app::ProgramSetup setup;
    setup.store_directory = directory.string();
    setup.result_page_path = (directory / "tmp.html").string();
    setup.addresses =
        net::RemoteAddressesFor("bus.localhost:" + host_port, "ostrel.localhost:" + host_port);
    setup.answer_questions = [](const std::string&, const std::string&) { return false; };
    return setup;
}

}  // namespace bench
