#include "camera/Base64.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

std::string Encode(const std::string& strData) {
    char buffer[64] = {};
    int nLength = sizeof buffer;
    EXPECT_TRUE(EncodeBase64(reinterpret_cast<const unsigned char*>(strData.data()),
                             static_cast<int>(strData.size()), buffer, &nLength));
    EXPECT_EQ(nLength, GetBase64EncodedLength(static_cast<int>(strData.size())));
    return std::string(buffer, nLength);
}

TEST(Base64, EncodesWithPaddingForEachRemainder) {
    const struct {
        std::string strIn;
        const char* pszOut;
    } kCases[] = {
        {"", ""},
        {"f", "Zg=="},   // remainder 1: two "="
        {"fo", "Zm8="},  // remainder 2: one "="
        {"foo", "Zm9v"}, // no remainder: none
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"admin:12345", "YWRtaW46MTIzNDU="},
        {"\xFF\xFE\xFD", "//79"},           // the two last letters of the alphabet
        {std::string("\0\0\0", 3), "AAAA"}, // zero bytes are data, not an end
        {"\xD0\xB0:\xD1\x8F", "0LA60Y8="},  // non-ASCII bytes pass unchanged
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Encode(c.strIn), c.pszOut) << "input of " << c.strIn.size() << " bytes";
}

// The count never wraps: a length whose encoding an int cannot count is told apart, and
// encoding it fails before a byte of the data is read.
TEST(Base64, EncodedLengthNeverOverflows) {
    const struct {
        int nIn;
        int nOut;
    } kCases[] = {{-5, 0},          {0, 0},
                  {1, 4},           {3, 4},
                  {4, 8},           {1610612733, 2147483644},
                  {1610612734, -1}, {std::numeric_limits<int>::max(), -1}};
    for (const auto& c : kCases)
        EXPECT_EQ(GetBase64EncodedLength(c.nIn), c.nOut) << c.nIn;
    const unsigned char data[] = {'a'};
    char buffer[4] = {'x', 'x', 'x', 'x'};
    int nLength = std::numeric_limits<int>::max();
    EXPECT_FALSE(EncodeBase64(data, std::numeric_limits<int>::max(), buffer, &nLength));
    EXPECT_EQ(nLength, std::numeric_limits<int>::max());
    EXPECT_EQ(std::string(buffer, 4), "xxxx");
}

TEST(Base64, TooSmallBufferFailsWithoutWriting) {
    const unsigned char data[] = {'a', 'b', 'c', 'd'}; // needs 8 characters
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    int nLength = 7;
    EXPECT_FALSE(EncodeBase64(data, 4, buffer, &nLength));
    EXPECT_EQ(nLength, 7);
    EXPECT_EQ(std::string(buffer, 8), "########");

    nLength = 8; // exactly enough
    EXPECT_TRUE(EncodeBase64(data, 4, buffer, &nLength));
    EXPECT_EQ(std::string(buffer, nLength), "YWJjZA==");
}

TEST(Base64, NullPointersFail) {
    const unsigned char data[] = {'a'};
    char buffer[8];
    int nLength = sizeof buffer;
    EXPECT_FALSE(EncodeBase64(nullptr, 1, buffer, &nLength));
    EXPECT_FALSE(EncodeBase64(data, 1, nullptr, &nLength));
    EXPECT_FALSE(EncodeBase64(data, 1, buffer, nullptr));
}

// The Authorization value lives in a 260-byte buffer that keeps its terminating zero.
TEST(Base64, CredentialsUpTo192BytesAreEncodedLongerOnesGiveAnEmptyValue) {
    const std::string str192 = "operator:" + std::string(192 - 9, 'p');
    const std::string strEncoded = EncodeCredentials(str192);
    EXPECT_EQ(strEncoded.size(), 256u);
    EXPECT_EQ(strEncoded.substr(0, 12), "b3BlcmF0b3I6"); // "operator:"

    EXPECT_EQ(EncodeCredentials(str192 + "p"), "");
    EXPECT_EQ(EncodeCredentials(std::string(1000, 'x')), "");
    EXPECT_EQ(EncodeCredentials(":"), "Og==");
}

} // namespace
