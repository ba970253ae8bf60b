// Firing _IJoystickEvents: the Invoke each sink receives, the order among sinks, results,
// the IHostEvents side the dispatch uses, and a sink bound through the type library.

#include "ComponentDll.h"
#include "JoystickObject.h"
#include "RecordingSink.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using EventFiringTest = JoystickObjectTest;

// Checks the fixed part of every Invoke a firing makes: no IID, the user default locale, a plain
// method call without named arguments, and no result, exception or argument-error slot asked of
// the sink.
void ExpectPlainMethodCall(const RecordedCall& call, DISPID dispid) {
    EXPECT_EQ(dispid, call.dispid);
    EXPECT_TRUE(call.bNullIid);
    EXPECT_EQ(static_cast<LCID>(LOCALE_USER_DEFAULT), call.lcid);
    EXPECT_EQ(DISPATCH_METHOD, call.wFlags);
    EXPECT_FALSE(call.bNamedArgs);
    EXPECT_FALSE(call.bWantsResult || call.bWantsException || call.bWantsArgErr);
}

// Each case pairs a DISPID with the Fire_ method that should produce it; DISPID 3 is absent
// because OnScript carries two arguments and has a test of its own.
TEST_F(EventFiringTest, CameraEventsCarryOneI4) {
    struct Case {
        DISPID dispid;
        std::function<HRESULT(CProxy_IJoystickEvents&, int)> fire;
    } cases[] = {
        {1, [](CProxy_IJoystickEvents& e, int i) { return e.Fire_OnRec(i); }},
        {2, [](CProxy_IJoystickEvents& e, int i) { return e.Fire_OnDetect(i); }},
        {4, [](CProxy_IJoystickEvents& e, int i) { return e.Fire_OnCameraChange(i); }},
        {5, [](CProxy_IJoystickEvents& e, int i) { return e.Fire_OnJoystickInit(i); }},
    };
    // A fresh sink per case, unadvised at the end of the case, so each sink sees only its own two
    // firings; -7 and 2147483647 cover the sign and the top of the 32-bit range.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dispid);
        CRecordingSink& sink = NewSink();
        const DWORD dwCookie = Advise(&sink);
        EXPECT_EQ(S_OK, c.fire(Events(), -7));
        EXPECT_EQ(S_OK, c.fire(Events(), 2147483647));
        m_pPoint->Unadvise(dwCookie);

        const std::vector<RecordedCall> calls = sink.Calls();
        ASSERT_EQ(2u, calls.size());
        const long values[] = {-7, 2147483647};
        for (size_t i = 0; i < calls.size(); ++i) {
            ExpectPlainMethodCall(calls[i], c.dispid);
            ASSERT_EQ(1u, calls[i].args.size());
            EXPECT_EQ(VT_I4, calls[i].args[0].vt);
            EXPECT_EQ(values[i], calls[i].args[0].lValue);
        }
        // After Unadvise no reference to the sink remains, neither from the connection point nor
        // from the two firings.
        EXPECT_EQ(0, sink.ForeignRefs());
    }
}

TEST_F(EventFiringTest, OnScriptCarriesNameThenIdLastParameterFirst) {
    CRecordingSink& sink = NewSink();
    Advise(&sink);
    // 4000000000 is beyond LONG's range, so it arrives intact only as VT_UI4; the second call
    // shows that an empty name is still passed as a BSTR argument.
    EXPECT_EQ(S_OK, Events().Fire_OnScript(4000000000u, L"Обход периметра"));
    EXPECT_EQ(S_OK, Events().Fire_OnScript(0, L""));

    const std::vector<RecordedCall> calls = sink.Calls();
    ASSERT_EQ(2u, calls.size());
    ExpectPlainMethodCall(calls[0], 3);
    // Arguments arrive last parameter first: rgvarg[0] is the script name and rgvarg[1] the id.
    ASSERT_EQ(2u, calls[0].args.size());
    EXPECT_EQ(VT_BSTR, calls[0].args[0].vt);
    EXPECT_EQ(L"Обход периметра", calls[0].args[0].strText);
    EXPECT_EQ(VT_UI4, calls[0].args[1].vt);
    // The UI4 value shares its union storage with lValue, so the cast back to unsigned recovers
    // 4000000000.
    EXPECT_EQ(4000000000u, static_cast<unsigned long>(calls[0].args[1].lValue));
    EXPECT_EQ(L"", calls[1].args[0].strText);
}

