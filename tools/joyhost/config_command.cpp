/*
 * Implements the config command. It reads the file with its encoding and creates the component
 * through COM on a single-threaded apartment. IJoystickConfig::Config then edits the text against
 * a hidden host window. The result is written back only when Config succeeded and the document
 * really differs, and the encoding from ReadParamFile is passed on to ReplaceParamFile so the file
 * keeps its form.
 */
#include "config_command.h"

#include "Component.h"
#include "ConsoleLog.h"
#include "HiddenWindow.h"
#include "ParamFile.h"
#include "component/win32/RodaradoZovida_h.h"
#include "params/XmlDocument.h"

#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

namespace {

// Whether the component handed back the document it was given: Cancel returns the entry
// text itself, OK the document's serialisation, whose layout differs even when nothing was
// edited. An unchanged document leaves the file untouched, byte for byte.
bool SameDocument(const std::wstring& strEntry, const std::wstring& strResult) {
    if (strEntry == strResult)
        return true;
    try {
        CXmlDocument entry, result;
        // wchar_t is 16 bits on Windows, so each unit copies straight into a char16_t.
        entry.LoadUtf16(std::u16string(strEntry.begin(), strEntry.end()));
        result.LoadUtf16(std::u16string(strResult.begin(), strResult.end()));
        // Both sides go through the same serialisation, so differences of layout vanish while a
        // real edit still compares unequal.
        return entry.SerializeUtf16() == result.SerializeUtf16();
    } catch (const CParamError&) {
        return false; // not comparable: saved, as the component asked
    }
}

// Config on the text; strText becomes what the component hands back.
int EditWithComponent(IJoystickConfig* pConfig, std::wstring& strText) {
    CHiddenWindow window;
    if (window.Handle() == nullptr) {
        PrintError("cannot create the host window");
        return kExitFailure;
    }
    // Config gets the BSTR's address. After the call, whatever it holds is copied back on success
    // and freed either way.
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
        // A Config failure shares exit code 5 with an Init failure of the run command.
        return kExitInitFailed;
    }
    return kExitOk;
}

} // namespace

int RunConfigCommand(const std::wstring& strParamsPath) {
    std::wstring strText;
    ParamFileEncoding encoding;
    std::string strError;
    if (!ReadParamFile(strParamsPath, strText, encoding, strError)) {
        PrintError(strError);
        return kExitParamFile;
    }
    // The file is read before COM starts, so a missing file exits with 4 without touching COM.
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
        // The component is released before the file is written; the window inside
        // EditWithComponent is already gone by then.
        pConfig->Release();
        // A non-zero nExit from EditWithComponent skips both branches and is returned as it is.
        if (nExit == kExitOk && SameDocument(strEntry, strText)) {
            PrintError("nothing changed; \"" + ToUtf8(strParamsPath) + "\" is left as it was");
        } else if (nExit == kExitOk) {
            if (ReplaceParamFile(strParamsPath, strText, encoding, strError)) {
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
