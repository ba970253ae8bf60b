#pragma once
#include "input/InputProcessor.h"
#include "input/JoystickBackend.h"

#include <condition_variable>
#include <cstdint>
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
// Threads: Start, Stop and Release may be called from any thread, also from inside a
// handler, with these limits. Stop(h) on the input thread does not wait (it cannot wait for
// the call it is part of): h is out of the stack at once and is not called again once the
// current call returns; if no handler is left, the thread ends after that call. A handler
// must not wait for a thread that is stopping it, and the last Release must not come from
// the input thread (it would have to wait for itself).
class CJoystickDevice {
public:
    CJoystickDevice(const CJoystickDevice&) = delete;
    CJoystickDevice& operator=(const CJoystickDevice&) = delete;

    // Buttons the controller reports (the size of a button table); only the first 128 are
    // ever reported pressed.
    unsigned ButtonCount() const { return m_nButtons; }

    void Start(CInputProcessor* pHandler);
    void Stop(CInputProcessor* pHandler);
    // Gives back one reference; the last one stops the input thread, then closes the
    // controller.
    void Release();

private:
    friend CJoystickDevice* GetJoystickDevice(std::uintptr_t hWnd);
    friend CJoystickDevice* GetExistingJoystickDevice();

    explicit CJoystickDevice(std::unique_ptr<IJoystickBackend> pBackend);
    ~CJoystickDevice();

    void ThreadProc();
    void ReadState(CInputProcessor& handler);
    // The handler that heard the last report when another one is now active, once.
    CInputProcessor* TakeSuspendedHandler(CInputProcessor* pActive);
    template <typename Call>
    void CallHandler(std::unique_lock<std::mutex>& lock, CInputProcessor* pHandler, Call call);
    bool IsInputThread() const { return std::this_thread::get_id() == m_threadId; }
    void WaitForThreadEnd(std::unique_lock<std::mutex>& lock);

    const std::unique_ptr<IJoystickBackend> m_pBackend;
    const unsigned m_nButtons;
    int m_nRefCount = 0; // guarded by the process-wide device lock

    std::mutex m_mutex; // guards everything below except m_bLost
    std::condition_variable m_changed;
    std::vector<CInputProcessor*> m_handlers; // back() is the active one
    CInputProcessor* m_pCalling = nullptr;    // handler inside a call right now
    CInputProcessor* m_pLastCalled = nullptr; // handler of the last report, while stacked
    std::thread m_thread;                     // not yet joined
    std::thread::id m_threadId;
    bool m_bThreadActive = false; // a thread exists and has not decided to end
    bool m_bJoining = false;      // someone is joining the ended thread
    bool m_bWaiting = false;      // the thread is (about to be) asleep on the controller

    bool m_bLost = false; // input thread only: the last read failed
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
