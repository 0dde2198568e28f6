// The short, stable error texts of requests, which callers log and show: one per kind of
// network failure, and the status line for HTTP errors.
#pragma once

#include <cstdint>
#include <curl/curl.h>
#include <string>
#include <string_view>

namespace net {

// Text for a transfer that ended with a libcurl error.
std::string_view TransferErrorText(CURLcode code);

// "HTTP/1.1 <code> <reason>", the reason as the server sent it, or the standard phrase when the
// server sent none (HTTP/2 has no reason phrase).
std::string HttpErrorText(long code, std::string_view reason);

// A body refused for its size: it names the URL and the limit in bytes.
std::string BodyTooLargeText(std::string_view url, std::uint64_t limit);

// The standard reason phrase of a status code; empty when unknown.
std::string_view StandardReason(long code);

namespace errors {
inline constexpr std::string_view kAborted = "Request aborted";
inline constexpr std::string_view kMalformedUrl = "Malformed URL";
inline constexpr std::string_view kUnsupportedProtocol = "Unsupported Protocol";
} // namespace errors

} // namespace net
