/*
 * Gives blocking requests over non-blocking sockets: every wait goes through WaitUntil with a
 * steady-clock deadline. Connect stores the request timeout through Create. Send takes its own
 * deadline from that timeout. Receive fixes m_replyDeadline, which ReceiveOnce uses and
 * ReceiveHeaderRest shares, so the rest of a 401 header block gets no new time. Each failure
 * stores its code in m_nLastError for TakeLastError.
 */
#include "camera/TCPSocketSync.h"

#include "camera/HttpReply.h"

#include <algorithm>
#include <chrono>

int CTCPSocketSync::Connect(int nTimeout, int bKeepAlive) {
    // While connected, Create returns 0 without a new socket and keeps the earlier timeout, so the
    // check below reuses the open connection.
    if (Create(nTimeout, bKeepAlive) != 0)
        return -1;
    if (m_bConnected)
        return 1;
    if (m_nAddress == sockos::kNoAddress) {
        // Not a dotted IPv4 address: nothing to connect to, so no attempt is made.
        m_nLastError = sockos::kErrAddressNotAvailable;
        CloseSocket();
        return 0;
    }
    const int nError = sockos::Connect(m_socket, m_nAddress, m_nPort, WaitLimit(nTimeout));
    if (nError != 0) {
        m_nLastError = nError;
        CloseSocket();
        return 0;
    }
    m_bConnected = 1;
    return 1;
}

int CTCPSocketSync::Send(const char* pData, int nLength) {
    if (!m_bConnected) {
        m_nLastError = sockos::kErrNotConnected;
        return -1;
    }
    // One deadline covers the whole send, not each call. For example, a 1000 ms limit with 700 ms
    // spent waiting for room leaves 300 ms.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitLimit(m_nTimeout));
    int nTotal = 0;
    while (nTotal < nLength) {
        const int n = sockos::Send(m_socket, pData + nTotal, nLength - nTotal);
        // A zero-byte send ends the loop, and the count sent so far is returned, short of nLength.
        if (n == 0)
            break;
        if (n > 0) {
            nTotal += n;
            continue;
        }
        const int nError = sockos::LastError();
        if (nError != sockos::kErrWouldBlock) {
            m_nLastError = nError;
            return -1;
        }
        // The send buffer is full: wait for room, within the request's limit.
        if (!WaitUntil(true, deadline))
            return -1;
    }
    return nTotal;
}

int CTCPSocketSync::Receive(char* pBuffer, int nLength) {
    // Reset first, so a failure before any byte arrives leaves LastReceived at 0.
    m_nReceived = 0;
    if (!m_bConnected) {
        m_nLastError = sockos::kErrNotConnected;
        return -1;
    }
    m_replyDeadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitLimit(m_nTimeout));
    while (m_nReceived < nLength) {
        const int n = ReceiveOnce(pBuffer + m_nReceived, nLength - m_nReceived);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        m_nReceived += n;
        // Stopping at a complete reply means a camera that keeps the connection open does not cost
        // the whole timeout.
        if (IsCompleteHttpReply(pBuffer, static_cast<std::size_t>(m_nReceived)))
            break;
    }
    return m_nReceived;
}

int CTCPSocketSync::ReceiveHeaderRest(std::string& strReply, std::size_t nLimit) {
    if (!m_bConnected) {
        m_nLastError = sockos::kErrNotConnected;
        return -1;
    }
    char chunk[512];
    while (strReply.size() < nLimit && !HasWholeHeaderBlock(strReply)) {
        // Reads at most 512 bytes per call and never past nLimit. For example, with a limit of
        // 16384 and 16000 bytes held, it asks for 384.
        const std::size_t nWanted = std::min(sizeof chunk, nLimit - strReply.size());
        const int n = ReceiveOnce(chunk, static_cast<int>(nWanted));
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        strReply.append(chunk, static_cast<std::size_t>(n));
    }
    return static_cast<int>(strReply.size());
}

int CTCPSocketSync::ReceiveOnce(char* pBuffer, int nLength) {
    for (;;) {
        if (!WaitUntil(false, m_replyDeadline))
            return -1;
        const int n = sockos::Receive(m_socket, pBuffer, nLength);
        if (n >= 0)
            return n;
        const int nError = sockos::LastError();
        // Readiness may be reported for data that is gone again; wait on for more.
        if (nError != sockos::kErrWouldBlock) {
            m_nLastError = nError;
            return -1;
        }
    }
}

bool CTCPSocketSync::WaitUntil(bool bWritable, std::chrono::steady_clock::time_point deadline) {
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // A deadline that has already passed fails without polling, so the wait below never gets a
    // zero or negative time.
    if (remaining.count() <= 0) {
        m_nLastError = sockos::kErrTimedOut;
        return false;
    }
    const int nMilliseconds = static_cast<int>(remaining.count());
    const int nReady = bWritable ? sockos::WaitWritable(m_socket, nMilliseconds)
                                 : sockos::WaitReadable(m_socket, nMilliseconds);
    if (nReady <= 0) {
        m_nLastError = nReady == 0 ? sockos::kErrTimedOut : sockos::LastError();
        return false;
    }
    return true;
}
