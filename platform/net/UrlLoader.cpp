/*
 * Each constructor ends in the one that sends the GET, so a loader is never left unsent.
 */
#include "platform/net/UrlLoader.h"

#include "platform/net/HttpClient.h"

namespace net {

UrlLoader::UrlLoader(std::string url) : UrlLoader(std::move(url), HttpClient::Shared()) {}

UrlLoader::UrlLoader(std::string url, HttpClient& client)
    : m_request(HttpRequest::Get(std::move(url))) {
    m_request.Send(client);
}

} // namespace net
