// DllRegisterServer / DllUnregisterServer in a private Wine prefix of its own, and the
// component used the way hosts find it: by ProgID, by CLSID and through its registered
// type library.

#include "ComponentDll.h"
#include "RegistryDump.h"
#include "com/ComPtr.h"
#include "component/win32/RodaradoZovida_h.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Registry paths relative to HKEY_CLASSES_ROOT. The class, AppID and ProgID roots are dumped
// whole, while the type library and events interface keys are checked one value at a time.
const std::wstring kClassKey = L"CLSID\\{53606840-4272-49B4-A3AC-F379BA1F9FF6}";
const std::wstring kAppIdKey = L"AppID\\{E76E331F-ABAF-4620-8533-A72E01590549}";
const std::wstring kTypeLibKey = L"TypeLib\\{49448E4A-2625-47FD-A333-695EB90F9F0D}";
const std::wstring kEventsInterfaceKey = L"Interface\\{5E19C0E8-FDB4-42AD-8774-2B0BE9337528}";
// Every key tree the component writes besides the type library; both the dumps and TearDown work
// from this list.
const std::vector<std::wstring> kOwnRoots = {L"RodaradoZovida.Joystick.1",
                                             L"RodaradoZovida.Joystick", kClassKey, kAppIdKey,
                                             L"AppID\\RodaradoZovida.DLL"};

// Collects the trees of all kOwnRoots into one dump; the tests read an empty dump as none of the
// trees being present.
RegistryDump OwnEntries() {
    RegistryDump dump;
    for (const std::wstring& strRoot : kOwnRoots)
        DumpRegistry(HKEY_CLASSES_ROOT, strRoot, dump);
    return dump;
}

// The exact registration expected for a module at strModulePath, written as the dump lists it:
// each key once with an empty string, its default value under \@ and a named value under \@name.
RegistryDump ExpectedEntries(const std::wstring& strModulePath) {
    const std::wstring strClsid = L"{53606840-4272-49B4-A3AC-F379BA1F9FF6}";
    const std::wstring strAppId = L"{E76E331F-ABAF-4620-8533-A72E01590549}";
    return {
        {L"RodaradoZovida.Joystick.1", L""},
        {L"RodaradoZovida.Joystick.1\\@", L"Joystick Class"},
        {L"RodaradoZovida.Joystick.1\\CLSID", L""},
        {L"RodaradoZovida.Joystick.1\\CLSID\\@", strClsid},
        {L"RodaradoZovida.Joystick", L""},
        {L"RodaradoZovida.Joystick\\@", L"Joystick Class"},
        {L"RodaradoZovida.Joystick\\CLSID", L""},
        {L"RodaradoZovida.Joystick\\CLSID\\@", strClsid},
        {L"RodaradoZovida.Joystick\\CurVer", L""},
        {L"RodaradoZovida.Joystick\\CurVer\\@", L"RodaradoZovida.Joystick.1"},
        {kClassKey, L""},
        {kClassKey + L"\\@", L"Joystick Class"},
        {kClassKey + L"\\@AppID", strAppId},
        {kClassKey + L"\\ProgID", L""},
        {kClassKey + L"\\ProgID\\@", L"RodaradoZovida.Joystick.1"},
        {kClassKey + L"\\VersionIndependentProgID", L""},
        {kClassKey + L"\\VersionIndependentProgID\\@", L"RodaradoZovida.Joystick"},
        {kClassKey + L"\\InprocServer32", L""},
        {kClassKey + L"\\InprocServer32\\@", strModulePath},
        {kClassKey + L"\\InprocServer32\\@ThreadingModel", L"Apartment"},
        {kClassKey + L"\\TypeLib", L""},
        {kClassKey + L"\\TypeLib\\@", L"{49448E4A-2625-47FD-A333-695EB90F9F0D}"},
        {kAppIdKey, L""},
        {kAppIdKey + L"\\@", L"RodaradoZovida"},
        {L"AppID\\RodaradoZovida.DLL", L""},
        {L"AppID\\RodaradoZovida.DLL\\@AppID", strAppId},
    };
}

