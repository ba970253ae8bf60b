// The four entry points of the in-process server (exported by RodaradoZovida.def).

#include "com/ModulePath.h"
#include "component/win32/Module.h"
#include "component/win32/Registration.h"

#include <olectl.h>

STDAPI DllCanUnloadNow() {
    return TheModule().LockCount().Count() == 0 ? S_OK : S_FALSE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    return TheModule().GetClassObject(rclsid, riid, ppv);
}

STDAPI DllRegisterServer() {
    return RegisterServer(ThisModule());
}

STDAPI DllUnregisterServer() {
    return UnregisterServer(ThisModule());
}
