#pragma once
// The connection point for _IJoystickEvents. The portable dispatch reports through
// IHostEvents; each report becomes one IDispatch::Invoke per connected sink, in cookie order.
//
// Threads: the host's thread connects and disconnects sinks while the input thread fires.
// A firing works on a snapshot of the sinks (each referenced), so a sink connected
// throughout a firing gets the event exactly once, one disconnected meanwhile stays alive
// until its call returns, and one connected meanwhile first hears the next event. The sinks
// are called on the firing thread, without marshalling.

#include "com/ConnectionPoint.h"
#include "component/HostEvents.h"

class CProxy_IJoystickEvents : public CConnectionPoint, public IHostEvents {
public:
    CProxy_IJoystickEvents(IUnknown* pOwner, IConnectionPointContainer* pContainer,
                           CModuleLock& moduleLock);

    // Each returns the result of the last sink's Invoke, S_OK when no sink is connected.
    HRESULT Fire_OnRec(int iCamID);
    HRESULT Fire_OnDetect(int iCamID);
    HRESULT Fire_OnScript(ULONG ulScriptID, const wchar_t* wcsScriptName);
    HRESULT Fire_OnCameraChange(int iCamID);
    HRESULT Fire_OnJoystickInit(int iCamID);

    // IHostEvents. Results are dropped: a host's failing sink is its own matter.
    void OnRec(int iCamID) override { Fire_OnRec(iCamID); }
    void OnDetect(int iCamID) override { Fire_OnDetect(iCamID); }
    void OnScript(std::uint32_t ulScriptID, const std::string& strScriptName) override;
    void OnCameraChange(int iCamID) override { Fire_OnCameraChange(iCamID); }
    void OnJoystickInit(int iCamID) override { Fire_OnJoystickInit(iCamID); }

private:
    HRESULT FireCameraEvent(DISPID dispid, int iCamID);
};