// Only for failure messages: any character above 127, such as a Cyrillic letter, becomes '?'.
std::string Narrow(const std::wstring& str) {
    std::string out;
    for (wchar_t c : str)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Turns a dump into one "key = value" line per entry, so that comparing two of these strings shows
// the differing entries in the failure message.
std::string Describe(const RegistryDump& dump) {
    std::string out;
    for (const auto& [key, value] : dump)
        out += Narrow(key) + " = " + Narrow(value) + "\n";
    return out;
}

class RegistrationTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dll.IsLoaded());
        // The streamed dump is built only when the assertion fails; a leftover from an earlier
        // test or run stops this one before it registers anything.
        ASSERT_TRUE(OwnEntries().empty()) << "the prefix is not clean:\n" << Describe(OwnEntries());
        ASSERT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, kTypeLibKey));
    }

    // Leaves the prefix as clean for the next test as it was for this one.
    void TearDown() override {
        // Results are ignored so that teardown runs whether or not the test registered; the tree
        // deletions then remove keys a test added itself, such as a foreign subkey that
        // unregistering leaves in place.
        m_dll.UnregisterServer();
        for (const std::wstring& strRoot : kOwnRoots)
            RegDeleteTreeW(HKEY_CLASSES_ROOT, strRoot.c_str());
    }

    CComponentDll m_dll;
};

TEST_F(RegistrationTest, RegisterWritesExactlyTheEntriesAndGivesTheThreadLocaleBack) {
    const LCID lcidRussian = MAKELCID(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), SORT_DEFAULT);
    // The thread locale is changed before registering, and the check after it requires
    // registration to leave the locale as it found it.
    SetThreadLocale(lcidRussian);
    ASSERT_EQ(S_OK, m_dll.RegisterServer());
    EXPECT_EQ(lcidRussian, GetThreadLocale());

    const std::wstring strModule = CComponentDll::DefaultPath();
    // Compared as text in full, so a missing, extra or changed entry under any own root fails
    // here.
    EXPECT_EQ(Describe(ExpectedEntries(strModule)), Describe(OwnEntries()));

    // The type library is checked value by value: its name, the module as the win32 path, the test
    // program folder as HELPDIR, and the events interface registered by name.
    EXPECT_EQ(L"RodaradoZovida 1.0 Type Library",
              RegistryString(HKEY_CLASSES_ROOT, kTypeLibKey + L"\\1.0", nullptr));
    EXPECT_EQ(strModule,
              RegistryString(HKEY_CLASSES_ROOT, kTypeLibKey + L"\\1.0\\0\\win32", nullptr));
    EXPECT_EQ(TestProgramFolder(),
              RegistryString(HKEY_CLASSES_ROOT, kTypeLibKey + L"\\1.0\\HELPDIR", nullptr));
    EXPECT_EQ(L"_IJoystickEvents", RegistryString(HKEY_CLASSES_ROOT, kEventsInterfaceKey, nullptr));
}

TEST_F(RegistrationTest, RegisteringAgainRebuildsTheClassKey) {
    ASSERT_EQ(S_OK, m_dll.RegisterServer());
    HKEY hKey = nullptr;
    // A stale subkey and a stale value are planted under the class key; the 4 bytes are L"x" and
    // its terminator, two UTF-16 units of 2 bytes each.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CLASSES_ROOT, (kClassKey + L"\\Stale").c_str(), 0,
                                             nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr));
    RegCloseKey(hKey);
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetKeyValueW(HKEY_CLASSES_ROOT, kClassKey.c_str(), L"Stale", REG_SZ, L"x", 4));

    ASSERT_EQ(S_OK, m_dll.RegisterServer());
    // After a second registration the dump must equal the expected one exactly, so the stale
    // subkey and value must be gone.
    EXPECT_EQ(Describe(ExpectedEntries(CComponentDll::DefaultPath())), Describe(OwnEntries()));
}

