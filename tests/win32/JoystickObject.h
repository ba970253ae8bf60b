#pragma once
// A component object made by the code linked into the test, so that the test can fire its
// events; COM sees the same object the DLL would create.

#include "RecordingSink.h"
#include "com/ComPtr.h"
#include "component/win32/Joystick.h"
#include "component/win32/Module.h"

#include <gtest/gtest.h>

#include <deque>

class JoystickObjectTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(S_OK, CJoystick::CreateInstance(IID_IJoystick, m_pJoystick.ReceiveVoid()));
        ASSERT_EQ(S_OK, m_pJoystick.QueryInterface(IID_IConnectionPointContainer, m_pContainer));
        ASSERT_EQ(S_OK,
                  m_pContainer->FindConnectionPoint(DIID__IJoystickEvents, m_pPoint.Receive()));
    }

    CJoystick& Object() { return *static_cast<CJoystick*>(m_pJoystick.Get()); }
    CProxy_IJoystickEvents& Events() { return Object().EventsProxy(); }

    // A sink that outlives the object, so that the object may release it at any time.
    CRecordingSink& NewSink(HRESULT hrInvoke = S_OK, HRESULT hrQueryEvents = S_OK) {
        return m_sinks.emplace_back(hrInvoke, hrQueryEvents);
    }

    DWORD Advise(IUnknown* pSink) {
        DWORD dwCookie = 0;
        EXPECT_EQ(S_OK, m_pPoint->Advise(pSink, &dwCookie));
        return dwCookie;
    }

    std::deque<CRecordingSink> m_sinks; // declared first: destroyed after the object
    CComPtr<IJoystick> m_pJoystick;
    CComPtr<IConnectionPointContainer> m_pContainer;
    CComPtr<IConnectionPoint> m_pPoint;
};
