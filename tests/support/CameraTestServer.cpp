/*
 * Simulates a camera. The constructor opens a listener (or none, or one with a full backlog), and
 * an accept thread creates one Entry and one Serve thread per connection. Each Serve thread
 * records bytes, answers once when the header block is complete, and marks the entry ended. Entry
 * fields change only under m_mutex, and each change goes through Notify, which wakes WaitForCount
 * and calls the observer. AcceptLoop copies the reply mode, text and authenticator into each Serve
 * thread, so SetReply, SetReplyText and SetAuth affect only later connections.
 */
#include "CameraTestServer.h"

#include "ServerSocketOs.h"

#include "camera/HttpReply.h"

#include <stdexcept>

namespace {

constexpr int kPollMs = 20; // how quickly server threads notice Stop

const char kOkReply[] = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
const char kKeepOpenReply[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";

std::string LargeReply() {
    const std::string strBody(1100, 'x');
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
           std::to_string(strBody.size()) + "\r\nConnection: close\r\n\r\n" + strBody;
}

bool IsListeningKind(CameraReply reply) {
    return reply != CameraReply::Refuse && reply != CameraReply::BlackHole;
}

// Loops because one send may take only part of the data; on an error or a closed peer it returns
// and leaves the rest unsent.
void SendAll(sockos::Handle hSocket, const std::string& strData) {
    std::size_t nSent = 0;
    while (nSent < strData.size()) {
        const int n =
            sockos::Send(hSocket, strData.data() + nSent, static_cast<int>(strData.size() - nSent));
        if (n <= 0)
            return;
        nSent += static_cast<std::size_t>(n);
    }
}

} // namespace

std::string CameraConnection::RequestLine() const {
    return strBytes.substr(0, strBytes.find("\r\n"));
}

CameraTestServer::CameraTestServer(const std::string& strAddress, CameraReply reply, int nPort)
    : m_strAddress(strAddress), m_nAddress(sockos::ParseIPv4(strAddress.c_str())),
      m_nPort(static_cast<std::uint16_t>(nPort)), m_reply(reply) {
    // If Listen throws, the destructor will not run, so the Startup made here is undone before
    // rethrowing.
    if (!sockos::Startup())
        throw std::runtime_error("socket layer did not start");
    try {
        Listen(reply);
    } catch (...) {
        sockos::Cleanup();
        throw;
    }
}

CameraTestServer::~CameraTestServer() {
    Stop();
    sockos::Cleanup();
}

void CameraTestServer::Listen(CameraReply reply) {
    if (reply == CameraReply::Refuse)
        return;
    // A black hole's backlog of 0 is full after one pending connection.
    const int nBacklog = reply == CameraReply::BlackHole ? 0 : 16;
    m_listener = sockos::Listen(m_nAddress, m_nPort, nBacklog);
    if (m_listener == sockos::kNoSocket)
        throw std::runtime_error("cannot listen on " + m_strAddress + ":" +
                                 std::to_string(m_nPort));
    m_bListening = true;
    // BlackHole gets no accept thread: nothing takes connections off the backlog, so once filled
    // it stays full.
    if (reply == CameraReply::BlackHole)
        FillBacklog();
    else
        m_acceptThread = std::thread(&CameraTestServer::AcceptLoop, this);
}

void CameraTestServer::FillBacklog() {
    // Connect until one connect stays pending: from then on the listener drops every SYN.
    for (int i = 0; i < 64; ++i) {
        // Each filler that completes within 300 ms took a backlog slot. The first one still
        // pending shows the backlog is full, and the fillers stay open to keep it so. After 64
        // completed connects, or one that cannot start, it throws.
        const sockos::Handle hFiller = sockos::StartConnect(m_nAddress, m_nPort);
        if (hFiller == sockos::kNoSocket)
            break;
        m_fillers.push_back(hFiller);
        if (!sockos::IsConnected(hFiller, 300))
            return;
    }
    throw std::runtime_error("backlog of " + m_strAddress + " did not fill");
}

void CameraTestServer::StopListening() {
    // Clearing the flag first lets AcceptLoop leave within one kPollMs wait. Joining it before
    // closing the listener keeps the thread from polling a closed handle.
    m_bListening = false;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    for (sockos::Handle hFiller : m_fillers)
        sockos::Close(hFiller);
    m_fillers.clear();
    if (m_listener != sockos::kNoSocket)
        sockos::Close(m_listener);
    m_listener = sockos::kNoSocket;
}

void CameraTestServer::SetReply(CameraReply reply) {
    CameraReply previous;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        previous = m_reply;
        m_reply = reply;
    }
    // Ok to Silent keeps the listener, since AcceptLoop reads m_reply for each new connection. Ok
    // to Refuse, or Refuse to BlackHole, closes it and reopens it. Once Stop has begun, only the
    // mode is recorded.
    const bool bReopen =
        previous != reply && (!IsListeningKind(previous) || !IsListeningKind(reply));
    if (bReopen && !m_bStopping) {
        StopListening();
        Listen(reply);
    }
}

