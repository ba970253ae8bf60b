// The apartment rule a host meets through the registry: the class is apartment-threaded and
// its interfaces have no proxy, so only a thread of a single-threaded apartment gets them.

#include "ComponentDll.h"
#include "com/ComPtr.h"
#include "component/win32/RodaradoZovida_h.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

HRESULT CreateOnANewThread(DWORD dwApartment) {
    HRESULT hr = E_UNEXPECTED;
    std::thread host([&] {
        if (FAILED(CoInitializeEx(nullptr, dwApartment)))
            return;
        CComPtr<IJoystick> pJoystick;
        hr = CoCreateInstance(CLSID_Joystick, nullptr, CLSCTX_INPROC_SERVER, IID_IJoystick,
                              pJoystick.ReceiveVoid());
        pJoystick.Reset();
        CoUninitialize();
    });
    host.join();
    return hr;
}

TEST(ApartmentTest, OnlyASingleThreadedApartmentGetsTheObject) {
    CComponentDll dll;
    ASSERT_TRUE(dll.IsLoaded());
    ASSERT_EQ(S_OK, dll.RegisterServer());
    EXPECT_EQ(S_OK, CreateOnANewThread(COINIT_APARTMENTTHREADED));
    EXPECT_EQ(E_NOINTERFACE, CreateOnANewThread(COINIT_MULTITHREADED))
        << "docs/INTEGRATION.md tells MTA hosts to create the object on an STA thread";
}

} // namespace
