// camsim's command line, and cameras set up from it answering the component: the line per
// request says which Authorization scheme came and what the camera answered.
#include "CamsimOptions.h"
#include "RequestLogLine.h"

#include "LoopbackAddress.h"
#include "camera/CameraBehaviour.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Each argument is parsed alone and described back. The expected texts fix both the word order and
// which settings the description omits.
TEST(CamsimOptions, ReadsEachCamerasAnswerAndAuthentication) {
    const struct {
        const char* pszArg;
        const char* pszDescription;
    } kCases[] = {
        {"127.0.0.11", "ok"},
        {"127.0.0.12=silent", "silent"},
        {"127.0.0.13=digest-only,sha256,nonce-uses=3",
         "ok, digest-only sha256 nonce-uses=3, login admin"},
        {"127.0.0.14=basic,login=operator,password=demo", "ok, basic, login operator"},
        {"127.0.0.15=nonce-seconds=30,keep-open,digest", "keep-open, digest md5 nonce-seconds=30, "
                                                         "login admin"},
        {"127.0.0.16=sha256,md5,digest", "ok, digest md5, login admin"}, // the last one counts
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszArg);
        CamsimOptions options;
        std::string strError;
        ASSERT_TRUE(ParseCamsimOptions({c.pszArg}, &options, &strError)) << strError;
        ASSERT_EQ(options.cameras.size(), 1u);
        EXPECT_EQ(DescribeCamsimCamera(options.cameras[0]), c.pszDescription);
    }
    CamsimOptions options;
    std::string strError;
    // Only commas split settings, so ':' and '=' stay part of the password.
    ASSERT_TRUE(ParseCamsimOptions({"127.0.0.14=password=a:b=c"}, &options, &strError));
    EXPECT_EQ(options.cameras[0].auth.strPassword, "a:b=c");
}

TEST(CamsimOptions, RefusesWhatItCannotRead) {
    // Each case fails for a different reason: no camera, a name instead of an IPv4 address, an
    // unknown word, an empty setting after '=' or after a comma, a nonce count of 0, a sign, a
    // non-digit, port 0 and --port without a number.
    const std::vector<std::string> kCases[] = {
        {},
        {"localhost"},
        {"127.0.0.11=bogus"},
        {"127.0.0.11="},
        {"127.0.0.11=ok,"},
        {"127.0.0.11=nonce-uses=0"},
        {"127.0.0.11=nonce-uses=-1"},
        {"127.0.0.11=nonce-seconds=x"},
        {"--port", "0", "127.0.0.11"},
        {"--port"},
    };
    for (const auto& args : kCases) {
        SCOPED_TRACE(args.empty() ? "(nothing)" : args.back());
        CamsimOptions options;
        std::string strError;
        EXPECT_FALSE(ParseCamsimOptions(args, &options, &strError));
        EXPECT_FALSE(strError.empty());
    }
}

// A camera on a free loopback address, set up from its command-line settings as camsim does,
// recording the tail of each request's line: "auth=SCHEME -> ANSWER".
class SimulatedCamera {
public:
    // Parses its settings exactly as camsim's command line would, so the tests below exercise the
    // same path as the tool.
    explicit SimulatedCamera(const std::string& strSettings) {
        std::string strError;
        CamsimOptions options;
        if (!ParseCamsimOptions({PickFreeLoopbackAddress() + "=" + strSettings}, &options,
                                &strError))
            throw std::runtime_error(strError);
        m_settings = options.cameras[0];
        m_pServer = std::make_unique<CameraTestServer>(m_settings.strAddress, m_settings.reply);
        // The observer runs on the server's threads, so m_mutex guards m_tails. Only the text
        // after " | " is kept, for example "auth=Basic -> 200", because the time and the addresses
        // vary between runs.
        m_pServer->SetRequestObserver([this](const CameraConnection& connection) {
            const std::string strLine =
                RequestLogLine(std::chrono::system_clock::now(), connection);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tails.push_back(strLine.substr(strLine.find(" | ") + 3));
        });
        m_pServer->SetAuth(m_settings.auth);
    }

