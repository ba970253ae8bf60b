/*
 * Plays the socket layer for the reply fuzz target from one process-wide script. Send appends to
 * the script's record of sent bytes, and Receive consumes steps front to back. WaitReadable
 * reports readiness only while steps remain, so an empty script looks like the reply's time
 * running out. Setup calls always succeed on one fixed handle, and Receive keeps the error for
 * LastError in a file-local value.
 */
#include "ScriptedSocketOs.h"

#include "camera/SocketOs.h"

#include <algorithm>
#include <cstring>

SocketScript& TheSocketScript() {
    static SocketScript script;
    return script;
}

namespace sockos {

namespace {
int g_nLastError = 0;
constexpr Handle kTheSocket = 3;
} // namespace

std::uint32_t ParseIPv4(const char*) {
    return 0x0100007Fu; // 127.0.0.1: every address is the scripted camera
}
bool Startup() {
    return true;
}
void Cleanup() {}
int LastError() {
    return g_nLastError;
}
Handle CreateTcp() {
    return kTheSocket;
}
bool EnableKeepAlive(Handle) {
    return true;
}
int Connect(Handle, std::uint32_t, std::uint16_t, int) {
    return 0;
}
int Send(Handle, const char* pData, int nLength) {
    TheSocketScript().sent.append(pData, static_cast<std::size_t>(nLength));
    return nLength;
}
int Receive(Handle, char* pBuffer, int nLength) {
    SocketScript& script = TheSocketScript();
    ++script.nReceiveCalls;
    // With no steps left, Receive reports would-block, matching the timeout WaitReadable reports
    // at the same moment.
    if (script.steps.empty()) {
        g_nLastError = kErrWouldBlock;
        return -1;
    }
    ScriptStep& step = script.steps.front();
    // A close step is never popped, so every later receive returns 0 as well.
    if (step.kind == ScriptStep::kClose)
        return 0; // stays closed
    // A reset step also stays in place, so repeated receives keep failing with the same error.
    if (step.kind == ScriptStep::kReset) {
        g_nLastError = kErrConnectionReset;
        return -1;
    }
    if (step.kind == ScriptStep::kSpurious) { // readiness for data that is gone again
        script.steps.pop_front();
        g_nLastError = kErrWouldBlock;
        return -1;
    }
    // A data step larger than the caller's buffer is handed out over several calls. For example,
    // 700 bytes read into a 512-byte buffer give 512 and then 188. The step is popped only once it
    // is drained.
    const std::size_t n = std::min(step.bytes.size(), static_cast<std::size_t>(nLength));
    std::memcpy(pBuffer, step.bytes.data(), n);
    step.bytes.erase(0, n);
    if (step.bytes.empty())
        script.steps.pop_front();
    script.nBytesTaken += n;
    return static_cast<int>(n);
}
int WaitReadable(Handle, int) {
    return TheSocketScript().steps.empty() ? 0 : 1; // 0: the reply's time ran out
}
int WaitWritable(Handle, int) {
    return 1;
}
void ShutdownBoth(Handle) {}
void Close(Handle) {}

} // namespace sockos
