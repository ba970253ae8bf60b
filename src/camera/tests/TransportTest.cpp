// One request over real sockets against the loopback camera server: how the reply is read,
// which waits are bounded, and that no socket outlives a request.
#include "camera/SendRequest.h"
#include "camera/TCPSocketSync.h"

#include "CameraTestServer.h"
#include "LoopbackAddress.h"
#include "RunningUnderWine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

const milliseconds kServerWait(5000);
const std::string kRequest = "GET /x HTTP/1.1\r\nHost: h\r\nAuthorization: Basic \r\n"
                             "Connection: Keep-Alive\r\n\r\n";

struct Outcome {
    int nResult;
    milliseconds elapsed;
};

Outcome TimedRequest(CTCPSocketSync& socket, int nTimeout) {
    const Clock::time_point start = Clock::now();
    const int nResult = SendRequest(socket, kRequest, nTimeout, 0);
    return {nResult, std::chrono::duration_cast<milliseconds>(Clock::now() - start)};
}

// How each kind of camera answer ends the request. A generous limit shows which replies are
// recognised as complete: those end long before it.
TEST(Transport, ReplyHandling) {
    const struct {
        const char* pszName;
        CameraReply reply;
        const char* pszReplyText; // nullptr: the server's default for the mode
        int nTimeout;
        int nResult;
        bool bEndsBeforeLimit;
    } kCases[] = {
        {"200 then close", CameraReply::Ok, nullptr, 20000, 0, true},
        {"more than 512 bytes", CameraReply::Large, nullptr, 20000, 0, true},
        {"complete reply, kept open", CameraReply::KeepOpen, nullptr, 20000, 0, true},
        {"chunked reply, kept open", CameraReply::KeepOpen,
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n", 20000, 0,
         true},
        {"reply without length, kept open", CameraReply::KeepOpen, "HTTP/1.1 200 OK\r\n\r\n", 300,
         0, false},
        {"silent camera", CameraReply::Silent, nullptr, 300, -1, false},
        {"reset after the request", CameraReply::Reset, nullptr, 20000, -1, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        if (c.reply == CameraReply::Reset && RunningUnderWine())
            continue; // Wine reports the reset as an orderly close
        CameraTestServer server(PickFreeLoopbackAddress(), c.reply);
        if (c.pszReplyText != nullptr)
            server.SetReplyText(c.pszReplyText);
        CTCPSocketSync socket(server.Address().c_str(), 80);

        const Outcome outcome = TimedRequest(socket, c.nTimeout);

        EXPECT_EQ(outcome.nResult, c.nResult);
        EXPECT_FALSE(socket.IsConnected());
        EXPECT_FALSE(socket.HasSocket());
        if (c.bEndsBeforeLimit)
            EXPECT_LT(outcome.elapsed.count(), 5000);
        else
            EXPECT_GE(outcome.elapsed.count(), c.nTimeout - 50);
        ASSERT_TRUE(server.WaitForEnded(1, kServerWait)) << "the client kept the connection";
        const std::vector<CameraConnection> connections = server.Connections();
        ASSERT_EQ(connections.size(), 1u);
        EXPECT_EQ(connections[0].strBytes, kRequest);
    }
}

TEST(Transport, EachRequestHasAConnectionOfItsOwn) {
    CameraTestServer server(PickFreeLoopbackAddress(), CameraReply::KeepOpen);
    CTCPSocketSync socket(server.Address().c_str(), 80);
    EXPECT_EQ(SendRequest(socket, kRequest, 1000, 0), 0);
    EXPECT_EQ(SendRequest(socket, kRequest, 1000, 0), 0);
    ASSERT_TRUE(server.WaitForEnded(2, kServerWait));
    EXPECT_EQ(server.Connections().size(), 2u);
}

// The socket never blocks: a request larger than the socket buffers is sent in parts, each
// after waiting for room, and arrives whole.
TEST(Transport, RequestLargerThanTheSocketBuffersArrivesWhole) {
    CameraTestServer server(PickFreeLoopbackAddress());
    CTCPSocketSync socket(server.Address().c_str(), 80);
    const std::string strRequest =
        "GET /" + std::string(2 * 1024 * 1024, 'x') + " HTTP/1.1\r\nHost: h\r\n\r\n";
    EXPECT_EQ(SendRequest(socket, strRequest, 5000, 0), 0);
    ASSERT_TRUE(server.WaitForRequests(1, kServerWait));
    EXPECT_TRUE(server.Connections().at(0).strBytes == strRequest);
}

TEST(Transport, RefusedConnectionFailsAndLeavesNoSocket) {
    CameraTestServer server(PickFreeLoopbackAddress(), CameraReply::Refuse);
    CTCPSocketSync socket(server.Address().c_str(), 80);
    EXPECT_EQ(socket.Connect(1000, 0), 0);
    EXPECT_FALSE(socket.HasSocket());
    EXPECT_EQ(socket.TakeLastError(), sockos::kErrConnectionRefused);
    EXPECT_EQ(SendRequest(socket, kRequest, 1000, 0), -1);
    EXPECT_FALSE(socket.HasSocket());
}

// A camera that never completes the handshake must not hold the caller for the operating
// system's connect timeout (minutes), whatever timeout the caller asked for.
TEST(Transport, ConnectToABlackHoleGivesUpAtTheLimit) {
    CameraTestServer server(PickFreeLoopbackAddress(), CameraReply::BlackHole);
    for (int nTimeout : {300, 0}) { // 0: the default limit of one second
        SCOPED_TRACE(nTimeout);
        CTCPSocketSync socket(server.Address().c_str(), 80);
        const Outcome outcome = TimedRequest(socket, nTimeout);
        EXPECT_EQ(outcome.nResult, -1);
        EXPECT_FALSE(socket.HasSocket());
        const int nLimit = nTimeout == 0 ? kRequestTimeoutMs : nTimeout;
        EXPECT_GE(outcome.elapsed.count(), nLimit - 50);
        EXPECT_LT(outcome.elapsed.count(), nLimit + 2000);
    }
}

TEST(Transport, AddressTextThatIsNoAddressFailsWithoutConnecting) {
    for (const char* pszAddress : {"%s%n%d", "", "camera-1", "300.1.1.1"}) {
        SCOPED_TRACE(pszAddress);
        CTCPSocketSync socket(pszAddress, 80);
        EXPECT_EQ(TimedRequest(socket, 1000).nResult, -1);
        EXPECT_FALSE(socket.HasSocket());
    }
}

TEST(Transport, SendWithoutConnectionFailsAsNotConnected) {
    CTCPSocketSync socket("127.0.0.1", 80);
    EXPECT_EQ(socket.Send("x", 1), -1);
    EXPECT_EQ(socket.TakeLastError(), sockos::kErrNotConnected);
    EXPECT_EQ(socket.TakeLastError(), 0);
}

// A copy is a second connection object to the same camera, never the same connection.
TEST(Transport, CopyIsUnconnectedAndReachesTheSameCamera) {
    CameraTestServer server(PickFreeLoopbackAddress(), CameraReply::Silent);
    CTCPSocketSync socket(server.Address().c_str(), 80);
    ASSERT_EQ(socket.Connect(1000, 0), 1);
    CTCPSocketSync copy(socket);
    EXPECT_FALSE(copy.IsConnected());
    EXPECT_FALSE(copy.HasSocket());
    socket.Close();

    server.SetReply(CameraReply::Ok);
    EXPECT_EQ(SendRequest(copy, kRequest, 1000, 0), 0);
    ASSERT_TRUE(server.WaitForRequests(1, kServerWait));
    EXPECT_EQ(server.Connections().back().strBytes, kRequest);
}

} // namespace
