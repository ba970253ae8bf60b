#pragma once
// A simulated camera for tests and for camsim: listens on one loopback address, records
// every connection's raw bytes, and answers the way it is told. Thread-safe: it accepts and
// serves on threads of its own, and the test waits for what it expects instead of sleeping.

#include "CameraAuthenticator.h"
#include "camera/SocketOs.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

enum class CameraReply {
    Ok,        // 200 without a length, then close: the close ends the reply
    Large,     // 200 with a body, 1200 bytes in all (more than a request reads), then close
    Silent,    // reads the request, never answers, keeps the connection until the client ends it
    KeepOpen,  // a complete 200 (Content-Length: 0), then keeps the connection open
    Reset,     // reads the request, then resets the connection
    Refuse,    // not listening: every connect is refused
    BlackHole, // listening with a full backlog, never accepting: a connect neither succeeds
               // nor fails until the operating system gives up
};

// One TCP connection the server accepted.
struct CameraConnection {
    std::string strLocal;          // "address:port" it arrived on
    std::string strPeer;           // "address:port" of the client
    std::string strBytes;          // every byte received on it, in order
    bool bRequestComplete = false; // the empty line ending the header block has arrived
    bool bEnded = false;           // closed or reset by either side
    int nAnswerStatus = 0;         // status code of the reply chosen for it; 0 for none

    // The first line without its CR LF, e.g. "GET /path HTTP/1.1".
    std::string RequestLine() const;
};

class CameraTestServer {
public:
    using RequestObserver = std::function<void(const CameraConnection&)>;

    // Starts listening on strAddress:nPort. Throws std::runtime_error if it cannot.
    explicit CameraTestServer(const std::string& strAddress, CameraReply reply = CameraReply::Ok,
                              int nPort = 80);
    ~CameraTestServer();
    CameraTestServer(const CameraTestServer&) = delete;
    CameraTestServer& operator=(const CameraTestServer&) = delete;

    const std::string& Address() const { return m_strAddress; }

    // How later connections are answered. Switching to or from Refuse or BlackHole reopens
    // the listening socket (throws std::runtime_error if that fails).
    void SetReply(CameraReply reply);
    // Replaces the bytes that Ok and KeepOpen send; an empty text restores the default.
    void SetReplyText(const std::string& strReply);
    // What the camera demands before it obeys; applies to the modes that answer 200 (Ok,
    // Large, KeepOpen), which answer 401 instead when a request does not pass.
    void SetAuth(const CameraAuthSettings& settings);
    // Whether ended connections stay in Connections() (the default). A long-running
    // simulator turns this off so that its memory does not grow with every request.
    void KeepRecords(bool bKeep);
    // Called on a server thread once per connection, when its request is complete and its
    // answer chosen (before it is sent), or when it ends with an incomplete request. Set it
    // before clients connect.
    void SetRequestObserver(RequestObserver observer);

    std::vector<CameraConnection> Connections() const;
    // RequestLine() of every connection, in the order they were accepted.
    std::vector<std::string> RequestLines() const;

    // True once nCount connections have sent a complete request / have ended.
    bool WaitForRequests(std::size_t nCount, std::chrono::milliseconds limit) const;
    bool WaitForEnded(std::size_t nCount, std::chrono::milliseconds limit) const;

    // Stops listening and ends every connection; the records stay readable.
    void Stop();

private:
    struct Entry {
        CameraConnection connection;
        bool bObserved = false;
        bool bAnswerChosen = false; // Serve has decided how to answer the complete request
        bool bThreadDone = false;   // its serving thread takes no more locks
    };
    using EntryPtr = std::shared_ptr<Entry>;

    void Listen(CameraReply reply);
    void StopListening();
    void FillBacklog();
    void AcceptLoop();
    void ReapEndedLocked();
    void Serve(EntryPtr pEntry, sockos::Handle hSocket, CameraReply reply, std::string strReply,
               std::shared_ptr<CCameraAuthenticator> pAuth);
    bool ReadOnce(Entry& entry, sockos::Handle hSocket);
    void MarkEnded(Entry& entry);
    void Notify(Entry& entry);
    bool WaitForCount(std::size_t nCount, std::chrono::milliseconds limit,
                      bool CameraConnection::*pbFlag) const;

    const std::string m_strAddress;
    const std::uint32_t m_nAddress;
    const std::uint16_t m_nPort;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<EntryPtr> m_entries; // in the order the connections were accepted
    bool m_bKeepRecords = true;
    CameraReply m_reply;
    std::string m_strReplyText;
    std::shared_ptr<CCameraAuthenticator> m_pAuth;
    RequestObserver m_observer;

    std::atomic<bool> m_bListening{false};
    std::atomic<bool> m_bStopping{false};
    sockos::Handle m_listener = sockos::kNoSocket;
    std::vector<sockos::Handle> m_fillers; // connections that fill a black hole's backlog
    std::thread m_acceptThread;
    std::vector<std::pair<EntryPtr, std::thread>> m_serving; // threads not joined yet
};
