#include "platform/net/ErrorText.h"

namespace net {

std::string_view TransferErrorText(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return {};
    case CURLE_COULDNT_CONNECT:
        return "Cannot connect to destination host";
    case CURLE_COULDNT_RESOLVE_HOST:
        return "Cannot resolve destination host";
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "Cannot resolve proxy";
    case CURLE_OPERATION_TIMEDOUT:
        return "Request timeout";
    case CURLE_ABORTED_BY_CALLBACK:
        return errors::kAborted;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return errors::kUnsupportedProtocol;
    case CURLE_URL_MALFORMAT:
        return errors::kMalformedUrl;
    case CURLE_GOT_NOTHING:
        return "Received no data in response";
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return "Failed to receive data";
    case CURLE_SEND_ERROR:
        return "Failed to send data";
    case CURLE_TOO_MANY_REDIRECTS:
        return "Redirect limit exceeded";
    case CURLE_WRITE_ERROR:
        return "Failed to write data";
    case CURLE_OUT_OF_MEMORY:
        return "Out of memory";
    case CURLE_PEER_FAILED_VERIFICATION:
        return "Unable to verify the server's certificate";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return "Unable to complete SSL connection";
    case CURLE_BAD_CONTENT_ENCODING:
        return "Failed to decode response";
    default:
        return curl_easy_strerror(code);
    }
}

std::string_view StandardReason(long code) {
    switch (code) {
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 402:
        return "Payment Required";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 406:
        return "Not Acceptable";
    case 407:
        return "Proxy Authentication Required";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 411:
        return "Length Required";
    case 412:
        return "Precondition Failed";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 415:
        return "Unsupported Media Type";
    case 416:
        return "Range Not Satisfiable";
    case 417:
        return "Expectation Failed";
    case 418:
        return "I'm a teapot";
    case 421:
        return "Misdirected Request";
    case 422:
        return "Unprocessable Entity";
    case 425:
        return "Too Early";
    case 426:
        return "Upgrade Required";
    case 428:
        return "Precondition Required";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 451:
        return "Unavailable For Legal Reasons";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    case 505:
        return "HTTP Version Not Supported";
    case 507:
        return "Insufficient Storage";
    case 511:
        return "Network Authentication Required";
    default:
        return {};
    }
}

std::string HttpErrorText(long code, std::string_view reason) {
    if (reason.empty())
        reason = StandardReason(code);
    std::string text = "HTTP/1.1 " + std::to_string(code);
    if (!reason.empty())
        text.append(" ").append(reason);
    return text;
}

std::string BodyTooLargeText(std::string_view url, std::uint64_t limit) {
    return "Response body of '" + std::string(url) + "' exceeds the limit of " +
           std::to_string(limit) + " bytes";
}

} // namespace net
