#include "input/JoystickDevice.h"

#include "input/InputThreadModule.h"
#include "input/StateDecoder.h"

#include <algorithm>

namespace {

// While the controller is lost nothing may wake the thread (an unplugged device sends no
// notifications), so it asks for the controller again this often until it answers.
constexpr int kReacquireIntervalMs = 500;

std::mutex g_deviceMutex; // the shared device pointer, its reference count, the factories
CJoystickDevice* g_pDevice = nullptr;
JoystickBackendFactory g_backendFactory;
InputThreadStarter g_threadStarter;

std::thread StartInputThread(std::function<void()> body) {
    InputThreadStarter starter;
    {
        std::lock_guard<std::mutex> lock(g_deviceMutex);
        starter = g_threadStarter;
    }
    return starter ? starter(std::move(body)) : std::thread(std::move(body));
}

} // namespace

CJoystickDevice::CJoystickDevice(std::unique_ptr<IJoystickBackend> pBackend)
    : m_pBackend(std::move(pBackend)), m_nButtons(m_pBackend->ButtonCount()),
      // A controller another program holds at the start is treated like one lost later: it
      // sends no notification until it is ours, so the thread must ask for it on a timer.
      m_bLost(!m_pBackend->IsAcquired()) {}

CJoystickDevice::~CJoystickDevice() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Holders stop themselves before their last Release; whatever is left is dropped here so
    // the thread ends instead of calling a holder that may be gone.
    m_handlers.clear();
    m_signal.Wait(lock, [this] { return m_pCalling == nullptr; });
    if (m_bWaiting)
        m_pBackend->Wake();
    m_signal.Wait(lock, [this] { return !m_bThreadActive; });
    WaitForThreadEnd(lock);
}

bool CJoystickDevice::Start(CInputProcessor* pHandler) {
    if (!pHandler)
        return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), pHandler), m_handlers.end());
    m_handlers.push_back(pHandler);
    for (;;) {
        if (m_bThreadActive)
            return true; // the running thread reports to the new handler from its next wake-up
        if (!m_thread.joinable() && !m_bJoining) {
            m_bThreadActive = true;
            HoldModuleForInputThread();
            try {
                m_thread = StartInputThread([this] {
                    ThreadProc(); // may free the device: nothing of it is used after
                    ReleaseModuleForInputThread();
                });
            } catch (...) {
                // No thread (none to be had, or no memory for its state), no input: the
                // caller must know, or it would report a running joystick that never
                // reacts. The flag must not stay set either, or Stop would wait forever.
                ReleaseModuleForInputThread();
                m_bThreadActive = false;
                m_handlers.pop_back();
                return false;
            }
            m_threadId = m_thread.get_id();
            return true;
        }
        // A thread that has decided to end must be gone before another one waits.
        WaitForThreadEnd(lock);
    }
}

void CJoystickDevice::Stop(CInputProcessor* pHandler) {
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool bWasActive = !m_handlers.empty() && m_handlers.back() == pHandler;
    m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), pHandler), m_handlers.end());
    if (m_pLastCalled == pHandler)
        m_pLastCalled = nullptr; // its holder may go now; another may reuse the address
    if (m_pResumed == pHandler)
        m_pResumed = nullptr;
    if (bWasActive && !m_handlers.empty())
        m_pResumed = m_handlers.back(); // the button that ended a capture may still be down
    if (IsInputThread())
        return; // the caller is the call in progress; the thread re-checks the stack after it
    m_signal.Wait(lock, [&] { return m_pCalling != pHandler; });
    if (!m_handlers.empty())
        return;
    // Only a sleeping thread is woken: any other re-checks the stack before it sleeps, and a
    // wake-up nobody consumes would become a report to the next handler.
    if (m_bWaiting)
        m_pBackend->Wake();
    m_signal.Wait(lock, [this] { return !m_bThreadActive || !m_handlers.empty(); });
    if (!m_bThreadActive)
        WaitForThreadEnd(lock);
}

void CJoystickDevice::WaitForThreadEnd(std::unique_lock<std::mutex>& lock) {
    if (m_thread.joinable()) {
        std::thread ended = std::move(m_thread);
        m_bJoining = true;
        lock.unlock();
        ended.join();
        lock.lock();
        m_bJoining = false;
        m_threadId = std::thread::id();
        m_signal.NotifyAll();
    } else {
        m_signal.Wait(lock, [this] { return !m_bJoining; });
    }
}

