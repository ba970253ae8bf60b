#include "component/win32/Joystick.h"

// The configuration dialog comes with the configuration user interface.

HRESULT CJoystick::Config(UINT_PTR /*hWnd*/, BSTR* /*bstrXMLParams*/) {
    return E_NOTIMPL;
}
