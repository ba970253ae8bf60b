#pragma once
// The component object, coclass Joystick: IJoystick, IJoystickConfig and the container of
// the _IJoystickEvents connection point. Once Init has run, its dispatch is the input
// thread's handler.
// QueryInterface answers IUnknown, IJoystick, IJoystickConfig and
// IConnectionPointContainer, nothing else. Every object holds a lock on the module until
// the last of its members is gone.
//
// Events fire on the input thread, and a host may drop its last reference from a sink
// there: the object then goes once the input call in progress has unwound (CInputHandler).

#include "com/ModuleLock.h"
#include "component/JoystickDispatch.h"
#include "component/win32/JoystickEventsProxy.h"
#include "component/win32/RodaradoZovida_h.h"

#include <atomic>
#include <mutex>

class CJoystickDevice;

class CJoystick final : public IJoystick, public IJoystickConfig, public IConnectionPointContainer {
public:
    // The class object's creation routine: a new object's riid interface, or the error of
    // that query with the object destroyed.
    static HRESULT CreateInstance(REFIID riid, void** ppv);

    CJoystick(const CJoystick&) = delete;
    CJoystick& operator=(const CJoystick&) = delete;

    // IUnknown (one identity for all the interfaces above).
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IJoystick (JoystickInit.cpp).
    HRESULT STDMETHODCALLTYPE Init(UINT_PTR hWnd, BSTR bstrJoystickParams) override;
    // IJoystickConfig (JoystickConfig.cpp).
    HRESULT STDMETHODCALLTYPE Config(UINT_PTR hWnd, BSTR* bstrXMLParams) override;

    // IConnectionPointContainer: the single _IJoystickEvents point.
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;

    // Where the dispatch reports events to the host.
    IHostEvents& HostEvents() { return m_eventsProxy; }
    CProxy_IJoystickEvents& EventsProxy() { return m_eventsProxy; }

private:
    // The input thread's handler: the dispatch, called with the object kept alive until the
    // call returns. A sink that releases the object from inside an event would otherwise
    // free the dispatch and the connection point under the very call that fired it.
    class CInputHandler final : public CInputProcessor {
    public:
        explicit CInputHandler(CJoystick& owner) : m_owner(owner) {}
        int ProcessButton(int nButton) override;
        int ProcessAxes(int nPan, int nTilt, int nZoom) override;
        void OnControllerLost() override;
        void OnInputSuspended() override;
        // The last reference went on this thread: true (and the object goes when the call
        // returns) when the thread is inside a call of this handler, else false.
        bool PutOffDestruction();

    private:
        template <typename Call> int Guarded(Call call);

        CJoystick& m_owner;
        volatile LONG m_nCallingThread = 0;  // id of the thread inside a call, 0 for none
        bool m_bDestroyWhenReturned = false; // touched by the calling thread only
    };

    // Init's progress, so that two racing Init calls cannot both run it.
    enum InitState : int { kNotStarted, kStarting, kRunning };

    CJoystick();
    ~CJoystick();

    // Init's work once it is the one Init of the object that runs (JoystickInit.cpp).
    HRESULT InitOnce(UINT_PTR hWnd, BSTR bstrJoystickParams);
    // The object's device reference, taken on first use from Init or Config with hWnd; null
    // when there is no controller. Init and Config may race: one reference at most.
    CJoystickDevice* TakeDevice(UINT_PTR hWnd);

    // Declared first so that it goes last: the module stays locked until everything else,
    // the sinks included, is gone.
    CModuleLockHolder m_moduleLock;
    LONG m_nRef = 0;
    // Sinks are released after everything else but the module lock.
    CProxy_IJoystickEvents m_eventsProxy;
    std::mutex m_deviceMutex; // guards taking m_pJoystickDevice
    // One counted reference to the shared device, taken by Init or Config; null before.
    CJoystickDevice* m_pJoystickDevice = nullptr;
    std::atomic<int> m_initState{kNotStarted};
    // The button table, the current camera and what input does (JoystickInit.cpp).
    CJoystickDispatch m_dispatch{m_eventsProxy};
    // What Init starts on the device.
    CInputHandler m_input{*this};
};
