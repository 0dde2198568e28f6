/*
 * Answers GET requests with the bytes of files below one root folder: the request path is resolved
 * to a file, the file is read into memory whole, and its bytes go out at once or in timed slices.
 * Start installs the handler, binds, and only then lets the BoundedHttpServer run it on its worker
 * threads. The handler may run on several of them at once, so it works from settings fixed at
 * construction and from atomics. Stop raises a flag that paced answers poll, then joins the
 * workers, after which Start may be called again. PointChannelRowsAt is separate and edits the
 * loaded package table.
 */
#include "apps/player/ContentServer.h"

#include "apps/player/BoundedHttpServer.h"
#include "platform/base/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/assets/Resources.h"
#include "platform/io/File.h"
#include "platform/io/PackageUrl.h"
#include "src/foundation/PackageConfig.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <httplib.h>
#include <memory>
#include <string_view>

namespace player {
namespace {

// The match is case-sensitive, so "a.JSON" is sent as application/octet-stream. The views refer to
// string literals and stay valid after the return.
std::string_view ContentType(std::string_view path) {
    if (path.ends_with(".json")) {
        return "application/json";
    }
    if (path.ends_with(".txt") || path.ends_with(".dat")) {
        return "text/plain; charset=utf-8";
    }
    return "application/octet-stream";
}

} // namespace

std::optional<std::string> ServedFile(const std::string& root, std::string_view requestPath) {
    // httplib has decoded the path; the name must stay below the root once normalised.
    while (requestPath.starts_with('/')) {
        requestPath.remove_prefix(1);
    }
    const auto name = io::NormalizeEntryName(requestPath);
    if (!name) {
        return std::nullopt;
    }
    std::string file = root + "/" + *name;
    if (!io::File::Exists(file)) {
        return std::nullopt;
    }
    // A link inside the folder may lead anywhere: what it resolves to must lie below the root.
    std::error_code error;
    // The second call overwrites the error of the first, but a failed first call leaves `real`
    // empty, which the component check below rejects.
    const std::filesystem::path real = std::filesystem::canonical(file, error);
    const std::filesystem::path realRoot = std::filesystem::canonical(root, error);
    if (error) {
        return std::nullopt;
    }
    // Compares whole path components, not characters: with the root /srv/data, /srv/database/x
    // differs at the second name and is refused, though its text begins with the root's.
    const auto [rootEnd, fileAt] =
        std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
    if (rootEnd != realRoot.end()) {
        return std::nullopt;
    }
    return file;
}

ContentServer::ContentServer(std::string root, std::size_t bytesPerSecond,
                             ContentServerLimits limits)
    : m_root(std::move(root)), m_bytesPerSecond(bytesPerSecond), m_limits(limits) {
    if (!io::Directory::Exists(m_root)) {
        throw engine::IOException("Content folder not found: " + m_root);
    }
    // ServedFile adds its own "/" after the root, so "/srv/content//" becomes "/srv/content"; a
    // root of "/" alone is kept.
    while (m_root.size() > 1 && m_root.back() == '/') {
        m_root.pop_back();
    }
}

ContentServer::~ContentServer() {
    Stop();
}

void ContentServer::Start() {
    if (m_server) {
        throw engine::InvalidOperationException("The content server is running already.");
    }
    // One answer per connection (the bounded server's way): an idle kept-alive connection
    // would hold a worker and Stop.
    m_server = std::make_unique<BoundedHttpServer>(
        ConnectionLimits{m_limits.requestTime, m_limits.clientTimeout, m_limits.workers});
    // GET requests carry no body: any body is refused (413) before it is read.
    m_server->set_payload_max_length(0);
    // Lowered before any worker exists: left raised by an earlier Stop, it would end each paced
    // answer at its first slice.
    m_stopping = false;
    m_server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        ++m_requests;
        if (request.ranges.size() > m_limits.maxRanges) {
            response.status = 416;
            response.set_content("Too many ranges", "text/plain");
            return;
        }
        const std::optional<std::string> file = ServedFile(m_root, request.path);
        if (!file) {
            response.status = 404;
            response.set_content("Not found", "text/plain");
            return;
        }
        try {
            // Shared, because httplib calls the content provider after this handler has returned
            // and the bytes must live until then.
            auto bytes = std::make_shared<io::Bytes>(io::File::ReadAllBytes(*file));
            // A rate of 0 has to leave here, since the paced answer divides by the rate.
            if (m_bytesPerSecond == 0) {
                response.set_content(reinterpret_cast<const char*>(bytes->data()), bytes->size(),
                                     std::string(ContentType(*file)).c_str());
                return;
            }
            const std::size_t rate = m_bytesPerSecond;
            response.set_content_provider(
                bytes->size(), std::string(ContentType(*file)).c_str(),
                [this, bytes, rate](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (m_stopping) {
                        return false;
                    }
                    // A tenth of a second's worth per write, so that the pace stays even.
                    const std::size_t chunk =
                        std::min(bytes->size() - offset, std::max<std::size_t>(1, rate / 10));
                    // At 1,000,000 bytes per second a slice is 100,000 bytes and the sleep 100 ms.
                    // Below 10 bytes per second, rate / 10 is 0 and the slice becomes 1 byte, so
                    // at a rate of 5 the sleep is 200 ms.
                    std::this_thread::sleep_for(std::chrono::microseconds(
                        static_cast<long long>(chunk) * 1'000'000 / static_cast<long long>(rate)));
                    return sink.is_writable() &&
                           sink.write(reinterpret_cast<const char*>(bytes->data()) + offset, chunk);
                });
        } catch (const engine::IOException& e) {
            // Reached when the read fails although ServedFile found the file, for example because
            // it was removed in between.
            response.status = 500;
            response.set_content(e.what(), "text/plain");
        }
    });

    m_port = m_server->BindToAnyPort("127.0.0.1");
    if (m_port <= 0) {
        // Without the reset a later Start would report a server that is running already.
        m_server.reset();
        m_port = 0;
        throw engine::IOException("Cannot bind a port on 127.0.0.1 for the content server.");
    }
    // Connections are accepted once bound (the listening queue holds them meanwhile).
    m_server->Start();
}

void ContentServer::Stop() {
    if (!m_server) {
        return;
    }
    // Must come before the join inside the server's Stop: a paced worker looks at this flag after
    // its current sleep and gives up its answer.
    m_stopping = true;
    m_server->Stop();
    m_server.reset();
}

std::string ContentServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::size_t PointChannelRowsAt(const std::string& url) {
    const auto table = engine::Resources::Load<PackageConfig>(PackageConfig::kResourcePath);
    if (!table) {
        engine::Log::Warning(std::string("floorglow-player: no package table ") +
                             PackageConfig::kResourcePath + " in the resources to point at " + url);
        return 0;
    }
    // The reference matters: the rows are changed inside the loaded table, and a copy would lose
    // the URL. A table without rows gives 0 with no warning.
    for (PackageInfo& row : table->list) {
        row.txtFtpServer = url;
        row.ftpServer = url;
    }
    return table->list.size();
}

} // namespace player