void CJoystickDevice::ThreadProc() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_handlers.empty()) {
        m_bWaiting = true;
        lock.unlock();
        m_pBackend->WaitForChange(m_bLost ? kReacquireIntervalMs : -1);
        lock.lock();
        m_bWaiting = false;
        if (m_handlers.empty())
            break;
        CInputProcessor* pHandler = m_handlers.back();
        if (CInputProcessor* pSuspended = TakeSuspendedHandler(pHandler)) {
            CallHandler(lock, pSuspended, [pSuspended] { pSuspended->OnInputSuspended(); });
            if (m_handlers.empty())
                break;
            pHandler = m_handlers.back();
        }
        m_pLastCalled = pHandler;
        const bool bHoldBack = pHandler == m_pResumed;
        ReadResult result = ReadResult::kNothing;
        CallHandler(lock, pHandler, [&] { result = ReadState(*pHandler, bHoldBack); });
        if (bHoldBack && result == ReadResult::kNoButtonHeld && m_pResumed == pHandler)
            m_pResumed = nullptr;
    }
    m_bThreadActive = false;
    if (m_bFreeOnThreadEnd) {
        // Nobody holds the device and nobody will join this thread: it ends on its own and
        // takes the device with it. The destructor finds no call, no thread and no join.
        m_thread.detach();
        m_threadId = std::thread::id();
        lock.unlock();
        delete this;
        return;
    }
    m_signal.NotifyAll();
}

CInputProcessor* CJoystickDevice::TakeSuspendedHandler(CInputProcessor* pActive) {
    CInputProcessor* pLast = m_pLastCalled;
    if (!pLast || pLast == pActive)
        return nullptr;
    m_pLastCalled = nullptr; // told once per suspension
    // Only a handler still stacked is alive; one that was stopped is never called again.
    const bool bStacked =
        std::find(m_handlers.begin(), m_handlers.end(), pLast) != m_handlers.end();
    return bStacked ? pLast : nullptr;
}

template <typename Call>
void CJoystickDevice::CallHandler(std::unique_lock<std::mutex>& lock, CInputProcessor* pHandler,
                                  Call call) {
    m_pCalling = pHandler; // Stop(pHandler) waits for this call
    lock.unlock();
    call();
    lock.lock();
    m_pCalling = nullptr;
    m_signal.NotifyAll();
}

CJoystickDevice::ReadResult CJoystickDevice::ReadState(CInputProcessor& handler, bool bHoldBack) {
    if (m_bLost && !m_pBackend->Acquire())
        return ReadResult::kNothing;
    JoystickState state;
    if (!m_pBackend->ReadState(state)) {
        // Never report an unfilled record; tell the handler once so it can stop a camera
        // that is still moving on the last report.
        if (!m_bLost) {
            m_bLost = true;
            handler.OnControllerLost();
        }
        return ReadResult::kNothing;
    }
    m_bLost = false;
    const bool bButtonHeld = LowestPressedButton(state, m_nButtons) >= 0;
    if (bButtonHeld && bHoldBack)
        return ReadResult::kButtonHeld;
    ReportState(state, m_nButtons, handler);
    return bButtonHeld ? ReadResult::kButtonHeld : ReadResult::kNoButtonHeld;
}

void CJoystickDevice::Release() {
    {
        std::lock_guard<std::mutex> lock(g_deviceMutex);
        if (--m_nRefCount > 0)
            return;
        if (g_pDevice == this)
            g_pDevice = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (IsInputThread()) {
            // From inside a handler call: waiting for the thread here would be the thread
            // waiting for itself. No handler is called again; the thread frees the device
            // once the call in progress has returned (ThreadProc).
            m_handlers.clear();
            m_bFreeOnThreadEnd = true;
            return;
        }
    }
    delete this;
}

CJoystickDevice* GetJoystickDevice(std::uintptr_t hWnd) {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    if (!g_pDevice) {
        try {
            std::unique_ptr<IJoystickBackend> pBackend =
                g_backendFactory ? g_backendFactory() : CreatePlatformJoystickBackend();
            if (!pBackend || !pBackend->Open(hWnd))
                return nullptr;
            g_pDevice = new CJoystickDevice(std::move(pBackend));
        } catch (...) {
            // The platform's input API could not start: the same as no controller.
            return nullptr;
        }
    }
    ++g_pDevice->m_nRefCount;
    return g_pDevice;
}

CJoystickDevice* GetExistingJoystickDevice() {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    if (g_pDevice)
        ++g_pDevice->m_nRefCount;
    return g_pDevice;
}

void SetJoystickBackendFactory(JoystickBackendFactory factory) {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    g_backendFactory = std::move(factory);
}

void SetInputThreadStarter(InputThreadStarter starter) {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    g_threadStarter = std::move(starter);
}
