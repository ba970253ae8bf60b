#pragma once
// Control of the stand-in dinput8.dll (tests/fakes) from a test program or the demo.
//
// The product loads the stand-in instead of DirectInput (WINEDLLOVERRIDES=dinput8=n, the DLL
// beside the program) and calls it through the real DirectInput 8 API. The test drives the
// controller and reads back what the product asked for through the functions below, which
// the stand-in exports. FakeDirectInput::Load() resolves them from the loaded "dinput8.dll";
// it fails when the DLL loaded is the system's.
#include <windows.h>

extern "C" {

// What the product asked DirectInput for. Cleared by FakeDI_Reset (except the live counts).
struct FakeDIAxisRecord {
    DWORD dwType;   // the axis, as the stand-in enumerates it
    BOOL bRangeSet; // DIPROP_RANGE
    DWORD rangeSize, rangeHeaderSize, rangeObj, rangeHow;
    LONG lMin, lMax;
    BOOL bDeadZoneSet; // DIPROP_DEADZONE
    DWORD deadZoneSize, deadZoneHeaderSize, deadZoneObj, deadZoneHow;
    DWORD dwDeadZone;
};

enum { kFakeDIAxes = 6 }; // X, Y, Z, Rx, Ry, Rz, in this order

struct FakeDIRecord {
    int nCreateCalls; // DirectInput8Create
    HINSTANCE hCreateInstance;
    DWORD dwCreateVersion;
    BOOL bCreateAskedFor8A; // the IID was IID_IDirectInput8A
    int nEnumDevicesCalls;
    DWORD dwEnumDevType, dwEnumFlags;
    int nCreateDeviceCalls;
    int nOpenedController; // index of the controller of the last created device, -1 none
    int nSetDataFormatCalls;
    DWORD formatSize, formatObjSize, formatFlags, formatDataSize, formatNumObjs;
    int nSetCooperativeLevelCalls;
    HWND hCooperativeWindow;
    DWORD dwCooperativeFlags;
    HANDLE hNotificationEvent; // the last one registered (NULL after it was cleared)
    DWORD dwEnumObjectsFlags;
    FakeDIAxisRecord axes[kFakeDIAxes];
    int nAcquireCalls, nPollCalls, nGetDeviceStateCalls;
    int nLiveDirectInputs, nLiveDevices; // objects not yet released
};

// Everything back to one attached controller with 12 buttons (RZ_FAKE_JOYSTICK_BUTTONS may say
// otherwise), centred, nothing failing.
void FakeDI_Reset(void);
// Attached game controllers (0 to 4).
void FakeDI_SetControllers(int nCount);
// CreateDevice fails for controller nIndex.
void FakeDI_SetCreateDeviceFails(int nIndex, BOOL bFails);
// DirectInput8Create fails.
void FakeDI_SetDirectInputFails(BOOL bFails);
void FakeDI_SetButtonCount(DWORD nButtons);
// Axes from this index on refuse DIPROP_RANGE (-1: none refuses).
void FakeDI_RefusePropertiesFromAxis(int nIndex);
// State changes, in DirectInput's units after the product's range: each one sets the
// notification event of an acquired device.
void FakeDI_SetAxes(LONG lX, LONG lY, LONG lZ, LONG lRz);
void FakeDI_SetButton(DWORD nButton, BOOL bPressed);
void FakeDI_Notify(void); // a hat moved: nothing the product reads changes
// Unplugged: the device is unacquired (and told so through its event); reads fail and
// Acquire fails until FakeDI_SetLost(FALSE).
void FakeDI_SetLost(BOOL bLost);
// Another program holds the controller exclusively: Acquire of a device not yet acquired
// fails (DIERR_OTHERAPPHASPRIO) until FakeDI_SetHeldElsewhere(FALSE). As with DirectInput, a
// device that is not acquired gets no notifications and its reads fail (DIERR_NOTACQUIRED).
void FakeDI_SetHeldElsewhere(BOOL bHeld);
// The next n state reads fail (DIERR_INPUTLOST) without losing acquisition.
void FakeDI_FailNextReads(int nReads);
void FakeDI_GetRecord(FakeDIRecord* pRecord);
// Waits until a replayed script (RZ_FAKE_JOYSTICK_SCRIPT) has run to its end.
BOOL FakeDI_WaitForScript(DWORD dwMilliseconds);
}

namespace FakeDirectInput {

struct Control {
    decltype(&FakeDI_Reset) Reset;
    decltype(&FakeDI_SetControllers) SetControllers;
    decltype(&FakeDI_SetCreateDeviceFails) SetCreateDeviceFails;
    decltype(&FakeDI_SetDirectInputFails) SetDirectInputFails;
    decltype(&FakeDI_SetButtonCount) SetButtonCount;
    decltype(&FakeDI_RefusePropertiesFromAxis) RefusePropertiesFromAxis;
    decltype(&FakeDI_SetAxes) SetAxes;
    decltype(&FakeDI_SetButton) SetButton;
    decltype(&FakeDI_Notify) Notify;
    decltype(&FakeDI_SetLost) SetLost;
    decltype(&FakeDI_SetHeldElsewhere) SetHeldElsewhere;
    decltype(&FakeDI_FailNextReads) FailNextReads;
    decltype(&FakeDI_GetRecord) GetRecord;
    decltype(&FakeDI_WaitForScript) WaitForScript;

    FakeDIRecord Record() const {
        FakeDIRecord record;
        GetRecord(&record);
        return record;
    }
};

// The control functions of the loaded stand-in; false when any is missing (the system's
// dinput8.dll was loaded, or none). Link rz_fake_dinput_control, which also makes the build
// produce the stand-in beside the program.
bool Load(Control& control);

} // namespace FakeDirectInput