// Firing with no connection, and again after the only connection is gone, still returns S_OK and
// calls nothing.
TEST_F(EventFiringTest, WithoutSinksFiringDoesNothingAndSucceeds) {
    EXPECT_EQ(S_OK, Events().Fire_OnRec(1));
    EXPECT_EQ(S_OK, Events().Fire_OnScript(1, L"x"));
    CRecordingSink& sink = NewSink();
    m_pPoint->Unadvise(Advise(&sink));
    EXPECT_EQ(S_OK, Events().Fire_OnCameraChange(1));
    EXPECT_EQ(0u, sink.CallCount());
}

// Cookies are handed out lowest free first: emptied gets 1, healthy 2, and once 1 is freed failing
// takes it, which places it ahead of healthy in the firing order.
TEST_F(EventFiringTest, SinksAreCalledInCookieOrderAndTheLastResultIsReturned) {
    CRecordingSink& failing = NewSink(E_FAIL);
    CRecordingSink& healthy = NewSink(S_OK);
    CRecordingSink& emptied = NewSink();
    EXPECT_EQ(1u, Advise(&emptied));
    EXPECT_EQ(2u, Advise(&healthy));
    m_pPoint->Unadvise(1);
    EXPECT_EQ(1u, Advise(&failing)); // cookie 1 again: ahead of the healthy sink

    // Both sinks are called for each firing, and the HRESULT returned is that of the last sink
    // called, here healthy's S_OK, whatever an earlier sink answered.
    EXPECT_EQ(S_OK, Events().Fire_OnRec(3)) << "a failing first sink does not decide";
    EXPECT_EQ(S_OK, Events().Fire_OnScript(9, L"s"));
    ASSERT_EQ(2u, failing.CallCount());
    ASSERT_EQ(2u, healthy.CallCount());
    EXPECT_LT(failing.Sequence()[0], healthy.Sequence()[0]);
    EXPECT_LT(failing.Sequence()[1], healthy.Sequence()[1]);
    EXPECT_EQ(0u, emptied.CallCount());

    // With cookie 2 gone, failing is the only sink and so the last one, and its E_FAIL becomes the
    // result of the firing.
    m_pPoint->Unadvise(2);
    EXPECT_EQ(E_FAIL, Events().Fire_OnDetect(3)) << "now the failing sink is the last one";
}

// IHostEvents is the side the object's own code fires through; each call must map to its DISPID in
// declaration order 1 to 5, and the UTF-8 script name must reach the sink as the same text in
// UTF-16.
TEST_F(EventFiringTest, HostEventsReachTheSinksWithUtf8NamesWidened) {
    CRecordingSink& sink = NewSink();
    Advise(&sink);
    IHostEvents& events = Object().HostEvents();
    events.OnRec(11);
    events.OnDetect(12);
    events.OnScript(13, u8"Тревога: ворота №2 — 東");
    events.OnCameraChange(14);
    events.OnJoystickInit(15);

    const std::vector<RecordedCall> calls = sink.Calls();
    ASSERT_EQ(5u, calls.size());
    const DISPID dispids[] = {1, 2, 3, 4, 5};
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(dispids[i], calls[i].dispid);
    EXPECT_EQ(11, calls[0].args[0].lValue);
    EXPECT_EQ(12, calls[1].args[0].lValue);
    EXPECT_EQ(L"Тревога: ворота №2 — 東", calls[2].args[0].strText);
    // The id 13 sits in rgvarg[1], after the name, because of the reversed argument order.
    EXPECT_EQ(13, calls[2].args[1].lValue);
    EXPECT_EQ(14, calls[3].args[0].lValue);
    EXPECT_EQ(15, calls[4].args[0].lValue);
}

