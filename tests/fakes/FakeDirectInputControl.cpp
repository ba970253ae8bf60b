#include "FakeDirectInput.h"

#include <type_traits>

namespace FakeDirectInput {

bool Load(Control& control) {
    // If a dinput8.dll is already loaded, LoadLibraryW returns that module. The handle is not
    // freed here, which keeps the resolved pointers usable afterwards.
    HMODULE hModule = LoadLibraryW(L"dinput8.dll");
    if (!hModule)
        return false;
    bool bComplete = true;
    auto resolve = [&](auto& pFunction, const char* pszName) {
        // The generic lambda deduces each member's function-pointer type, and the cast through
        // void* turns GetProcAddress's result into that type.
        pFunction = reinterpret_cast<std::remove_reference_t<decltype(pFunction)>>(
            reinterpret_cast<void*>(GetProcAddress(hModule, pszName)));
        bComplete = bComplete && pFunction;
    };
    resolve(control.Reset, "FakeDI_Reset");
    resolve(control.SetControllers, "FakeDI_SetControllers");
    resolve(control.SetCreateDeviceFails, "FakeDI_SetCreateDeviceFails");
    resolve(control.SetDirectInputFails, "FakeDI_SetDirectInputFails");
    resolve(control.SetButtonCount, "FakeDI_SetButtonCount");
    resolve(control.RefusePropertiesFromAxis, "FakeDI_RefusePropertiesFromAxis");
    resolve(control.SetAxes, "FakeDI_SetAxes");
    resolve(control.SetButton, "FakeDI_SetButton");
    resolve(control.Notify, "FakeDI_Notify");
    resolve(control.SetLost, "FakeDI_SetLost");
    resolve(control.SetHeldElsewhere, "FakeDI_SetHeldElsewhere");
    resolve(control.FailNextReads, "FakeDI_FailNextReads");
    resolve(control.GetRecord, "FakeDI_GetRecord");
    resolve(control.WaitForScript, "FakeDI_WaitForScript");
    return bComplete;
}

} // namespace FakeDirectInput
