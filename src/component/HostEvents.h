#pragma once
// What the component reports to its host. The COM connection point implements it on
// Windows; tests implement it with recorders.

#include <cstdint>
#include <string>

class IHostEvents {
public:
    virtual ~IHostEvents() = default;
    virtual void OnRec(int iCamID) = 0;
    virtual void OnDetect(int iCamID) = 0;
    // The name is UTF-8, exactly as the document held it.
    virtual void OnScript(std::uint32_t ulScriptID, const std::string& strScriptName) = 0;
    virtual void OnCameraChange(int iCamID) = 0;
    virtual void OnJoystickInit(int iCamID) = 0;
};
