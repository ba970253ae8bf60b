#include "EndToEndFixture.h"

#include "ComponentDll.h"
#include "HostWindow.h"

#include "com/Bstr.h"

#include <chrono>
#include <memory>

// Static, so it is shared by every test; SetUp resets it so no test inherits another's controller
// state.
FakeDirectInput::Control EndToEndTest::fake;

namespace {

std::unique_ptr<CComponentDll> g_pDll;
DWORD g_dwClassCookie = 0;

HWND HostWindow() {
    // The function-local static creates the window on the first call only; every later test gets
    // the same handle.
    static HWND hWnd = CreateHostWindow(L"EndToEndHost");
    return hWnd;
}

} // namespace

void EndToEndTest::SetUpTestSuite() {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    g_pDll = std::make_unique<CComponentDll>();
    ASSERT_TRUE(g_pDll->IsLoaded());
    CComPtr<IClassFactory> pFactory;
    ASSERT_EQ(S_OK,
              g_pDll->GetClassObject(CLSID_Joystick, IID_IClassFactory, pFactory.ReceiveVoid()));
    ASSERT_EQ(S_OK, CoRegisterClassObject(CLSID_Joystick, pFactory.Get(), CLSCTX_INPROC_SERVER,
                                          REGCLS_MULTIPLEUSE, &g_dwClassCookie));
    ASSERT_TRUE(FakeDirectInput::Load(fake)) << "the stand-in dinput8.dll is not loaded";
}

void EndToEndTest::TearDownTestSuite() {
    // A zero cookie means registration never succeeded, so there is nothing to revoke.
    if (g_dwClassCookie)
        CoRevokeClassObject(g_dwClassCookie);
    g_dwClassCookie = 0;
    CoUninitialize();
}

void EndToEndTest::SetUp() {
    fake.Reset();
    m_hWnd = HostWindow();
    ASSERT_NE(m_hWnd, nullptr);
}

CComPtr<IJoystick> EndToEndTest::NewJoystick(CEventLogSink& sink) {
    CComPtr<IJoystick> pJoystick;
    EXPECT_EQ(S_OK, CoCreateInstance(CLSID_Joystick, nullptr, CLSCTX_INPROC_SERVER, IID_IJoystick,
                                     pJoystick.ReceiveVoid()));
    // If creation failed, the null pointer is returned without connecting the sink.
    if (!pJoystick)
        return pJoystick;
    CComPtr<IConnectionPointContainer> pContainer;
    CComPtr<IConnectionPoint> pPoint;
    DWORD dwCookie = 0;
    EXPECT_EQ(S_OK, pJoystick.QueryInterface(IID_IConnectionPointContainer, pContainer));
    EXPECT_EQ(S_OK, pContainer->FindConnectionPoint(DIID__IJoystickEvents, pPoint.Receive()));
    EXPECT_EQ(S_OK, pPoint->Advise(&sink, &dwCookie));
    return pJoystick;
}

HRESULT EndToEndTest::Init(IJoystick* pJoystick, const std::string& strUtf8Xml) {
    const CBstr bstrText = CBstr::FromUtf8(strUtf8Xml);
    return pJoystick->Init(reinterpret_cast<UINT_PTR>(m_hWnd), bstrText.Get());
}

bool EndToEndTest::WaitForRead(int nReads) {
    // 500 polls of 10 ms give roughly a 5 s limit.
    for (int i = 0; i < 500; ++i) {
        if (fake.Record().nGetDeviceStateCalls > nReads)
            return true;
        Sleep(10);
    }
    return false;
}

void EndToEndTest::ClickAndSettle(unsigned nButton, const CameraTestServer& current,
                                  size_t nRequests) {
    const size_t nBefore = current.RequestLines().size();
    Click(nButton, [&] {
        if (nRequests > 0)
            return current.WaitForRequests(nBefore + nRequests, kServerWait);
        // With no requests expected, success means no new request arrived within 300 ms.
        return !current.WaitForRequests(nBefore + 1, std::chrono::milliseconds(300));
    });
    // The extra 2 are the rest movement that the release reports.
    EXPECT_TRUE(current.WaitForRequests(nBefore + nRequests + 2, kServerWait));
}

Lines WaitForPaths(const CameraTestServer& camera, size_t nCount, size_t nFirst) {
    EXPECT_TRUE(camera.WaitForRequests(nCount, kServerWait))
        << camera.Address() << " got " << camera.RequestLines().size() << " of " << nCount;
    return PathsFrom(camera, nFirst);
}