    const std::string& Address() const { return m_settings.strAddress; }
    Lines Tails() {
        // Waits up to 5 seconds for the number of ended connections set by Expect, so that the
        // lines from server threads are in before they are read. A timeout is not reported here;
        // missing lines show up as a failed comparison.
        m_pServer->WaitForEnded(m_nExpected, std::chrono::seconds(5));
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_tails;
    }
    // Must be called before Tails. With the default of 0, Tails does not wait for any connection.
    void Expect(std::size_t nConnections) { m_nExpected = nConnections; }

private:
    CamsimCamera m_settings;
    std::unique_ptr<CameraTestServer> m_pServer;
    std::mutex m_mutex;
    Lines m_tails;
    std::size_t m_nExpected = 0;
};

// The login is "operator" to match the cameras set up with login=operator. The "ok" camera demands
// nothing, so any password works there.
std::unique_ptr<CCameraBehaviour> Axis(const std::string& strAddress, const char* pszPassword) {
    CameraParams params;
    params.brand = kBrandAxis;
    params.strIp = strAddress;
    params.strLogin = "operator";
    params.strPassword = pszPassword;
    params.strCredentials = ""; // Basic's text does not matter to these cameras
    return CreateCameraBehaviour(kBrandAxis, params);
}

// Basic always comes first. A Digest challenge makes Move retry with Digest. With nonce-uses=1 the
// reused nonce is answered 401 and Move retries with a fresh one. A wrong password is refused once
// and not retried, and a silent camera never answers, so both give -1.
TEST(CamsimCameras, SayWhichSchemeCameAndWhatTheyAnswered) {
    const struct {
        const char* pszSettings;
        const char* pszPassword;
        int nResult;
        Lines tails;
    } kCases[] = {
        {"ok", "demo", 0, {"auth=Basic -> 200", "auth=Basic -> 200"}},
        {"digest-only,login=operator,password=demo",
         "demo",
         0,
         {"auth=Basic -> 401", "auth=Digest -> 200", "auth=Digest -> 200"}},
        {"digest-only,sha256,login=operator,password=demo,nonce-uses=1",
         "demo",
         0,
         {"auth=Basic -> 401", "auth=Digest -> 200", "auth=Digest -> 401", "auth=Digest -> 200"}},
        // A camera whose password is another: refused, and the Digest answer is not retried.
        {"digest-only,login=operator,password=demo",
         "wrong",
         -1,
         {"auth=Basic -> 401", "auth=Digest -> 401"}},
        {"silent", "demo", -1, {"auth=Basic -> none"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.pszSettings) + " / " + c.pszPassword);
        SimulatedCamera camera(c.pszSettings);
        const auto pCamera = Axis(camera.Address(), c.pszPassword);
        EXPECT_EQ(pCamera->Move(10, 0, 0), c.nResult);
        // One tail is expected per connection, so the count of lines is also the number of
        // connections to wait for.
        camera.Expect(c.tails.size());
        EXPECT_EQ(camera.Tails(), c.tails);
    }
}

// The first Move gives Basic 401 and then Digest 200 twice. After 1.1 seconds, 100 ms past the
// 1-second lifetime, the same nonce is answered 401, and a retry with a fresh nonce gives 200
// twice.
TEST(CamsimCameras, NonceGoesStaleAfterItsLifetime) {
    SimulatedCamera camera("digest-only,login=operator,password=demo,nonce-seconds=1");
    const auto pCamera = Axis(camera.Address(), "demo");
    EXPECT_EQ(pCamera->Move(0, 0, 0), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(pCamera->Move(0, 0, 0), 0);
    camera.Expect(6);
    EXPECT_EQ(camera.Tails(),
              (Lines{"auth=Basic -> 401", "auth=Digest -> 200", "auth=Digest -> 200",
                     "auth=Digest -> 401", "auth=Digest -> 200", "auth=Digest -> 200"}));
}

} // namespace