TEST_F(RegistrationTest, UnregisterRemovesAllButTheSharedRoots) {
    ASSERT_EQ(S_OK, m_dll.RegisterServer());
    ASSERT_EQ(S_OK, m_dll.UnregisterServer());
    // Nothing under the own roots is left, yet the shared CLSID and AppID parents remain, and the
    // type library and events interface keys are removed too.
    EXPECT_EQ("", Describe(OwnEntries()));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CLASSES_ROOT, L"CLSID"));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CLASSES_ROOT, L"AppID"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, kTypeLibKey));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, kEventsInterfaceKey));
    // A second unregistering finds nothing and must still answer S_OK.
    EXPECT_EQ(S_OK, m_dll.UnregisterServer()) << "unregistering what is not there";
}

TEST_F(RegistrationTest, UnregisterKeepsAClassKeyAnotherProgramAddedTo) {
    ASSERT_EQ(S_OK, m_dll.RegisterServer());
    const std::wstring strForeign =
        kClassKey + L"\\Implemented Categories\\{40FC6ED4-2438-11CF-A3DB-080036F12502}";
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CLASSES_ROOT, strForeign.c_str(), 0, nullptr, 0,
                                             KEY_WRITE, nullptr, &hKey, nullptr));
    RegCloseKey(hKey);

    ASSERT_EQ(S_OK, m_dll.UnregisterServer());
    // Only the path down to the foreign subkey survives: the class key and Implemented Categories
    // stay as empty keys, while every value and subkey the component wrote is gone.
    const RegistryDump left = {
        {kClassKey, L""}, {kClassKey + L"\\Implemented Categories", L""}, {strForeign, L""}};
    EXPECT_EQ(Describe(left), Describe(OwnEntries()));
}

TEST_F(RegistrationTest, ModulePathWithASingleQuoteIsWrittenUnchanged) {
    wchar_t szTemp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, szTemp);
    // The folder name holds a space and single quotes; the module path must appear unchanged both
    // as the InprocServer32 default and as the type library's win32 path.
    const std::wstring strFolder = std::wstring(szTemp) + L"rz 'quoted' dir\\";
    const std::wstring strModule = strFolder + L"RodaradoZovida.dll";
    // Its result is not checked, so a folder left from an earlier run is reused; CopyFileW with
    // FALSE overwrites a file already there.
    CreateDirectoryW(strFolder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(CComponentDll::DefaultPath().c_str(), strModule.c_str(), FALSE));
    {
        CComponentDll copy(strModule);
        ASSERT_TRUE(copy.IsLoaded());
        ASSERT_EQ(S_OK, copy.RegisterServer());
        EXPECT_EQ(strModule,
                  RegistryString(HKEY_CLASSES_ROOT, kClassKey + L"\\InprocServer32", nullptr));
        EXPECT_EQ(strModule,
                  RegistryString(HKEY_CLASSES_ROOT, kTypeLibKey + L"\\1.0\\0\\win32", nullptr));
        EXPECT_EQ(S_OK, copy.UnregisterServer());
    }
    DeleteFileW(strModule.c_str());
    RemoveDirectoryW(strFolder.c_str());
}

class CComApartment {
public:
    // m_hr keeps the result so that CoUninitialize is paired only with a successful CoInitialize,
    // S_FALSE included.
    CComApartment() { m_hr = CoInitialize(nullptr); }
    ~CComApartment() {
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }
    HRESULT m_hr;
};

