#pragma once
// The component object, coclass Joystick: IJoystick, IJoystickConfig and the container of
// the _IJoystickEvents connection point. Once Init has run, its dispatch is the input
// thread's handler.
// QueryInterface answers IUnknown, IJoystick, IJoystickConfig and
// IConnectionPointContainer, nothing else. Every object holds a lock on the module.

#include "component/JoystickDispatch.h"
#include "component/win32/JoystickEventsProxy.h"
#include "component/win32/RodaradoZovida_h.h"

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
    CJoystick();
    ~CJoystick();

    LONG m_nRef = 0;
    // Declared first so that it goes last: sinks are released after everything else.
    CProxy_IJoystickEvents m_eventsProxy;
    // One counted reference to the shared device, taken by Init or Config; null before.
    CJoystickDevice* m_pJoystickDevice = nullptr;
    // The button table, the current camera and what input does: the handler Init starts
    // on the device (JoystickInit.cpp).
    CJoystickDispatch m_dispatch{m_eventsProxy};
};