void CameraTestServer::SetReplyText(const std::string& strReply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strReplyText = strReply;
}

void CameraTestServer::KeepRecords(bool bKeep) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bKeepRecords = bKeep;
}

void CameraTestServer::SetAuth(const CameraAuthSettings& settings) {
    // Built before taking the lock because it hashes the password twice.
    auto pAuth = std::make_shared<CCameraAuthenticator>(settings);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pAuth = std::move(pAuth);
}

void CameraTestServer::SetRequestObserver(RequestObserver observer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_observer = std::move(observer);
}

void CameraTestServer::AcceptLoop() {
    while (m_bListening) {
        if (sockos::WaitReadable(m_listener, kPollMs) != 1)
            continue;
        std::string strPeer;
        const sockos::Handle hSocket = sockos::Accept(m_listener, &strPeer);
        if (hSocket == sockos::kNoSocket)
            continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        ReapEndedLocked();
        auto pEntry = std::make_shared<Entry>();
        pEntry->connection.strLocal = m_strAddress + ":" + std::to_string(m_nPort);
        pEntry->connection.strPeer = strPeer;
        m_entries.push_back(pEntry);
        // Large always sends LargeReply and ignores SetReplyText. Otherwise an empty text picks
        // the default for KeepOpen or the closing 200. Silent and Reset are also handed a text but
        // never send it.
        std::string strReply = m_strReplyText;
        if (m_reply == CameraReply::Large)
            strReply = LargeReply();
        else if (strReply.empty())
            strReply = m_reply == CameraReply::KeepOpen ? kKeepOpenReply : kOkReply;
        m_serving.emplace_back(pEntry, std::thread(&CameraTestServer::Serve, this, pEntry, hSocket,
                                                   m_reply, strReply, m_pAuth));
    }
}

// Joins the threads that are done, and forgets ended connections unless records are kept.
// Called with m_mutex held: a thread marked done needs no lock to return.
void CameraTestServer::ReapEndedLocked() {
    for (auto it = m_serving.begin(); it != m_serving.end();) {
        // Serve sets bThreadDone as its last step, so this join does not wait on the lock the
        // caller holds.
        if (it->first->bThreadDone) {
            it->second.join();
            it = m_serving.erase(it);
        } else {
            ++it;
        }
    }
    // Entries still being served stay referenced from m_serving, so dropping them here does not
    // free them under a running thread.
    if (!m_bKeepRecords) {
        std::vector<EntryPtr> live;
        for (EntryPtr& pEntry : m_entries) {
            if (!pEntry->connection.bEnded)
                live.push_back(pEntry);
        }
        m_entries.swap(live);
    }
}

void CameraTestServer::Serve(EntryPtr pEntry, sockos::Handle hSocket, CameraReply reply,
                             std::string strReply, std::shared_ptr<CCameraAuthenticator> pAuth) {
    bool bOpen = true;
    bool bAnswered = false;
    // Reading goes on after the answer, so later bytes still reach strBytes and the client's close
    // still sets bEnded.
    while (bOpen && !m_bStopping) {
        bOpen = ReadOnce(*pEntry, hSocket);
        bool bComplete;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            bComplete = pEntry->connection.bRequestComplete;
        }
        // Answers only once, on the first read that finds the header block complete; a connection
        // that closes before that is never answered.
        if (!bOpen || !bComplete || bAnswered)
            continue;
        bAnswered = true;
        const bool bReplies = reply == CameraReply::Ok || reply == CameraReply::Large ||
                              reply == CameraReply::KeepOpen;
        if (pAuth && bReplies) {
            std::string strRequest;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                strRequest = pEntry->connection.strBytes;
            }
            const std::string strRefusal = pAuth->Check(strRequest);
            if (!strRefusal.empty()) {
                strReply = strRefusal;
                // A refusal is always sent and then the send side is shut, whatever mode this
                // connection was given.
                reply = CameraReply::Ok; // the refusal closes the connection
            }
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set before Notify so the observer sees the chosen status; Silent and Reset record 0
            // because they send nothing.
            pEntry->connection.nAnswerStatus = bReplies ? HttpStatusCode(strReply) : 0;
            pEntry->bAnswerChosen = true;
        }
        Notify(*pEntry);
        switch (reply) {
        case CameraReply::Ok:
        case CameraReply::Large:
            SendAll(hSocket, strReply);
            // Only the sending side is closed; ReadOnce returns false when the client closes, and
            // that ends the loop.
            sockos::ShutdownSend(hSocket); // then read on until the client closes
            break;
        case CameraReply::KeepOpen:
            SendAll(hSocket, strReply);
            break;
        case CameraReply::Reset:
            sockos::CloseWithReset(hSocket);
            hSocket = sockos::kNoSocket;
            bOpen = false;
            break;
        default: // Silent
            break;
        }
    }
    if (hSocket != sockos::kNoSocket)
        sockos::Close(hSocket);
    MarkEnded(*pEntry);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set last and under the lock, so once ReapEndedLocked sees it, this thread takes no more
    // locks.
    pEntry->bThreadDone = true;
}