TEST_F(RegistrationTest, HostsCreateTheComponentByProgIdAndByClsid) {
    CComApartment apartment;
    ASSERT_EQ(S_OK, m_dll.RegisterServer());
    // Both the versioned and the version-independent ProgID must lead to CLSID_Joystick and to an
    // object that offers the config interface and the events connection point.
    for (const wchar_t* pszProgId : {L"RodaradoZovida.Joystick.1", L"RodaradoZovida.Joystick"}) {
        CLSID clsid = CLSID_NULL;
        EXPECT_EQ(S_OK, CLSIDFromProgID(pszProgId, &clsid)) << Narrow(pszProgId);
        EXPECT_EQ(CLSID_Joystick, clsid);
        CComPtr<IJoystick> pJoystick;
        ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IJoystick,
                                         pJoystick.ReceiveVoid()));
        CComPtr<IJoystickConfig> pConfig;
        EXPECT_EQ(S_OK, pJoystick.QueryInterface(IID_IJoystickConfig, pConfig));
        CComPtr<IConnectionPointContainer> pContainer;
        EXPECT_EQ(S_OK, pJoystick.QueryInterface(IID_IConnectionPointContainer, pContainer));
        CComPtr<IConnectionPoint> pPoint;
        EXPECT_EQ(S_OK, pContainer->FindConnectionPoint(DIID__IJoystickEvents, pPoint.Receive()));
    }
    wchar_t* pszProgId = nullptr;
    // The class maps back to the versioned ProgID; COM allocates the string, and it is freed with
    // CoTaskMemFree.
    ASSERT_EQ(S_OK, ProgIDFromCLSID(CLSID_Joystick, &pszProgId));
    EXPECT_STREQ(L"RodaradoZovida.Joystick.1", pszProgId);
    CoTaskMemFree(pszProgId);
}

struct ExpectedMethod {
    MEMBERID memid;
    const wchar_t* pszName;
    const wchar_t* pszHelp;
    std::vector<VARTYPE> params;
};

// Answers the name of memid (MEMBERID_NIL for the type itself) and, when pHelp is given, its help
// string; a missing string reads as empty.
std::wstring DocName(ITypeInfo* pInfo, MEMBERID memid, std::wstring* pHelp = nullptr) {
    BSTR bstrName = nullptr, bstrHelp = nullptr;
    pInfo->GetDocumentation(memid, &bstrName, &bstrHelp, nullptr, nullptr);
    std::wstring strName = bstrName ? bstrName : L"";
    if (pHelp)
        *pHelp = bstrHelp ? bstrHelp : L"";
    SysFreeString(bstrName);
    SysFreeString(bstrHelp);
    return strName;
}

