// Hostile documents through the engine the product really uses (MSXML under Wine), where
// libFuzzer cannot go: a few thousand documents derived from the fuzz corpus, each through
// CoCreateInstance -> Init -> Release and through Config (its dialog ended at once). Every
// call answers S_OK or E_FAIL within its bound, Config hands back the text it was given,
// nothing crashes, and a second pass over the same documents ends holding no more handles,
// threads or heap than it began with.

#include "DocumentMutations.h"
#include "EndToEndFixture.h"
#include "ProcessFootprint.h"
#include "config_ui/win32/tests/DialogDriver.h"
#include "params/TextUtf.h"

#include "com/Bstr.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <thread>

namespace {

const wchar_t kConfigCaption[] = L"Настройка джойстика";
constexpr std::size_t kDocuments = 2000;
// No single call may take longer: a hang or a wait on the network shows here.
constexpr std::chrono::seconds kCallLimit(20);

// The corpus seeds, each camera pointed at a loopback address where nothing listens.
std::vector<std::string> Seeds() {
    const std::string folder = RZ_DOCUMENT_CORPUS; // file names are ASCII
    std::vector<std::string> seeds;
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA((folder + "/*").c_str(), &found);
    for (BOOL more = hFind != INVALID_HANDLE_VALUE; more; more = FindNextFileA(hFind, &found)) {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        std::ifstream file(folder + "/" + found.cFileName, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
            bytes = Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                                               (bytes.size() - 2) / 2));
        seeds.push_back(bytes);
    }
    if (hFind != INVALID_HANDLE_VALUE)
        FindClose(hFind);
    const std::string closed = "<ip>" + PickFreeLoopbackAddress(80) + "</ip>";
    for (std::string& seed : seeds)
        seed = std::regex_replace(seed, std::regex("<ip>[^<]*</ip>"), closed);
    return seeds;
}

// Ends every configuration dialog of the thread as soon as it shows, until stopped.
class CDialogCanceller {
public:
    explicit CDialogCanceller(DWORD dwThread)
        : m_thread([this, dwThread] {
              while (!m_bStop) {
                  if (HWND dialog = WaitForWindow(dwThread, kConfigCaption, 0))
                      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                  Sleep(2);
              }
          }) {}
    ~CDialogCanceller() {
        m_bStop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

struct Tally {
    std::size_t nOk = 0;
    std::size_t nFail = 0;
    std::chrono::milliseconds slowest{0};

    void Count(HRESULT hr, std::chrono::steady_clock::duration took) {
        (hr == S_OK ? nOk : nFail) += 1;
        slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::milliseconds>(took));
    }
};

class MutationRunTest : public EndToEndTest {
protected:
    // Each answers the call's result; a fatal failure of its own ends the test.
    HRESULT InitOnce(const std::string& text) {
        CEventLogSink sink;
        CComPtr<IJoystick> pJoystick = NewJoystick(sink);
        if (!pJoystick) {
            ADD_FAILURE() << "no object";
            return E_UNEXPECTED;
        }
        const auto start = std::chrono::steady_clock::now();
        const HRESULT hr = Init(pJoystick.Get(), text);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(hr == S_OK || hr == E_FAIL) << std::hex << hr;
        EXPECT_LT(took, kCallLimit);
        init.Count(hr, took);
        pJoystick.Reset();
        EXPECT_EQ(sink.ForeignRefs(), 0);
        return hr;
    }

    HRESULT ConfigOnce(const std::string& text) {
        CEventLogSink sink;
        CComPtr<IJoystick> pJoystick = NewJoystick(sink);
        CComPtr<IJoystickConfig> pConfig;
        if (!pJoystick || pJoystick.QueryInterface(IID_IJoystickConfig, pConfig) != S_OK) {
            ADD_FAILURE() << "no IJoystickConfig";
            return E_UNEXPECTED;
        }
        const std::u16string entry = Utf8ToUtf16(text);
        BSTR bstr = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(entry.data()),
                                      static_cast<UINT>(entry.size()));
        const auto start = std::chrono::steady_clock::now();
        const HRESULT hr = pConfig->Config(reinterpret_cast<UINT_PTR>(m_hWnd), &bstr);
        const auto took = std::chrono::steady_clock::now() - start;
        const std::u16string result(reinterpret_cast<const char16_t*>(bstr), SysStringLen(bstr));
        SysFreeString(bstr);
        EXPECT_TRUE(hr == S_OK || hr == E_FAIL) << std::hex << hr;
        EXPECT_LT(took, kCallLimit);
        EXPECT_TRUE(result == entry) << "a cancelled or failed Config hands back its argument";
        config.Count(hr, took);
        return hr;
    }

    Tally init;
    Tally config;
};

// Two passes over the same documents: the first fills what the runtime keeps by size or
// content (oleaut32 keeps freed strings for reuse, MSXML its own caches), the second must then
// hold no more at its end than at its start, and answer each document as the first did.
TEST_F(MutationRunTest, MutatedDocumentsEndInSOkOrEFailAndLeaveNothingBehind) {
    const std::vector<std::string> seeds = Seeds();
    ASSERT_GE(seeds.size(), 3u) << "no corpus at " << RZ_DOCUMENT_CORPUS;
    const std::vector<std::string> documents = MutateDocuments(seeds, kDocuments, 20261213);
    CDialogCanceller canceller(GetCurrentThreadId());
    std::vector<HRESULT> firstPass;
    Footprint before;
    for (int pass = 0; pass < 2 && !HasFatalFailure(); ++pass) {
        if (pass == 1)
            before = MeasureFootprint();
        for (std::size_t i = 0; i < documents.size() && !HasFatalFailure(); ++i) {
            SCOPED_TRACE("document " + std::to_string(i));
            const HRESULT hrInit = InitOnce(documents[i]);
            const HRESULT hrConfig = ConfigOnce(documents[i]);
            if (pass == 0) {
                firstPass.push_back(hrInit);
                firstPass.push_back(hrConfig);
            } else {
                EXPECT_EQ(hrInit, firstPass[2 * i]) << "Init answers a document the same way";
                EXPECT_EQ(hrConfig, firstPass[2 * i + 1]) << "Config too";
            }
        }
    }
    const Footprint after = MeasureFootprint();
    std::cout << documents.size() << " documents, twice; Init: " << init.nOk << " S_OK, "
              << init.nFail << " E_FAIL, slowest " << init.slowest.count()
              << " ms; Config: " << config.nOk << " S_OK, " << config.nFail << " E_FAIL, slowest "
              << config.slowest.count() << " ms; second pass: handles " << before.dwHandles
              << " -> " << after.dwHandles << ", threads " << before.dwThreads << " -> "
              << after.dwThreads << ", heap " << before.nHeapBytes << " -> " << after.nHeapBytes
              << " bytes\n";
    EXPECT_GT(init.nOk, 0u) << "no mutated document loaded: the run proves little";
    EXPECT_GT(init.nFail, 0u);
    ExpectNoGrowth(before, after, 4, 64 * 1024);
}

} // namespace
