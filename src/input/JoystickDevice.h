#pragma once
#include "input/HolderSignal.h"
#include "input/InputProcessor.h"
#include "input/JoystickBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The process-wide joystick: one controller, one input thread, shared by every holder
// (component objects, the button capture) through a reference count.
//
// Handlers form a stack. Start(h) makes h the one that receives input; the handler it
// displaces is suspended (not called) and resumes when h is stopped. Stop(h) takes h out
// wherever it is in the stack and returns only when h is no longer being called, so the
// holder may then be destroyed. The thread runs while the stack is not empty; one thread
// at most ever waits on the controller.
//
// A handler that gets control back (the one above it was stopped) hears nothing until a read
// finds no button held: a button still down from the other handler's time (the press that
// ended a button capture) must not act on it.
//
// Threads: Start, Stop and Release may be called from any thread, also from inside a
// handler. Stop(h) on the input thread does not wait (it cannot wait for the call it is part
// of): h is out of the stack at once and is not called again once the current call returns;
// if no handler is left, the thread ends after that call. The last Release on the input
// thread (a host dropping its object from an event) does not wait either: the thread ends
// after the current call and frees the device itself. Every wait of another thread for the
// input thread services the sent messages of that thread (HolderSignal.h), so a handler may
// SendMessage to it. A handler must not wait for a thread that is stopping it.
class CJoystickDevice {
public:
    CJoystickDevice(const CJoystickDevice&) = delete;
    CJoystickDevice& operator=(const CJoystickDevice&) = delete;

    // Buttons the controller reports (the size of a button table); only the first 128 are
    // ever reported pressed.
    unsigned ButtonCount() const { return m_nButtons; }

    // False when no input thread could be started: pHandler is then not stacked.
    bool Start(CInputProcessor* pHandler);
    void Stop(CInputProcessor* pHandler);
    // Gives back one reference; the last one stops the input thread, then closes the
    // controller.
    void Release();

private:
    friend CJoystickDevice* GetJoystickDevice(std::uintptr_t hWnd);
    friend CJoystickDevice* GetExistingJoystickDevice();

    explicit CJoystickDevice(std::unique_ptr<IJoystickBackend> pBackend);
    ~CJoystickDevice();

    // What one read found.
    enum class ReadResult { kNothing, kButtonHeld, kNoButtonHeld };

    void ThreadProc();
    // Reports the state to handler; with bHoldBack, a state with a button held is not reported.
    ReadResult ReadState(CInputProcessor& handler, bool bHoldBack);
    // The handler that heard the last report when another one is now active, once.
    CInputProcessor* TakeSuspendedHandler(CInputProcessor* pActive);
    template <typename Call>
    void CallHandler(std::unique_lock<std::mutex>& lock, CInputProcessor* pHandler, Call call);
    bool IsInputThread() const { return std::this_thread::get_id() == m_threadId; }
    void WaitForThreadEnd(std::unique_lock<std::mutex>& lock);

    const std::unique_ptr<IJoystickBackend> m_pBackend;
    const unsigned m_nButtons;
    int m_nRefCount = 0; // guarded by the process-wide device lock

    std::mutex m_mutex;                       // guards everything below except m_bLost
    CHolderSignal m_signal;                   // a call ended, the thread ended, a join finished
    std::vector<CInputProcessor*> m_handlers; // back() is the active one
    CInputProcessor* m_pCalling = nullptr;    // handler inside a call right now
    CInputProcessor* m_pLastCalled = nullptr; // handler of the last report, while stacked
    CInputProcessor* m_pResumed = nullptr;    // got control back, no button-free read since
    std::thread m_thread;                     // not yet joined
    std::thread::id m_threadId;
    bool m_bThreadActive = false;    // a thread exists and has not decided to end
    bool m_bJoining = false;         // someone is joining the ended thread
    bool m_bWaiting = false;         // the thread is (about to be) asleep on the controller
    bool m_bFreeOnThreadEnd = false; // the last reference went on the input thread

    bool m_bLost; // input thread only: the controller is not ours (the last read or Open failed)
};

// The shared device, created and opened on first use with hWnd as the window that exclusive
// access is bound to (later callers' windows are not used). Takes one reference. Null when
// there is no usable controller or the platform's input API fails; a later call tries again.
CJoystickDevice* GetJoystickDevice(std::uintptr_t hWnd);

// The shared device with one more reference if it exists; never creates one.
CJoystickDevice* GetExistingJoystickDevice();

// Replaces the backend that GetJoystickDevice creates (tests, the virtual joystick); an
// empty factory restores the platform's. Takes effect for the next device created.
void SetJoystickBackendFactory(JoystickBackendFactory factory);

// Starts the input thread running body. Replaceable so that tests can make it fail the way
// a process out of threads or memory does (by throwing).
using InputThreadStarter = std::function<std::thread(std::function<void()> body)>;
// An empty starter restores std::thread. Takes effect for the next thread started.
void SetInputThreadStarter(InputThreadStarter starter);