// Waits a moment for bytes and records them; false once the connection has ended.
bool CameraTestServer::ReadOnce(Entry& entry, sockos::Handle hSocket) {
    // A timeout counts as still open; a wait error or a zero-byte receive (the peer closed) ends
    // the connection.
    const int nReady = sockos::WaitReadable(hSocket, kPollMs);
    if (nReady == 0)
        return true;
    char buffer[2048];
    const int n = nReady < 0 ? -1 : sockos::Receive(hSocket, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        CameraConnection& connection = entry.connection;
        connection.strBytes.append(buffer, static_cast<std::size_t>(n));
        // Searches all the bytes so far, so a blank line split across two reads is still found.
        if (connection.strBytes.find("\r\n\r\n") != std::string::npos)
            connection.bRequestComplete = true;
    }
    Notify(entry);
    return true;
}

void CameraTestServer::MarkEnded(Entry& entry) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        entry.connection.bEnded = true;
    }
    Notify(entry);
}

// Wakes waiters, and tells the observer once about a connection whose request is complete
// or which ended without completing one.
void CameraTestServer::Notify(Entry& entry) {
    RequestObserver observer;
    CameraConnection snapshot;
    {
        // The observer and a snapshot are copied under the lock and called after it is released,
        // so the observer may call Connections and other locking members without deadlocking on
        // m_mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        const CameraConnection& connection = entry.connection;
        // A complete request is reported only after Serve has chosen its answer, not at the read
        // that completed it; a connection that ends with no bytes is never reported.
        const bool bReport = (connection.bRequestComplete && entry.bAnswerChosen) ||
                             (connection.bEnded && !connection.strBytes.empty());
        if (m_observer && bReport && !entry.bObserved) {
            entry.bObserved = true;
            observer = m_observer;
            snapshot = connection;
        }
    }
    m_changed.notify_all();
    if (observer)
        observer(snapshot);
}

std::vector<CameraConnection> CameraTestServer::Connections() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<CameraConnection> connections;
    for (const EntryPtr& pEntry : m_entries)
        connections.push_back(pEntry->connection);
    return connections;
}

std::vector<std::string> CameraTestServer::RequestLines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> lines;
    for (const EntryPtr& pEntry : m_entries)
        lines.push_back(pEntry->connection.RequestLine());
    return lines;
}

bool CameraTestServer::WaitForCount(std::size_t nCount, std::chrono::milliseconds limit,
                                    bool CameraConnection::*pbFlag) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate runs under m_mutex and counts only entries still in m_entries, so with records
    // off, reaped connections stop counting. On timeout wait_for returns the predicate's last
    // result.
    return m_changed.wait_for(lock, limit, [&] {
        std::size_t nMatching = 0;
        for (const EntryPtr& pEntry : m_entries)
            nMatching += pEntry->connection.*pbFlag ? 1 : 0;
        return nMatching >= nCount;
    });
}

bool CameraTestServer::WaitForRequests(std::size_t nCount, std::chrono::milliseconds limit) const {
    return WaitForCount(nCount, limit, &CameraConnection::bRequestComplete);
}

bool CameraTestServer::WaitForEnded(std::size_t nCount, std::chrono::milliseconds limit) const {
    return WaitForCount(nCount, limit, &CameraConnection::bEnded);
}

void CameraTestServer::Stop() {
    // This makes every Serve loop exit within one kPollMs wait, and stops SetReply from reopening,
    // before the threads are joined.
    m_bStopping = true;
    StopListening();
    // Accepting has ended, so nothing else touches m_serving now.
    for (auto& serving : m_serving)
        serving.second.join();
    m_serving.clear();
}
