#include "component/win32/Joystick.h"

// Init and the dispatch of input come with the parameter document and the button table.

HRESULT CJoystick::Init(UINT_PTR /*hWnd*/, BSTR /*bstrJoystickParams*/) {
    return E_NOTIMPL;
}

int CJoystick::ProcessButton(int /*nButton*/) {
    return -1;
}

int CJoystick::ProcessAxes(int /*nPan*/, int /*nTilt*/, int /*nZoom*/) {
    return -1;
}
