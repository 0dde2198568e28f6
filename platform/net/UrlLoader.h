// The simple URL reader: starts a GET of an http(s), file:// or jar:file:// URL at once and
// gives its text, bytes and error text when done. Used by the downloader for catalog files and
// packaged bundles and by bundle requests. Pumped by the same client as every request.
#pragma once

#include "platform/io/Bytes.h"
#include "platform/net/HttpRequest.h"

#include <cstdint>
#include <string>

namespace net {

class HttpClient;

class UrlLoader {
public:
    // Starts loading on the process's client, or on the one given.
    explicit UrlLoader(std::string url);
    UrlLoader(std::string url, HttpClient& client);

    const std::string& Url() const { return m_request.Url(); }
    bool IsDone() const { return m_request.IsDone(); }
    // Empty while loading and on success; the request's error text otherwise, HTTP errors
    // (code 400 and above) included.
    const std::string& Error() const { return m_request.Error(); }
    // The body (also of an HTTP error answer); empty until done.
    const io::Bytes& Bytes() const { return m_request.Data(); }
    std::string Text() const { return m_request.Text(); }
    float Progress() const { return m_request.DownloadProgress(); }
    std::uint64_t BytesDownloaded() const { return m_request.DownloadedBytes(); }
    // Stops the load: done, with the error "Request aborted".
    void Abort() { m_request.Abort(); }

    const HttpRequest& Request() const { return m_request; }

private:
    HttpRequest m_request;
};

} // namespace net