// A sink as a client bound to the type library has it: the platform's standard dispatch
// (CreateStdDispatch) over the methods the component's _IJoystickEvents declares, which
// converts each argument to the declared parameter type and calls a plain C++ method.
class CTypedSink {
public:
    // The five virtual methods follow the type library's order and precede the destructor, so
    // their vtable slots 0 to 4 match the iMeth indexes DescribeFromTypeLibrary assigns;
    // reordering them makes the standard dispatch call the wrong method.
    virtual void STDMETHODCALLTYPE OnRec(int iCamID) { m_log += L"OnRec " + Num(iCamID); }
    virtual void STDMETHODCALLTYPE OnDetect(int iCamID) { m_log += L"OnDetect " + Num(iCamID); }
    virtual void STDMETHODCALLTYPE OnScript(ULONG ulScriptID, BSTR wcsScriptName) {
        m_log += L"OnScript " + std::to_wstring(ulScriptID) + L" " + wcsScriptName + L";";
    }
    virtual void STDMETHODCALLTYPE OnCameraChange(int iCamID) {
        m_log += L"OnCameraChange " + Num(iCamID);
    }
    virtual void STDMETHODCALLTYPE OnJoystickInit(int iCamID) {
        m_log += L"OnJoystickInit " + Num(iCamID);
    }
    virtual ~CTypedSink() = default;
    std::wstring m_log;

private:
    // Every entry ends with ';', so the log reads as one ';'-separated sequence of calls.
    static std::wstring Num(int n) { return std::to_wstring(n) + L";"; }
};

// Answers for _IJoystickEvents and hands every call to the standard dispatch.
class CStdDispatchSink final : public IDispatch {
public:
    // The inner IDispatch is neither referenced nor released here; the test's CComPtr keeps it
    // alive for as long as the sink is used.
    explicit CStdDispatchSink(IDispatch* pInner) : m_pInner(pInner) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID__IJoystickEvents) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts: the sink lives on the test's stack, so references taken by the connection
    // point are neither counted nor acted on.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pct) override {
        return m_pInner->GetTypeInfoCount(pct);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID lcid, ITypeInfo** pp) override {
        return m_pInner->GetTypeInfo(i, lcid, pp);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT n, LCID lcid,
                                            DISPID* ids) override {
        return m_pInner->GetIDsOfNames(riid, names, n, lcid, ids);
    }
    // Each result is kept in call order so the test can check that the standard dispatch accepted
    // every event's arguments.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispid, REFIID riid, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pParams, VARIANT* pResult, EXCEPINFO* pExcep,
                                     UINT* puArgErr) override {
        m_results.push_back(
            m_pInner->Invoke(dispid, riid, lcid, wFlags, pParams, pResult, pExcep, puArgErr));
        return m_results.back();
    }
    std::vector<HRESULT> m_results;

private:
    IDispatch* m_pInner;
};

// The component's _IJoystickEvents as a vtable description: names, DISPIDs and parameter
// types straight from its type library.
struct MethodTable {
    // names and paramNames own the strings that the PARAMDATA and METHODDATA entries point into,
    // and params owns the arrays METHODDATA points at, so the table must outlive any type info
    // built from it.
    std::vector<std::wstring> names;
    std::vector<std::vector<std::wstring>> paramNames;
    std::vector<std::vector<PARAMDATA>> params;
    std::vector<METHODDATA> methods;
};

// The outer vectors are sized before the loop, so filling one function's entry never moves the
// strings or arrays another entry already points into.
void DescribeFromTypeLibrary(ITypeInfo* pEvents, MethodTable& table) {
    TYPEATTR* pAttr = nullptr;
    ASSERT_EQ(S_OK, pEvents->GetTypeAttr(&pAttr));
    const UINT cFuncs = pAttr->cFuncs;
    pEvents->ReleaseTypeAttr(pAttr);
    table.names.resize(cFuncs);
    table.paramNames.resize(cFuncs);
    table.params.resize(cFuncs);
    for (UINT i = 0; i < cFuncs; ++i) {
        FUNCDESC* pFunc = nullptr;
        ASSERT_EQ(S_OK, pEvents->GetFuncDesc(i, &pFunc));
        BSTR names[8] = {};
        UINT cNames = 0;
        // GetNames yields the function name first and then its parameter names, at most 8 in all;
        // every returned BSTR is freed once it is copied.
        pEvents->GetNames(pFunc->memid, names, 8, &cNames);
        table.names[i] = names[0];
        for (UINT n = 0; n < cNames; ++n) {
            if (n > 0)
                table.paramNames[i].push_back(names[n]);
            SysFreeString(names[n]);
        }
        // The PARAMDATA name pointers are taken only after all of this function's parameter names
        // are pushed, since a later push_back could move those strings.
        for (SHORT p = 0; p < pFunc->cParams; ++p) {
            VARTYPE vt = pFunc->lprgelemdescParam[p].tdesc.vt;
            // The standard Invoke cannot convert to VT_LPWSTR (Wine answers
            // DISP_E_BADVARTYPE); the string a bound client gets is the BSTR it came in.
            if (vt == VT_LPWSTR)
                vt = VT_BSTR;
            table.params[i].push_back(
                PARAMDATA{const_cast<OLECHAR*>(table.paramNames[i][p].c_str()), vt});
        }
        // iMeth is the function's index i, which the standard dispatch uses as the vtable slot on
        // CTypedSink; each method is a plain method call returning nothing.
        table.methods.push_back(METHODDATA{
            const_cast<OLECHAR*>(table.names[i].c_str()), table.params[i].data(), pFunc->memid, i,
            CC_STDCALL, static_cast<UINT>(pFunc->cParams), DISPATCH_METHOD, VT_EMPTY});
        pEvents->ReleaseFuncDesc(pFunc);
    }
}

