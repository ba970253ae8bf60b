// The product DLL as COM loads it: exports, resources, class object, lock counting, the
// object's interfaces. The DLL is loaded from beside the test and not registered.

#include "ComponentDll.h"
#include "com/ComPtr.h"
#include "component/win32/RodaradoZovida_h.h"

#include <gtest/gtest.h>

#include <olectl.h>

#include <string>

namespace {

// Each test gets its own loaded copy of the product DLL. The helpers fetch the class object and
// create objects through it; when a call fails they record the failure and return an empty
// pointer.
class ComServerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dll.IsLoaded()) << "cannot load "
                                      << std::string(CComponentDll::DefaultPath().begin(),
                                                     CComponentDll::DefaultPath().end());
        // Every test expects the module to start unlocked, so that its CanUnloadNow checks measure
        // only the references the test itself takes.
        ASSERT_EQ(S_OK, m_dll.CanUnloadNow()) << "a previous test left the module locked";
    }

    CComPtr<IClassFactory> ClassObject() {
        CComPtr<IClassFactory> pFactory;
        EXPECT_EQ(S_OK,
                  m_dll.GetClassObject(CLSID_Joystick, IID_IClassFactory, pFactory.ReceiveVoid()));
        return pFactory;
    }

    CComPtr<IJoystick> NewJoystick() {
        CComPtr<IJoystick> pJoystick;
        EXPECT_EQ(S_OK,
                  ClassObject()->CreateInstance(nullptr, IID_IJoystick, pJoystick.ReceiveVoid()));
        return pJoystick;
    }

    CComponentDll m_dll;
};

// Walks the headers of the mapped image. The DOS header's e_lfanew gives the offset of the NT
// headers, and the export entry of the data directory gives a relative address that is added to
// the module base, because a loaded module is mapped at its base.
const IMAGE_EXPORT_DIRECTORY* ExportDirectory(HMODULE hModule) {
    auto* pBase = reinterpret_cast<const BYTE*>(hModule);
    auto* pDos = reinterpret_cast<const IMAGE_DOS_HEADER*>(pBase);
    auto* pNt = reinterpret_cast<const IMAGE_NT_HEADERS*>(pBase + pDos->e_lfanew);
    const DWORD rva =
        pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress;
    return reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(pBase + rva);
}

TEST_F(ComServerTest, ExportsTheFourEntryPointsByNameAtOrdinalsOneToFour) {
    const HMODULE hModule = m_dll.Handle();
    const IMAGE_EXPORT_DIRECTORY* pExports = ExportDirectory(hModule);
    // Name is also a relative address, so it is added to the module base like the directory.
    EXPECT_STREQ("RodaradoZovida.DLL", reinterpret_cast<const char*>(hModule) + pExports->Name);
    EXPECT_EQ(1u, pExports->Base);
    EXPECT_EQ(4u, pExports->NumberOfFunctions);
    EXPECT_EQ(4u, pExports->NumberOfNames);
    const char* names[] = {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                           "DllUnregisterServer"};
    for (WORD nOrdinal = 1; nOrdinal <= 4; ++nOrdinal) {
        const char* pszName = names[nOrdinal - 1];
        FARPROC pByName = GetProcAddress(hModule, pszName);
        EXPECT_NE(nullptr, pByName) << pszName;
        // MAKEINTRESOURCEA turns the ordinal into a name pointer whose high part is zero, so
        // GetProcAddress looks it up by ordinal. The two results must be the same function.
        EXPECT_EQ(pByName, GetProcAddress(hModule, MAKEINTRESOURCEA(nOrdinal))) << pszName;
    }
}

TEST_F(ComServerTest, CarriesLibraryNameTypeLibraryAndVersion) {
    const HMODULE hModule = m_dll.Handle();
    wchar_t szName[64] = {};
    // LoadStringW returns the number of characters copied, not counting the terminator.
    // "RodaradoZovida" has 14.
    EXPECT_EQ(14, LoadStringW(hModule, 100, szName, 64));
    EXPECT_STREQ(L"RodaradoZovida", szName);
    const WORD wRussian = MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT);
    EXPECT_NE(nullptr, FindResourceExW(hModule, L"TYPELIB", MAKEINTRESOURCEW(1), wRussian));
    EXPECT_NE(nullptr,
              FindResourceExW(hModule, RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO), wRussian));

    CComPtr<ITypeLib> pTypeLib;
    ASSERT_EQ(S_OK, LoadTypeLibEx(CComponentDll::DefaultPath().c_str(), REGKIND_NONE,
                                  pTypeLib.Receive()));
    TLIBATTR* pAttr = nullptr;
    ASSERT_EQ(S_OK, pTypeLib->GetLibAttr(&pAttr));
    EXPECT_EQ(LIBID_RodaradoZovidaLib, pAttr->guid);
    EXPECT_EQ(1, pAttr->wMajorVerNum);
    EXPECT_EQ(0, pAttr->wMinorVerNum);
    EXPECT_EQ(SYS_WIN32, pAttr->syskind);
    pTypeLib->ReleaseTLibAttr(pAttr);
}

