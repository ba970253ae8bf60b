// The host thread connects and disconnects sinks while the input thread fires.

#include "JoystickObject.h"
#include "RecordingSink.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

using EventThreadingTest = JoystickObjectTest;

TEST_F(EventThreadingTest, SteadySinksGetEveryEventExactlyOnceWhileOthersComeAndGo) {
    CRecordingSink& steadyFirst = NewSink();
    CRecordingSink& steadySecond = NewSink();
    std::vector<CRecordingSink*> transients;
    for (int i = 0; i < 12; ++i)
        transients.push_back(&NewSink());
    // Cookies 1 to 6 go to steadyFirst, four transients and steadySecond; freeing 2 to 5 leaves
    // holes that the host loop's Advise calls fill before the array grows.
    ASSERT_EQ(1u, Advise(&steadyFirst));
    for (int i = 0; i < 4; ++i)
        Advise(transients[i]);
    ASSERT_EQ(6u, Advise(&steadySecond)) << "a steady sink beyond the first growth";
    for (DWORD dwCookie = 2; dwCookie <= 5; ++dwCookie)
        m_pPoint->Unadvise(dwCookie);

    constexpr int kFirings = 20000;
    std::atomic<bool> bFiring{true};
    std::thread input([&] {
        for (int i = 0; i < kFirings; ++i) {
            // Every event's last argument is the loop index: OnRec's only argument, and OnScript's
            // id, which sits last in rgvarg.
            if (i % 2 == 0)
                Events().Fire_OnRec(i);
            else
                Events().Fire_OnScript(static_cast<ULONG>(i), L"сценарий");
        }
        bFiring = false;
    });

    // The host thread: connections come and go, the array grows past 8 slots, snapshots
    // of the connections are taken, all while events are being fired.
    size_t nRounds = 0;
    // The host loop runs only while the input thread is still firing, so each round overlaps
    // firings.
    while (bFiring) {
        std::vector<DWORD> cookies;
        for (CRecordingSink* pSink : transients) {
            DWORD dwCookie = 0;
            ASSERT_EQ(S_OK, m_pPoint->Advise(pSink, &dwCookie));
            cookies.push_back(dwCookie);
        }
        CComPtr<IEnumConnections> pEnum;
        ASSERT_EQ(S_OK, m_pPoint->EnumConnections(pEnum.Receive()));
        // Taking an enumerator and dropping it at once exercises the snapshot of connections while
        // firings are reading them.
        pEnum.Reset();
        for (DWORD dwCookie : cookies)
            ASSERT_EQ(S_OK, m_pPoint->Unadvise(dwCookie));
        ++nRounds;
    }
    input.join();
    // At least one host round started before the firing ended.
    EXPECT_GT(nRounds, 0u);

    for (CRecordingSink* pSteady : {&steadyFirst, &steadySecond}) {
        const std::vector<RecordedCall> calls = pSteady->Calls();
        // Exactly kFirings calls, each with its DISPID and index in firing order, show that a sink
        // connected throughout got no event twice and lost none.
        ASSERT_EQ(static_cast<size_t>(kFirings), calls.size());
        for (int i = 0; i < kFirings; ++i) {
            ASSERT_EQ(i % 2 == 0 ? 1 : 3, calls[i].dispid) << i;
            ASSERT_EQ(i, calls[i].args.back().lValue) << "lost or repeated near event " << i;
        }
    }
    for (const CRecordingSink* pSink : transients) {
        // A transient sink may have missed any number of events but can never have received more
        // than were fired.
        EXPECT_LE(pSink->CallCount(), static_cast<size_t>(kFirings));
        EXPECT_EQ(0, pSink->ForeignRefs()) << "every reference a firing took is given back";
        EXPECT_EQ(0, pSink->Resurrections()) << "a sink was referenced after its release";
    }
}

// Blocks inside its first Invoke until released, to disconnect it mid-call.
class CBlockingSink final : public IDispatch {
public:
    // Both events are manual-reset and start unsignalled, so once set they stay set for every
    // later wait.
    CBlockingSink()
        : m_hEntered(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          m_hRelease(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~CBlockingSink() {
        CloseHandle(m_hEntered);
        CloseHandle(m_hRelease);
    }
    // Answers every IID with itself, which is all Advise asks of it.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_nRef); }
    ULONG STDMETHODCALLTYPE Release() override { return InterlockedDecrement(&m_nRef); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    // Signals that the call has started, then holds the firing thread for up to 10 s until the
    // test lets it return.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        SetEvent(m_hEntered);
        WaitForSingleObject(m_hRelease, 10000);
        return S_OK;
    }
    LONG ForeignRefs() const { return InterlockedCompareExchange(&m_nRef, 0, 0) - 1; }

    HANDLE m_hEntered, m_hRelease;

private:
    mutable LONG m_nRef = 1;
};

TEST_F(EventThreadingTest, SinkDisconnectedDuringItsCallStaysAliveUntilTheCallReturns) {
    CBlockingSink blocking;
    CRecordingSink& later = NewSink();
    const DWORD dwCookie = Advise(&blocking);
    Advise(&later);

    HRESULT hrFired = E_UNEXPECTED;
    std::thread input([&] { hrFired = Events().Fire_OnCameraChange(8); });
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(blocking.m_hEntered, 10000));
    // Unadvise succeeds while Invoke is still running on the input thread.
    EXPECT_EQ(S_OK, m_pPoint->Unadvise(dwCookie));
    EXPECT_EQ(1, blocking.ForeignRefs()) << "the firing's own reference";
    SetEvent(blocking.m_hRelease);
    input.join();

    EXPECT_EQ(S_OK, hrFired);
    // Once Invoke returns, the firing gives back the reference it held.
    EXPECT_EQ(0, blocking.ForeignRefs());
    EXPECT_EQ(1u, later.CallCount()) << "the sinks after it are still called";
}

} // namespace
