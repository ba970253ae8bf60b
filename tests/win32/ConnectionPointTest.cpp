// The _IJoystickEvents connection point: container, protocol, cookies and slots.

#include "JoystickObject.h"
#include "RecordingSink.h"

#include <memory>
#include <vector>

namespace {

using ConnectionPointTest = JoystickObjectTest;

TEST_F(ConnectionPointTest, ContainerHasTheEventsPointOnly) {
    CComPtr<IConnectionPoint> pAgain;
    // Finding the point a second time must return the same object that the fixture holds.
    ASSERT_EQ(S_OK, m_pContainer->FindConnectionPoint(DIID__IJoystickEvents, pAgain.Receive()));
    EXPECT_EQ(m_pPoint.Get(), pAgain.Get());

    for (const IID* piid : {&IID_IDispatch, &IID_IJoystick, &IID_IUnknown}) {
        IConnectionPoint* pOther = reinterpret_cast<IConnectionPoint*>(1);
        // Any IID other than the events interface gets CONNECT_E_NOCONNECTION and a null
        // out-pointer.
        EXPECT_EQ(CONNECT_E_NOCONNECTION, m_pContainer->FindConnectionPoint(*piid, &pOther));
        EXPECT_EQ(nullptr, pOther);
    }

    CComPtr<IEnumConnectionPoints> pEnum;
    ASSERT_EQ(S_OK, m_pContainer->EnumConnectionPoints(pEnum.Receive()));
    IConnectionPoint* points[2] = {};
    ULONG nFetched = 0;
    // Asking for two elements when only one point exists gives S_FALSE with nFetched 1. The caller
    // owns the fetched reference and has to release it.
    EXPECT_EQ(S_FALSE, pEnum->Next(2, points, &nFetched));
    ASSERT_EQ(1u, nFetched);
    EXPECT_EQ(m_pPoint.Get(), points[0]);
    points[0]->Release();
    // At the end of the sequence Next returns S_FALSE. A null count is accepted when only one
    // element is asked for.
    EXPECT_EQ(S_FALSE, pEnum->Next(1, points, nullptr));
    EXPECT_EQ(S_OK, pEnum->Reset());
    CComPtr<IEnumConnectionPoints> pClone;
    ASSERT_EQ(S_OK, pEnum->Clone(pClone.Receive()));
    // The clone starts at the position of the enumerator after its Reset, so it has one element to
    // skip and then none.
    EXPECT_EQ(S_OK, pClone->Skip(1));
    EXPECT_EQ(S_FALSE, pClone->Skip(1));
}

TEST_F(ConnectionPointTest, PointIsPartOfTheObjectButAnswersOnlyForItself) {
    CComPtr<IUnknown> pPointIdentity;
    // The point's IUnknown is the point itself, not the object's IUnknown.
    ASSERT_EQ(S_OK, m_pPoint.QueryInterface(IID_IUnknown, pPointIdentity));
    EXPECT_EQ(static_cast<IUnknown*>(m_pPoint.Get()), pPointIdentity.Get());
    pPointIdentity.Reset();
    for (const IID* piid : {&IID_IJoystick, &IID_IConnectionPointContainer, &IID_IDispatch}) {
        void* p = reinterpret_cast<void*>(1);
        EXPECT_EQ(E_NOINTERFACE, m_pPoint->QueryInterface(*piid, &p));
        EXPECT_EQ(nullptr, p);
    }

    IID iid = IID_NULL;
    EXPECT_EQ(S_OK, m_pPoint->GetConnectionInterface(&iid));
    EXPECT_EQ(DIID__IJoystickEvents, iid);
    EXPECT_EQ(E_POINTER, m_pPoint->GetConnectionInterface(nullptr));

    CComPtr<IConnectionPointContainer> pContainer;
    ASSERT_EQ(S_OK, m_pPoint->GetConnectionPointContainer(pContainer.Receive()));
    EXPECT_EQ(m_pContainer.Get(), pContainer.Get());

    // The point's references are the object's: holding only the point keeps the object.
    const LONG nLocksWithObject = TheModule().LockCount().Count();
    pContainer.Reset();
    m_pContainer.Reset();
    m_pJoystick.Reset();
    // Releasing every reference to the object leaves the lock count unchanged while the point is
    // still held. Releasing the point then ends the object and removes one lock.
    EXPECT_EQ(nLocksWithObject, TheModule().LockCount().Count());
    EXPECT_EQ(S_OK, m_pPoint->GetConnectionInterface(&iid));
    m_pPoint.Reset();
    EXPECT_EQ(nLocksWithObject - 1, TheModule().LockCount().Count());
}

// A cookie is the slot index plus one. The slot array is created with four slots on the first
// Advise. Trace: sink 0 gets 1 and sink 1 gets 2; unadvising 1 frees it, so sink 2 gets 1; sink 3
// gets 3, and sink 0 again gets 4. The fifth live connection grows the array from 4 to 8.
TEST_F(ConnectionPointTest, CookiesNameSlotsAndFreedSlotsAreReused) {
    std::vector<CRecordingSink*> sinks;
    for (int i = 0; i < 5; ++i)
        sinks.push_back(&NewSink());
    EXPECT_EQ(0u, Events().SlotCount());
    EXPECT_EQ(1u, Advise(sinks[0]));
    EXPECT_EQ(4u, Events().SlotCount());
    EXPECT_EQ(2u, Advise(sinks[1]));
    EXPECT_EQ(S_OK, m_pPoint->Unadvise(1));
    EXPECT_EQ(1u, Advise(sinks[2])) << "the first empty slot";
    EXPECT_EQ(3u, Advise(sinks[3]));
    EXPECT_EQ(4u, Advise(sinks[0]));
    EXPECT_EQ(4u, Events().SlotCount());
    EXPECT_EQ(5u, Advise(sinks[4])) << "the fifth connection grows the array";
    EXPECT_EQ(8u, Events().SlotCount());
}

TEST_F(ConnectionPointTest, AdviseRefusesNullArgumentsAndSinksWithoutTheEvents) {
    CRecordingSink& sink = NewSink();
    // The cookie is preset to 77 to show that a refused Advise writes 0 into it.
    DWORD dwCookie = 77;
    EXPECT_EQ(E_POINTER, m_pPoint->Advise(nullptr, &dwCookie));
    EXPECT_EQ(0u, dwCookie);
    EXPECT_EQ(E_POINTER, m_pPoint->Advise(&sink, nullptr));

    struct Case {
        HRESULT hrQueryEvents;
        HRESULT hrAdvise;
    } cases[] = {{E_NOINTERFACE, CONNECT_E_CANNOTCONNECT}, {E_UNEXPECTED, E_UNEXPECTED}};
    for (const Case& c : cases) {
        CRecordingSink& refusing = NewSink(S_OK, c.hrQueryEvents);
        dwCookie = 77;
        EXPECT_EQ(c.hrAdvise, m_pPoint->Advise(&refusing, &dwCookie));
        EXPECT_EQ(0u, dwCookie);
        // ForeignRefs of 0 shows that the point kept no reference to a sink it refused.
        EXPECT_EQ(0, refusing.ForeignRefs());
    }
    EXPECT_EQ(1u, Advise(&sink)) << "refused sinks take no slot";
}

TEST_F(ConnectionPointTest, UnadviseReleasesTheSinkOnceAndRefusesOtherCookies) {
    CRecordingSink& sink = NewSink();
    const DWORD dwCookie = Advise(&sink);
    EXPECT_EQ(1, sink.ForeignRefs());
    // The bad cookies are: 0, which no slot has; 2, an empty slot; 4, inside the array but unused;
    // 5, beyond the array; and the largest DWORD.
    for (DWORD dwBad : {0ul, 2ul, 4ul, 5ul, 0xFFFFFFFFul})
        EXPECT_EQ(CONNECT_E_NOCONNECTION, m_pPoint->Unadvise(dwBad)) << dwBad;
    EXPECT_EQ(S_OK, m_pPoint->Unadvise(dwCookie));
    EXPECT_EQ(0, sink.ForeignRefs());
    EXPECT_EQ(CONNECT_E_NOCONNECTION, m_pPoint->Unadvise(dwCookie));
}

// Cookie 2 is removed before the snapshot and cookie 3 after it. The snapshot must still list
// cookies 1 and 3 in slot order, and it holds its own reference to the third sink.
TEST_F(ConnectionPointTest, EnumConnectionsIsASnapshotInSlotOrder) {
    CRecordingSink& first = NewSink();
    CRecordingSink& second = NewSink();
    CRecordingSink& third = NewSink();
    Advise(&first);
    Advise(&second);
    Advise(&third);
    m_pPoint->Unadvise(2);

    CComPtr<IEnumConnections> pEnum;
    ASSERT_EQ(S_OK, m_pPoint->EnumConnections(pEnum.Receive()));
    m_pPoint->Unadvise(3);
    EXPECT_EQ(1, third.ForeignRefs()) << "the snapshot keeps its sink";

    CONNECTDATA data[3] = {};
    ULONG nFetched = 0;
    EXPECT_EQ(S_FALSE, pEnum->Next(3, data, &nFetched));
    ASSERT_EQ(2u, nFetched);
    EXPECT_EQ(static_cast<IUnknown*>(&first), data[0].pUnk);
    EXPECT_EQ(1u, data[0].dwCookie);
    EXPECT_EQ(static_cast<IUnknown*>(&third), data[1].pUnk);
    EXPECT_EQ(3u, data[1].dwCookie);
    // References fetched from Next belong to the caller. Once they and the enumerator are
    // released, the third sink is free and the first keeps only its live connection.
    data[0].pUnk->Release();
    data[1].pUnk->Release();
    pEnum.Reset();
    EXPECT_EQ(0, third.ForeignRefs());
    EXPECT_EQ(1, first.ForeignRefs());
    EXPECT_EQ(E_POINTER, m_pPoint->EnumConnections(nullptr));
}

TEST_F(ConnectionPointTest, ReleasingTheObjectReleasesItsSinksAndTheModuleLock) {
    CRecordingSink& first = NewSink();
    CRecordingSink& second = NewSink();
    Advise(&first);
    Advise(&second);
    // The lock count is read with the object alive, so the final check expects exactly one lock
    // fewer once the object is gone.
    const LONG nLocks = TheModule().LockCount().Count();
    m_pPoint.Reset();
    m_pContainer.Reset();
    m_pJoystick.Reset();
    EXPECT_EQ(0, first.ForeignRefs());
    EXPECT_EQ(0, second.ForeignRefs());
    EXPECT_EQ(nLocks - 1, TheModule().LockCount().Count());
}

} // namespace