// The checks preset out-pointers to 1 so that they can see the DLL write null on failure. The
// first call passes an interface ID where a class ID belongs, so it asks for a class the DLL does
// not serve.
TEST_F(ComServerTest, GetClassObjectServesOnlyTheJoystickClassAndAlwaysTheSameObject) {
    CComPtr<IClassFactory> pFirst = ClassObject();
    CComPtr<IClassFactory> pSecond = ClassObject();
    ASSERT_TRUE(pFirst);
    EXPECT_EQ(pFirst.Get(), pSecond.Get());

    CComPtr<IUnknown> pUnknown;
    EXPECT_EQ(S_OK, m_dll.GetClassObject(CLSID_Joystick, IID_IUnknown, pUnknown.ReceiveVoid()));
    EXPECT_EQ(static_cast<IUnknown*>(pFirst.Get()), pUnknown.Get());

    void* pOther = reinterpret_cast<void*>(1);
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE,
              m_dll.GetClassObject(IID_IJoystick, IID_IClassFactory, &pOther));
    EXPECT_EQ(nullptr, pOther);
    EXPECT_EQ(E_POINTER, m_dll.GetClassObject(CLSID_Joystick, IID_IClassFactory, nullptr));

    void* pDispatch = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, m_dll.GetClassObject(CLSID_Joystick, IID_IDispatch, &pDispatch));
    EXPECT_EQ(nullptr, pDispatch);
}

TEST_F(ComServerTest, ModuleStaysLockedWhileAClientHoldsTheClassObject) {
    CComPtr<IClassFactory> pFactory = ClassObject();
    // One client reference to the class object is enough to lock the module.
    EXPECT_EQ(S_FALSE, m_dll.CanUnloadNow());
    CComPtr<IClassFactory> pAgain = pFactory;
    pFactory.Reset();
    EXPECT_EQ(S_FALSE, m_dll.CanUnloadNow()) << "one client reference is left";
    pAgain.Reset();
    EXPECT_EQ(S_OK, m_dll.CanUnloadNow()) << "the module's own reference does not count";
}

// Two locks and one unlock leave one lock. The factory reference is released at the end of the
// block, so the S_FALSE that follows comes from the lock alone.
TEST_F(ComServerTest, LockServerLocksUntilTheMatchingUnlock) {
    {
        CComPtr<IClassFactory> pFactory = ClassObject();
        EXPECT_EQ(S_OK, pFactory->LockServer(TRUE));
        EXPECT_EQ(S_OK, pFactory->LockServer(TRUE));
        EXPECT_EQ(S_OK, pFactory->LockServer(FALSE));
    }
    EXPECT_EQ(S_FALSE, m_dll.CanUnloadNow());
    // A fresh class object can undo a lock taken through an earlier reference, because the lock
    // belongs to the module.
    EXPECT_EQ(S_OK, ClassObject()->LockServer(FALSE));
    EXPECT_EQ(S_OK, m_dll.CanUnloadNow());
}

TEST_F(ComServerTest, EveryLiveObjectLocksTheModule) {
    CComPtr<IJoystick> pFirst = NewJoystick();
    CComPtr<IJoystick> pSecond = NewJoystick();
    ASSERT_TRUE(pFirst && pSecond);
    // Each CreateInstance makes a separate object, and each one holds the module until its last
    // release.
    EXPECT_NE(pFirst.Get(), pSecond.Get());
    pFirst.Reset();
    EXPECT_EQ(S_FALSE, m_dll.CanUnloadNow());
    pSecond.Reset();
    EXPECT_EQ(S_OK, m_dll.CanUnloadNow());
}

