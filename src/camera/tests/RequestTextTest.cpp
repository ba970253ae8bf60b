/*
 * Tests the request text: CRequestTemplate takes the host, the Basic credentials text and the
 * Connection value, and Build(path) lays out a GET request line with Host, Authorization and
 * Connection headers and a blank line. SignedDecimal writes integers with an explicit sign.
 */
#include "camera/HttpCameraBehaviour.h"
#include "camera/RequestTemplate.h"

#include <gtest/gtest.h>

namespace {

TEST(RequestTemplate, LaysOutRequestLineAndThreeHeaders) {
    // The credentials are passed already encoded; Build only puts "Basic " before them.
    const CRequestTemplate request("192.168.0.90", "YWRtaW46MTIzNDU=", "Keep-Alive");
    EXPECT_EQ(request.Build("/a?b=1,2"), "GET /a?b=1,2 HTTP/1.1\r\n"
                                         "Host: 192.168.0.90\r\n"
                                         "Authorization: Basic YWRtaW46MTIzNDU=\r\n"
                                         "Connection: Keep-Alive\r\n"
                                         "\r\n");
}

// The address text comes from the host's document: conversions in it must stay text.
TEST(RequestTemplate, DocumentTextIsNeverReadAsAFormat) {
    // Empty credentials still give the Authorization header, ending in "Basic ".
    const CRequestTemplate request("%s%n%d%x", "", "close");
    EXPECT_EQ(request.Build("/p%d"), "GET /p%d HTTP/1.1\r\n"
                                     "Host: %s%n%d%x\r\n"
                                     "Authorization: Basic \r\n"
                                     "Connection: close\r\n"
                                     "\r\n");
}

// Zero is written with "+" too.
TEST(RequestTemplate, SignedDecimalAlwaysCarriesASign) {
    EXPECT_EQ(SignedDecimal(0), "+0");
    EXPECT_EQ(SignedDecimal(7), "+7");
    EXPECT_EQ(SignedDecimal(-200), "-200");
}

} // namespace
