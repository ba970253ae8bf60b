#pragma once
// The socket layer of the reply reader's fuzz target: instead of a network, a script of what
// the camera does, so that the real socket class and request code read fuzzer-chosen chunks
// in a fuzzer-chosen order, with no time passing. Linked in place of the POSIX layer.

#include <cstddef>
#include <deque>
#include <string>

struct ScriptStep {
    enum Kind { kData, kClose, kReset, kSpurious } kind = kData;
    std::string bytes; // kData only
};

struct SocketScript {
    std::deque<ScriptStep> steps; // what the camera does next; empty: nothing more in time
    std::string sent;             // every byte sent
    std::size_t nReceiveCalls = 0;
    std::size_t nBytesTaken = 0;
};

// The script the layer plays; reset it before each run.
SocketScript& TheSocketScript();
