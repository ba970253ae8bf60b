#include "component/win32/Joystick.h"

#include "config_ui/win32/JoystickConfigDlg.h"
#include "input/JoystickDevice.h"

#include <oleauto.h>

// Config shows the configuration dialog for the host's document and hands back the edited
// text on OK, the entry text on Cancel. Choices made here:
// - The device comes first: without a controller nothing is shown, E_FAIL is returned and
//   the argument is left as it was. The device reference is shared with Init (Init's
//   notes in JoystickInit.cpp).
// - A document that does not load, or any failure while the dialog is open (which closes
//   the dialog), returns E_FAIL with the argument unchanged; nothing is thrown past here.
// - The entry text ends at its first null character, as a C string would.

HRESULT CJoystick::Config(UINT_PTR hWnd, BSTR* bstrXMLParams) {
    try {
        if (!TakeDevice(hWnd))
            return E_FAIL;
    } catch (...) {
        return E_FAIL;
    }
    if (!bstrXMLParams)
        return E_POINTER;
    try {
        const auto* pEntry = reinterpret_cast<const char16_t*>(*bstrXMLParams);
        std::u16string result = EditParamsInDialog(pEntry ? pEntry : u"");
        BSTR bstrResult = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(result.data()),
                                            static_cast<UINT>(result.size()));
        if (!bstrResult)
            return E_FAIL;
        SysFreeString(*bstrXMLParams);
        *bstrXMLParams = bstrResult;
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}
