// On Windows the cameras receive the login and password in the system ANSI code page, the
// bytes existing installations were set up with; the document holds Unicode text.

#include "params/ParamDocument.h"

#include "camera/Base64.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

std::string AuthorizationOf(const char* pszLogin, const char* pszPassword) {
    CParamDocument doc;
    doc.LoadUtf8(std::string("<joystick><authorization><login>") + pszLogin + "</login><password>" +
                 pszPassword + "</password></authorization></joystick>");
    std::string credentials;
    doc.ReadAuthorization(credentials);
    return credentials;
}

TEST(CredentialBytes, LoginAndPasswordAreSentInTheAnsiCodePage) {
    const UINT codePage = GetACP();
    if (codePage == 1252) {
        // "Straße" : "Größe" — a character outside the code page becomes its default one.
        EXPECT_EQ(AuthorizationOf("Stra\xC3\x9F"
                                  "e",
                                  "Gr\xC3\xB6\xC3\x9F"
                                  "e\xD0\x96"),
                  EncodeCredentials("Stra\xDF"
                                    "e:Gr\xF6\xDF"
                                    "e?"));
    } else if (codePage == 1251) {
        EXPECT_EQ(AuthorizationOf("\xD0\x9E\xD0\xBF", "\xD0\xB6"),
                  EncodeCredentials("\xCE\xEF:\xE6"));
    } else {
        GTEST_SKIP() << "no expectation for ANSI code page " << codePage;
    }
}

} // namespace