TEST_F(RegistrationTest, RegisteredTypeLibraryDescribesTheEventsAndTheClass) {
    ASSERT_EQ(S_OK, m_dll.RegisterServer());
    CComPtr<ITypeLib> pTypeLib;
    // Loaded through the registry by LIBID and version 1.0, so this also checks the registration
    // written above.
    ASSERT_EQ(S_OK, LoadRegTypeLib(LIBID_RodaradoZovidaLib, 1, 0, 0, pTypeLib.Receive()));
    BSTR bstrName = nullptr, bstrHelp = nullptr;
    ASSERT_EQ(S_OK, pTypeLib->GetDocumentation(-1, &bstrName, &bstrHelp, nullptr, nullptr));
    EXPECT_STREQ(L"RodaradoZovidaLib", bstrName);
    EXPECT_STREQ(L"RodaradoZovida 1.0 Type Library", bstrHelp);
    SysFreeString(bstrName);
    SysFreeString(bstrHelp);

    CComPtr<ITypeInfo> pEvents;
    ASSERT_EQ(S_OK, pTypeLib->GetTypeInfoOfGuid(DIID__IJoystickEvents, pEvents.Receive()));
    std::wstring strHelp;
    EXPECT_EQ(L"_IJoystickEvents", DocName(pEvents.Get(), MEMBERID_NIL, &strHelp));
    EXPECT_EQ(L"_IJoystickEvents interface", strHelp);
    TYPEATTR* pAttr = nullptr;
    ASSERT_EQ(S_OK, pEvents->GetTypeAttr(&pAttr));
    EXPECT_EQ(TKIND_DISPATCH, pAttr->typekind);
    const WORD cFuncs = pAttr->cFuncs;
    pEvents->ReleaseTypeAttr(pAttr);

    const ExpectedMethod expected[] = {
        {1, L"OnRec", L"method OnRec", {VT_INT}},
        {2, L"OnDetect", L"method OnDetect", {VT_INT}},
        {3, L"OnScript", L"method OnScript", {VT_UI4, VT_LPWSTR}},
        {4, L"OnCameraChange", L"method OnCameraChange", {VT_INT}},
        {5, L"OnJoystickInit", L"method OnJousticInit", {VT_INT}},
    };
    // Asserted before the loop so that expected[i] is never read past its five entries; functions
    // are matched by index, in declaration order.
    ASSERT_EQ(5, cFuncs);
    for (UINT i = 0; i < cFuncs; ++i) {
        FUNCDESC* pFunc = nullptr;
        ASSERT_EQ(S_OK, pEvents->GetFuncDesc(i, &pFunc));
        const ExpectedMethod& method = expected[i];
        EXPECT_EQ(method.memid, pFunc->memid);
        EXPECT_EQ(method.pszName, DocName(pEvents.Get(), pFunc->memid, &strHelp));
        EXPECT_EQ(method.pszHelp, strHelp);
        EXPECT_EQ(INVOKE_FUNC, pFunc->invkind);
        EXPECT_EQ(VT_VOID, pFunc->elemdescFunc.tdesc.vt);
        std::vector<VARTYPE> params;
        // Parameter types are read in declaration order; OnScript, for example, must give VT_UI4
        // then VT_LPWSTR.
        for (SHORT p = 0; p < pFunc->cParams; ++p)
            params.push_back(pFunc->lprgelemdescParam[p].tdesc.vt);
        EXPECT_EQ(method.params, params) << Narrow(method.pszName);
        pEvents->ReleaseFuncDesc(pFunc);
    }

    // Custom interfaces: neither dual nor marked for automation.
    for (const IID* piid : {&IID_IJoystick, &IID_IJoystickConfig}) {
        CComPtr<ITypeInfo> pInterface;
        ASSERT_EQ(S_OK, pTypeLib->GetTypeInfoOfGuid(*piid, pInterface.Receive()));
        ASSERT_EQ(S_OK, pInterface->GetTypeAttr(&pAttr));
        EXPECT_EQ(TKIND_INTERFACE, pAttr->typekind);
        EXPECT_EQ(0, pAttr->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION));
        EXPECT_EQ(1, pAttr->cFuncs);
        pInterface->ReleaseTypeAttr(pAttr);
    }

    CComPtr<ITypeInfo> pClass;
    ASSERT_EQ(S_OK, pTypeLib->GetTypeInfoOfGuid(CLSID_Joystick, pClass.Receive()));
    EXPECT_EQ(L"Joystick", DocName(pClass.Get(), MEMBERID_NIL, &strHelp));
    EXPECT_EQ(L"Joystick Class", strHelp);
    ASSERT_EQ(S_OK, pClass->GetTypeAttr(&pAttr));
    EXPECT_TRUE(pAttr->wTypeFlags & TYPEFLAG_FCANCREATE);
    // Asserted so that the loop below, fixed at three, reads no implemented type that does not
    // exist.
    ASSERT_EQ(3, pAttr->cImplTypes);
    pClass->ReleaseTypeAttr(pAttr);
    const struct {
        const wchar_t* pszName;
        INT flags;
    } implemented[] = {{L"IJoystick", IMPLTYPEFLAG_FDEFAULT},
                       {L"IJoystickConfig", 0},
                       {L"_IJoystickEvents", IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
    // Each implemented type is followed from its index to its ITypeInfo, whose name must match and
    // whose flags must equal the table exactly: default for IJoystick, none for IJoystickConfig,
    // default and source for the events interface.
    for (UINT i = 0; i < 3; ++i) {
        INT flags = -1;
        HREFTYPE hRef = 0;
        CComPtr<ITypeInfo> pImpl;
        ASSERT_EQ(S_OK, pClass->GetImplTypeFlags(i, &flags));
        ASSERT_EQ(S_OK, pClass->GetRefTypeOfImplType(i, &hRef));
        ASSERT_EQ(S_OK, pClass->GetRefTypeInfo(hRef, pImpl.Receive()));
        EXPECT_EQ(implemented[i].pszName, DocName(pImpl.Get(), MEMBERID_NIL));
        EXPECT_EQ(implemented[i].flags, flags) << Narrow(implemented[i].pszName);
    }
}

} // namespace