// Each enumerator, and each clone of one, must hold its own lock on the module. The checks release
// them one by one and expect the module to stay locked until the last is gone.
TEST_F(ComServerTest, EnumeratorsKeepTheModuleLockedAfterTheirObjectIsGone) {
    CComPtr<IConnectionPointContainer> pContainer;
    ASSERT_EQ(S_OK, NewJoystick().QueryInterface(IID_IConnectionPointContainer, pContainer));
    CComPtr<IEnumConnectionPoints> pPoints;
    ASSERT_EQ(S_OK, pContainer->EnumConnectionPoints(pPoints.Receive()));
    CComPtr<IConnectionPoint> pPoint;
    ASSERT_EQ(S_OK, pContainer->FindConnectionPoint(DIID__IJoystickEvents, pPoint.Receive()));
    CComPtr<IEnumConnections> pConnections;
    ASSERT_EQ(S_OK, pPoint->EnumConnections(pConnections.Receive()));
    CComPtr<IEnumConnections> pClone;
    ASSERT_EQ(S_OK, pConnections->Clone(pClone.Receive()));
    pPoint.Reset();
    pContainer.Reset(); // the object is gone; its enumerators are still the module's code
    EXPECT_EQ(S_FALSE, m_dll.CanUnloadNow());
    pPoints.Reset();
    EXPECT_EQ(S_FALSE, m_dll.CanUnloadNow());
    pConnections.Reset();
    EXPECT_EQ(S_FALSE, m_dll.CanUnloadNow()) << "the clone holds a lock of its own";
    pClone.Reset();
    EXPECT_EQ(S_OK, m_dll.CanUnloadNow());
}

TEST_F(ComServerTest, CreateInstanceRefusesAggregationAndBadArguments) {
    CComPtr<IClassFactory> pFactory = ClassObject();
    CComPtr<IJoystick> pOuter = NewJoystick();

    void* pObject = reinterpret_cast<void*>(1);
    // pOuter is passed as the controlling unknown, which asks for aggregation; the factory must
    // refuse it and clear the out-pointer.
    EXPECT_EQ(CLASS_E_NOAGGREGATION,
              pFactory->CreateInstance(pOuter.Get(), IID_IUnknown, &pObject));
    EXPECT_EQ(nullptr, pObject);
    EXPECT_EQ(E_POINTER, pFactory->CreateInstance(nullptr, IID_IJoystick, nullptr));

    // A refused interface destroys the new object: only the outer one and the factory lock.
    pObject = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, pFactory->CreateInstance(nullptr, IID_IDispatch, &pObject));
    EXPECT_EQ(nullptr, pObject);
    pOuter.Reset();
    pFactory.Reset();
    EXPECT_EQ(S_OK, m_dll.CanUnloadNow());
}

// COM identity requires that asking any interface for IUnknown returns the same pointer. Each
// answered interface is checked against the one taken first.
TEST_F(ComServerTest, ObjectAnswersExactlyItsFourInterfacesWithOneIdentity) {
    CComPtr<IJoystick> pJoystick = NewJoystick();
    ASSERT_TRUE(pJoystick);
    CComPtr<IUnknown> pIdentity;
    ASSERT_EQ(S_OK, pJoystick->QueryInterface(IID_IUnknown, pIdentity.ReceiveVoid()));

    const IID* answered[] = {&IID_IUnknown, &IID_IJoystick, &IID_IJoystickConfig,
                             &IID_IConnectionPointContainer};
    for (const IID* piid : answered) {
        CComPtr<IUnknown> pInterface;
        ASSERT_EQ(S_OK, pJoystick->QueryInterface(*piid, pInterface.ReceiveVoid()));
        CComPtr<IUnknown> pBack;
        ASSERT_EQ(S_OK, pInterface->QueryInterface(IID_IUnknown, pBack.ReceiveVoid()));
        EXPECT_EQ(pIdentity.Get(), pBack.Get());
    }
    // Every interface in this list must be refused, and the out-pointer must be cleared to null.
    const IID* refused[] = {&IID_IDispatch,         &IID_IConnectionPoint, &DIID__IJoystickEvents,
                            &IID_IProvideClassInfo, &IID_IPersist,         &IID_IClassFactory};
    for (const IID* piid : refused) {
        void* pInterface = reinterpret_cast<void*>(1);
        EXPECT_EQ(E_NOINTERFACE, pJoystick->QueryInterface(*piid, &pInterface));
        EXPECT_EQ(nullptr, pInterface);
    }
}

TEST_F(ComServerTest, InitWithoutADocumentFails) {
    CComPtr<IJoystick> pJoystick = NewJoystick();
    // Init given no document is expected to fail with E_FAIL.
    EXPECT_EQ(E_FAIL, pJoystick->Init(0, nullptr));
}

} // namespace
