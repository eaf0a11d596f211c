// An artifact download over 127.0.0.1 (HTTP and HTTPS) into a private folder
// with its SHA-1 computed on the way; reports bytes per second.
#include "LarderServer.h"
#include "TestCertificates.h"

#include "Larder/Client/ArtifactDownload.h"
#include "Larder/Client/BaseClient.h"

#include <Poco/NotificationCenter.h>
#include <Poco/TemporaryFile.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{

constexpr size_t ArtifactSize = 100 * 1024 * 1024;

void download(benchmark::State& state, bool tls)
{
    Larder::Testing::TestCertificates certificates;
    setenv("SSL_CERT_FILE", certificates.caFile().c_str(), 1);
    Larder::Testing::LarderServer server(
        tls ? certificates.serverContext(Larder::Testing::TestCertificates::Server::Trusted)
            : nullptr);
    server.serveFile(1, std::string(ArtifactSize, 'q'));
    Poco::NotificationCenter center;
    Larder::Client::BaseClient client(center);
    client.setServer(server.url());
    Poco::TemporaryFile folder;
    folder.createDirectories();
    Larder::Client::Artifact artifact;
    artifact.id = 1;
    for (auto _ : state)
    {
        Larder::Client::ArtifactDownload run(folder.path());
        run.run(client, artifact, [](float) {});
        benchmark::DoNotOptimize(run.getSha1());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ArtifactSize));
}

void BM_DownloadHttp(benchmark::State& state)
{
    download(state, false);
}
void BM_DownloadHttps(benchmark::State& state)
{
    download(state, true);
}

BENCHMARK(BM_DownloadHttp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DownloadHttps)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
