/*
 * Pins the exact messages for failed transfers and for HTTP error statuses, so a change in wording
 * shows up here.
 */
#include "platform/net/ErrorText.h"

#include <gtest/gtest.h>

TEST(ErrorTextTests, NetworkFailuresHaveShortStableTexts) {
    const std::pair<CURLcode, const char*> cases[] = {
        {CURLE_COULDNT_CONNECT, "Cannot connect to destination host"},
        {CURLE_COULDNT_RESOLVE_HOST, "Cannot resolve destination host"},
        {CURLE_OPERATION_TIMEDOUT, "Request timeout"},
        {CURLE_GOT_NOTHING, "Received no data in response"},
        {CURLE_RECV_ERROR, "Failed to receive data"},
        {CURLE_PARTIAL_FILE, "Failed to receive data"},
    };
    for (auto [code, text] : cases)
        EXPECT_EQ(net::TransferErrorText(code), text) << code;
}

TEST(ErrorTextTests, HttpErrorsReadAsStatusLines) {
    EXPECT_EQ(net::HttpErrorText(404, "Not Found"), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(net::HttpErrorText(404, "Nothing Here"), "HTTP/1.1 404 Nothing Here");
    // With no reason given, the standard one for the status is filled in. 599 has none, so the
    // text ends at the number, without a trailing space.
    EXPECT_EQ(net::HttpErrorText(503, ""), "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(net::HttpErrorText(599, ""), "HTTP/1.1 599");
}