TEST_F(EventFiringTest, SinkBoundThroughTheTypeLibraryReceivesEveryEvent) {
    CComPtr<ITypeLib> pTypeLib;
    // REGKIND_NONE loads the component's type library without registering it.
    ASSERT_EQ(S_OK, LoadTypeLibEx(CComponentDll::DefaultPath().c_str(), REGKIND_NONE,
                                  pTypeLib.Receive()));
    CComPtr<ITypeInfo> pEvents;
    ASSERT_EQ(S_OK, pTypeLib->GetTypeInfoOfGuid(DIID__IJoystickEvents, pEvents.Receive()));
    MethodTable table;
    ASSERT_NO_FATAL_FAILURE(DescribeFromTypeLibrary(pEvents.Get(), table));
    const std::vector<std::wstring> expectedOrder = {L"OnRec", L"OnDetect", L"OnScript",
                                                     L"OnCameraChange", L"OnJoystickInit"};
    ASSERT_EQ(expectedOrder, table.names) << "CTypedSink's vtable follows this order";

    INTERFACEDATA data{table.methods.data(), static_cast<UINT>(table.methods.size())};
    CComPtr<ITypeInfo> pDescription;
    ASSERT_EQ(S_OK, CreateDispTypeInfo(&data, LOCALE_SYSTEM_DEFAULT, pDescription.Receive()));
    // CreateDispTypeInfo describes a class; the interface is its implemented type.
    HREFTYPE hRef = 0;
    CComPtr<ITypeInfo> pInterface;
    ASSERT_EQ(S_OK, pDescription->GetRefTypeOfImplType(0, &hRef));
    ASSERT_EQ(S_OK, pDescription->GetRefTypeInfo(hRef, pInterface.Receive()));

    CTypedSink typed;
    CComPtr<IUnknown> pStdDispatch;
    // No outer unknown: the standard dispatch calls into typed through its vtable, guided by
    // pInterface's description.
    ASSERT_EQ(S_OK, CreateStdDispatch(nullptr, &typed, pInterface.Get(), pStdDispatch.Receive()));
    CComPtr<IDispatch> pInner;
    ASSERT_EQ(S_OK, pStdDispatch.QueryInterface(IID_IDispatch, pInner));
    // Wrapped so that a QueryInterface for DIID__IJoystickEvents is answered and every Invoke
    // result is recorded.
    CStdDispatchSink sink(pInner.Get());
    const DWORD dwCookie = Advise(&sink);

    IHostEvents& events = Object().HostEvents();
    // Fired in an order unlike the vtable order, so a matching log shows dispatch by DISPID; the
    // values cover -5, 0, the UI4 maximum and the I4 maximum.
    events.OnJoystickInit(101);
    events.OnRec(-5);
    events.OnDetect(0);
    events.OnScript(4294967295u, u8"Ночной режим");
    events.OnCameraChange(2147483647);

    m_pPoint->Unadvise(dwCookie); // the sink lives on this stack frame only
    EXPECT_EQ(std::vector<HRESULT>(5, S_OK), sink.m_results);
    EXPECT_EQ(L"OnJoystickInit 101;OnRec -5;OnDetect 0;OnScript 4294967295 Ночной режим;"
              L"OnCameraChange 2147483647;",
              typed.m_log);
}

} // namespace
