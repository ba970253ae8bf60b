// The product as a host meets it, under Wine: the DLL's object from CoCreateInstance, Init
// with a one-camera document, the stand-in DirectInput as the controller and a loopback
// camera. Measures a stick change to the arrival of the first request (the pan-tilt move)
// at the camera, against a plain Winsock connect and send of the very same bytes, both to
// the arrival, alternated sample by sample and spaced alike (an idle runtime answers more
// slowly than a busy one). Then breaks the component's time down stage by stage.

#include "Arrivals.h"
#include "BenchFigures.h"
#include "PlainWinsockRequest.h"
#include "StageBreakdown.h"

#include "CameraTestServer.h"
#include "ComponentDll.h"
#include "FakeDirectInput.h"
#include "HostWindow.h"
#include "LoopbackAddress.h"
#include "com/Bstr.h"
#include "com/ComPtr.h"
#include "component/tests/SiteDocument.h"
#include "component/win32/RodaradoZovida_h.h"

#include <windows.h>

#include <cstdio>
#include <exception>
#include <vector>

namespace {

using Clock = CArrivals::Clock;
constexpr int kSamples = 400;
constexpr int kWarmUp = 20;
constexpr int kSpacingMs = 40;
constexpr int kBreakdownSamples = 150;

// The component's object as a host gets it: the DLL's class object registered with COM,
// then CoCreateInstance.
class CComponent {
public:
    CComponent() {
        CComPtr<IClassFactory> pFactory;
        if (!m_dll.IsLoaded() ||
            m_dll.GetClassObject(CLSID_Joystick, IID_IClassFactory, pFactory.ReceiveVoid()) !=
                S_OK ||
            CoRegisterClassObject(CLSID_Joystick, pFactory.Get(), CLSCTX_INPROC_SERVER,
                                  REGCLS_MULTIPLEUSE, &m_dwCookie) != S_OK)
            throw std::runtime_error("RodaradoZovida.dll beside the benchmark could not be used");
    }
    ~CComponent() { CoRevokeClassObject(m_dwCookie); }

    CComPtr<IJoystick> Create() const {
        CComPtr<IJoystick> pJoystick;
        if (CoCreateInstance(CLSID_Joystick, nullptr, CLSCTX_INPROC_SERVER, IID_IJoystick,
                             pJoystick.ReceiveVoid()) != S_OK)
            throw std::runtime_error("CoCreateInstance failed");
        return pJoystick;
    }

private:
    CComponentDll m_dll;
    DWORD m_dwCookie = 0;
};

// A stick change to the arrival of the pan-tilt request; the zoom request that follows is
// waited for too, so that the input thread is idle again before the next sample.
double ComponentSample(const FakeDirectInput::Control& fake, CArrivals& arrivals,
                       std::size_t& nRequests, LONG lPan) {
    const Clock::time_point start = Clock::now();
    fake.SetAxes(lPan, 0, 0, 0);
    const Clock::time_point arrived = arrivals.WaitFor(nRequests);
    arrivals.WaitFor(nRequests + 1);
    nRequests += 2;
    return Micros(arrived - start);
}

double BaselineSample(const std::string& strAddress, const std::string& strBytes,
                      CArrivals& arrivals, std::size_t& nRequests) {
    const Clock::time_point start = Clock::now();
    const SOCKET s = StartPlainRequest(strAddress, strBytes);
    if (s == INVALID_SOCKET)
        throw std::runtime_error("the plain request failed");
    const Clock::time_point arrived = arrivals.WaitFor(nRequests++);
    FinishPlainRequest(s);
    return Micros(arrived - start);
}

void Run() {
    FakeDirectInput::Control fake;
    if (!FakeDirectInput::Load(fake))
        throw std::runtime_error("the stand-in dinput8.dll is not loaded (WINEDLLOVERRIDES)");
    fake.Reset();
    const HWND hWnd = CreateHostWindow(L"StickBenchHost");
    CArrivals arrivals;
    CameraTestServer camera(PickFreeLoopbackAddress());
    camera.SetRequestObserver([&](const CameraConnection&) { arrivals.Arrived(); });
    SiteDocument site;
    site.cameras = {{1, "AXIS", camera.Address(), "2", {}}};

    std::vector<double> component, baseline;
    {
        CComponent server;
        CComPtr<IJoystick> pJoystick = server.Create();
        const CBstr bstrText = CBstr::FromUtf8(site.Xml());
        if (pJoystick->Init(reinterpret_cast<UINT_PTR>(hWnd), bstrText.Get()) != S_OK)
            throw std::runtime_error("Init failed");
        std::size_t nRequests = 0;
        for (int i = 0; i < kWarmUp; ++i) {
            ComponentSample(fake, arrivals, nRequests, i % 2 ? 40 : -40);
            Sleep(kSpacingMs);
        }
        const std::string strBytes = camera.Connections().front().strBytes;
        for (int i = 0; i < kSamples; ++i) {
            component.push_back(ComponentSample(fake, arrivals, nRequests, i % 2 ? 40 : -40));
            Sleep(kSpacingMs);
            baseline.push_back(BaselineSample(camera.Address(), strBytes, arrivals, nRequests));
            Sleep(kSpacingMs);
        }
        fake.SetAxes(0, 0, 0, 0); // the camera at rest before the object goes
        arrivals.WaitFor(nRequests + 1);
    }
    const Percentiles c = Summarise(component);
    const Percentiles b = Summarise(baseline);
    std::printf("stick change -> first request at the camera, through COM under Wine "
                "(%d samples each, %d ms apart)\n",
                kSamples, kSpacingMs);
    std::printf("  %-40s median %8.1f us   p99 %8.1f us\n", "component", c.median, c.p99);
    std::printf("  %-40s median %8.1f us   p99 %8.1f us\n", "plain Winsock connect + send",
                b.median, b.p99);
    PrintFigure("wine stick -> camera, median", c.median, b.median, "us", "<= 1.3x");
    PrintFigure("wine stick -> camera, p99", c.p99, b.p99, "us", "<= 1.5x");

    const StageFigures s =
        MeasureStages(fake, reinterpret_cast<std::uintptr_t>(hWnd), kBreakdownSamples, kSpacingMs);
    std::printf("the component's stages, medians (each timed on its own):\n");
    const struct {
        const char* pszName;
        double value;
    } stages[] = {{"wake-up (notification to the input thread)", s.wakeUp},
                  {"state read (Poll, GetDeviceState)", s.stateRead},
                  {"decode and dispatch to the handler", s.dispatch},
                  {"socket set-up", s.socketSetUp},
                  {"connect", s.connect},
                  {"send", s.send},
                  {"delivery to the camera's thread", s.delivery}};
    double sum = 0;
    for (const auto& stage : stages) {
        std::printf("  %-44s %8.1f us\n", stage.pszName, stage.value);
        sum += stage.value;
    }
    std::printf("  %-44s %8.1f us (component median %.1f us)\n", "sum", sum, c.median);
}

} // namespace

int main() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0 ||
        FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::fprintf(stderr, "Winsock or COM could not start\n");
        return 1;
    }
    int nResult = 0;
    try {
        Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stick benchmark: %s\n", e.what());
        nResult = 1;
    }
    CoUninitialize();
    WSACleanup();
    return nResult;
}
