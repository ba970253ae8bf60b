#include "config_command.h"

#include "Component.h"
#include "ConsoleLog.h"
#include "HiddenWindow.h"
#include "ParamFile.h"
#include "component/win32/RodaradoZovida_h.h"

#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

namespace {

// The folder of a path, for a temporary file beside it ("." for a bare file name).
std::wstring FolderOf(const std::wstring& strPath) {
    const std::size_t nSlash = strPath.find_last_of(L"\\/");
    if (nSlash == std::wstring::npos)
        return L".";
    return nSlash == 0 ? strPath.substr(0, 1) : strPath.substr(0, nSlash);
}

// Replaces the file so that it is never seen half-written: the text goes to a new file in
// the same folder, which then takes the old one's place in one rename.
bool ReplaceParamFile(const std::wstring& strPath, const std::wstring& strText,
                      std::string& strError) {
    wchar_t szTemp[MAX_PATH];
    if (!GetTempFileNameW(FolderOf(strPath).c_str(), L"jhc", 0, szTemp)) {
        strError = "cannot create a temporary file beside \"" + ToUtf8(strPath) + "\"";
        return false;
    }
    if (!WriteParamFile(szTemp, strText, strError)) {
        DeleteFileW(szTemp);
        return false;
    }
    if (!MoveFileExW(szTemp, strPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(szTemp);
        strError = "cannot replace the parameter file \"" + ToUtf8(strPath) + "\"";
        return false;
    }
    return true;
}

// Config on the text; strText becomes what the component hands back.
int EditWithComponent(IJoystickConfig* pConfig, std::wstring& strText) {
    CHiddenWindow window;
    if (window.Handle() == nullptr) {
        PrintError("cannot create the host window");
        return kExitFailure;
    }
    BSTR bstrParams = SysAllocStringLen(strText.data(), static_cast<UINT>(strText.size()));
    if (bstrParams == nullptr) {
        PrintError("out of memory");
        return kExitFailure;
    }
    const HRESULT hr = pConfig->Config(reinterpret_cast<UINT_PTR>(window.Handle()), &bstrParams);
    if (SUCCEEDED(hr))
        strText.assign(bstrParams, SysStringLen(bstrParams));
    SysFreeString(bstrParams);
    if (FAILED(hr)) {
        PrintError("Config failed. Usual causes: no game controller is attached, or the "
                   "parameter document does not load (not well-formed XML, an element the "
                   "tree needs missing, a tree attribute that is not a number).");
        return kExitInitFailed;
    }
    return kExitOk;
}

} // namespace

int RunConfigCommand(const std::wstring& strParamsPath) {
    std::wstring strText;
    std::string strError;
    if (!ReadParamFile(strParamsPath, strText, strError)) {
        PrintError(strError);
        return kExitParamFile;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        PrintError("COM cannot be initialised");
        return kExitFailure;
    }
    int nExit = kExitFailure;
    IJoystickConfig* pConfig = nullptr;
    if (FAILED(CreateJoystickComponent(IID_IJoystickConfig, reinterpret_cast<void**>(&pConfig),
                                       strError))) {
        PrintError(strError);
        nExit = kExitNotRegistered;
    } else {
        const std::wstring strEntry = strText;
        nExit = EditWithComponent(pConfig, strText);
        pConfig->Release();
        // Cancel hands back the entry text unchanged; OK the edited document.
        if (nExit == kExitOk && strText == strEntry) {
            PrintError("nothing changed; \"" + ToUtf8(strParamsPath) + "\" is left as it was");
        } else if (nExit == kExitOk) {
            if (ReplaceParamFile(strParamsPath, strText, strError)) {
                PrintError("saved the edited configuration to \"" + ToUtf8(strParamsPath) + "\"");
            } else {
                PrintError(strError);
                nExit = kExitParamFile;
            }
        }
    }
    CoUninitialize();
    return nExit;
}
