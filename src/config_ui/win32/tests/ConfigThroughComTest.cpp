// IJoystickConfig::Config as a host meets it: the object from the COM runtime and the
// product DLL (its dialog resources included), the stand-in DirectInput as the controller,
// the dialogs driven from a second thread, and a loopback camera for the hand-over.

#include "DialogDriver.h"
#include "EndToEndFixture.h"
#include "params/TextUtf.h"
#include "params/XmlDocument.h"

#include <oleauto.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

const wchar_t kConfigCaption[] = L"Настройка джойстика";
const wchar_t kCaptureCaption[] = L"Выбор кнопки джойстика";

using Drive = std::function<void(HWND dialog, HWND tree)>;

class ConfigThroughComTest : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        site.strRecButton = "0";
        site.cameras = {{11, "AXIS", axis.Address(), "2", {}}};
    }

    // Calls Config with the text on this thread while drive acts on the dialog from a
    // second thread; without drive, any configuration dialog that shows is a failure.
    // Leaves the argument's text and whether it is still the entry string.
    HRESULT Config(IJoystick* pJoystick, const std::string& xml, const Drive& drive) {
        CComPtr<IJoystickConfig> pConfig;
        EXPECT_EQ(S_OK, CComPtr<IJoystick>(pJoystick).QueryInterface(IID_IJoystickConfig, pConfig));
        std::u16string entry = Utf8ToUtf16(xml);
        BSTR bstr = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(entry.data()),
                                      static_cast<UINT>(entry.size()));
        BSTR bstrEntry = bstr;
        DWORD ui = GetCurrentThreadId();
        std::atomic<bool> returned{false};
        std::thread driver([&] {
            try {
                // Until the dialog shows or Config has returned without one.
                HWND dialog = nullptr;
                WaitUntil([&] {
                    dialog = WaitForWindow(ui, kConfigCaption, 0);
                    return dialog || returned;
                });
                if (!drive) {
                    if (dialog)
                        throw std::runtime_error("a dialog was shown");
                    return;
                }
                if (!dialog)
                    throw std::runtime_error("no configuration dialog");
                drive(dialog, GetDlgItem(dialog, 203));
                if (!WaitUntilGone(dialog, 5000))
                    throw std::runtime_error("configuration dialog still open");
            } catch (const std::exception& e) {
                driveError = e.what();
                CancelAllDialogs(ui);
            }
        });
        HRESULT hr = pConfig->Config(reinterpret_cast<UINT_PTR>(m_hWnd), &bstr);
        returned = true;
        driver.join();
        sameString = bstr == bstrEntry;
        text = bstr ? std::u16string(reinterpret_cast<const char16_t*>(bstr), SysStringLen(bstr))
                    : std::u16string();
        SysFreeString(bstr);
        return hr;
    }

    HWND WaitFor(HWND dialog, const std::wstring& caption) {
        HWND hWnd = WaitForWindow(GetWindowThreadProcessId(dialog, nullptr), caption);
        if (!hWnd)
            throw std::runtime_error("window not shown");
        return hWnd;
    }
    void PressOnCapture(HWND dialog, unsigned button) {
        HWND capture = WaitFor(dialog, kCaptureCaption);
        fake.SetButton(button, TRUE);
        if (!WaitUntilGone(capture))
            throw std::runtime_error("capture dialog did not close on a press");
        fake.SetButton(button, FALSE);
    }
    static HTREEITEM Item(HWND tree, const std::wstring& label) {
        HTREEITEM item = FindTreeItem(tree, label);
        if (!item)
            throw std::runtime_error("no such tree item");
        return item;
    }
    std::string ButtonIn(const char* xpath) {
        CXmlDocument doc;
        doc.LoadUtf16(text);
        CXmlNode node = doc.SelectSingleNode(std::string(xpath) + "/jbutton_number");
        return node ? node.Text() : "(missing)";
    }

    CameraTestServer axis{PickFreeLoopbackAddress()};
    SiteDocument site;
    std::string driveError;
    std::u16string text;
    bool sameString = false;
};

TEST_F(ConfigThroughComTest, WithoutAControllerFailsShowingNothingAndKeepsTheArgument) {
    fake.SetControllers(0);
    CEventLogSink sink;
    CComPtr<IJoystick> pJoystick = NewJoystick(sink);
    EXPECT_EQ(E_FAIL, Config(pJoystick.Get(), site.Xml(), nullptr));
    EXPECT_EQ(driveError, "");
    EXPECT_TRUE(sameString);
    EXPECT_EQ(text, Utf8ToUtf16(site.Xml()));
}

TEST_F(ConfigThroughComTest, DocumentsThatDoNotLoadFailAndKeepTheArgument) {
    CEventLogSink sink;
    CComPtr<IJoystick> pJoystick = NewJoystick(sink);
    for (const std::string& bad : {std::string(), std::string("<joystick>"),
                                   std::string("<joystick><rec in_tree='x'/></joystick>")}) {
        EXPECT_EQ(E_FAIL, Config(pJoystick.Get(), bad, nullptr)) << bad;
        EXPECT_EQ(driveError, "");
        EXPECT_TRUE(sameString);
        EXPECT_EQ(text, Utf8ToUtf16(bad));
    }
}

TEST_F(ConfigThroughComTest, CancelGivesTheEntryTextAndOkTheEditedDocument) {
    CEventLogSink sink;
    CComPtr<IJoystick> pJoystick = NewJoystick(sink);
    const Drive unbindRecording = [&](HWND dialog, HWND tree) {
        SelectTreeItem(tree, Item(tree, L"Запись вкл/выкл - кнопка 0"));
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(205, BN_CLICKED), 0);
        Item(tree, L"Запись вкл/выкл - нет");
    };
    EXPECT_EQ(S_OK, Config(pJoystick.Get(), site.Xml(), [&](HWND dialog, HWND tree) {
                  unbindRecording(dialog, tree);
                  PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); // the close box
              }));
    EXPECT_EQ(driveError, "");
    EXPECT_FALSE(sameString);
    EXPECT_EQ(text, Utf8ToUtf16(site.Xml()));

    EXPECT_EQ(S_OK, Config(pJoystick.Get(), site.Xml(), [&](HWND dialog, HWND tree) {
                  unbindRecording(dialog, tree);
                  SelectTreeItem(tree, Item(tree, L"Детектор вкл/выкл - нет"));
                  ::Click(dialog, 204);
                  PressOnCapture(dialog, 9);
                  ::Click(dialog, IDOK);
              }));
    EXPECT_EQ(driveError, "");
    EXPECT_EQ(ButtonIn("//rec"), "");
    EXPECT_EQ(ButtonIn("//detect"), "9");
    EXPECT_EQ(ButtonIn("//camera"), "2");
}

TEST_F(ConfigThroughComTest, AfterACaptureTheRunningJoystickSteersTheCameraAgain) {
    CEventLogSink sink;
    CComPtr<IJoystick> pJoystick = NewJoystick(sink);
    ASSERT_EQ(S_OK, Init(pJoystick.Get(), site.Xml()));
    EXPECT_EQ(S_OK, Config(pJoystick.Get(), site.Xml(), [&](HWND dialog, HWND tree) {
                  SelectTreeItem(tree, Item(tree, L" cam11 - кнопка 2"));
                  ::Click(dialog, 206); // Change
                  PressOnCapture(dialog, 7);
                  Item(tree, L" cam11 - кнопка 7");
                  ::Click(dialog, IDOK);
              }));
    EXPECT_EQ(driveError, "");
    EXPECT_EQ(ButtonIn("//camera"), "7");
    // The press went to the capture only; Init's handler runs again afterwards.
    EXPECT_EQ(sink.Events(), Lines{"OnJoystickInit(11)"});
    // The resumed handler may still be sending the centred stick's rest movement (the report
    // of the captured button's release) while Config returns: judge the last two requests.
    const Lines moved = {"/axis-cgi/com/ptz.cgi?continuouspantiltmove=100,0",
                         "/axis-cgi/com/ptz.cgi?continuouszoommove=0"};
    fake.SetAxes(100, 0, 0, 0);
    Lines last;
    for (int nTry = 0; nTry < 500 && last != moved; ++nTry) {
        if (nTry > 0)
            Sleep(10);
        last.clear();
        for (const std::string& strLine : axis.RequestLines()) {
            if (strLine.rfind("GET ", 0) == 0) // a request still arriving has no line yet
                last.push_back(strLine.substr(4, strLine.find(' ', 4) - 4));
        }
        if (last.size() > 2)
            last.erase(last.begin(), last.end() - 2);
    }
    EXPECT_EQ(last, moved);
    fake.SetAxes(0, 0, 0, 0);
    Click(0, sink);
    EXPECT_EQ(sink.Events(), (Lines{"OnJoystickInit(11)", "OnRec(11)"}));
}

TEST_F(ConfigThroughComTest, ButtonThatEndedACaptureActsOnNothingUntilLetGo) {
    site.strRecButton = "3";
    CEventLogSink sink;
    CComPtr<IJoystick> pJoystick = NewJoystick(sink);
    ASSERT_EQ(S_OK, Init(pJoystick.Get(), site.Xml()));
    bool bQuietWhileHeld = false;
    size_t nBefore = 0;
    EXPECT_EQ(S_OK, Config(pJoystick.Get(), site.Xml(), [&](HWND dialog, HWND tree) {
                  SelectTreeItem(tree, Item(tree, L"Запись вкл/выкл - кнопка 3"));
                  ::Click(dialog, 206); // Change
                  HWND capture = WaitFor(dialog, kCaptureCaption);
                  fake.SetButton(3, TRUE);
                  if (!WaitUntilGone(capture))
                      throw std::runtime_error("capture dialog did not close on a press");
                  // Control is back with the running object while 3 is still down: a
                  // twitch of the stick must neither record nor steer.
                  nBefore = axis.RequestLines().size();
                  fake.SetAxes(60, 0, 0, 0);
                  bQuietWhileHeld =
                      !axis.WaitForRequests(nBefore + 1, std::chrono::milliseconds(300)) &&
                      sink.Count() == 1;
                  fake.SetButton(3, FALSE); // let go: control resumes with the stick as it is
                  if (!axis.WaitForRequests(nBefore + 2, kServerWait))
                      throw std::runtime_error("no control after the button was let go");
                  ::Click(dialog, IDOK);
              }));
    EXPECT_EQ(driveError, "");
    EXPECT_TRUE(bQuietWhileHeld);
    EXPECT_EQ(sink.Events(), Lines{"OnJoystickInit(11)"});
    EXPECT_EQ(PathsFrom(axis, nBefore), (Lines{"/axis-cgi/com/ptz.cgi?continuouspantiltmove=60,0",
                                               "/axis-cgi/com/ptz.cgi?continuouszoommove=0"}));
    fake.SetAxes(0, 0, 0, 0);
    WaitForPaths(axis, nBefore + 4);
    Click(3, sink);
    EXPECT_EQ(sink.Events(), (Lines{"OnJoystickInit(11)", "OnRec(11)"}));
}

TEST_F(ConfigThroughComTest, DeeplyNestedGroupsGiveATreeOrFailButNeverCrash) {
    // 20,000 nested groups: a tree built by recursion overflowed the stack of the host's
    // thread inside Config. The engine may refuse so deep a document (E_FAIL, argument
    // kept); if it loads it, the dialog shows the whole depth.
    const int kDepth = 20000;
    std::string xml = "<joystick>";
    for (int i = 0; i < kDepth; ++i)
        xml += "<g in_tree='1' node_type='5'>";
    for (int i = 0; i < kDepth; ++i)
        xml += "</g>";
    xml += "</joystick>";
    CEventLogSink sink;
    CComPtr<IJoystick> pJoystick = NewJoystick(sink);
    int depth = -1;
    const HRESULT hr = Config(pJoystick.Get(), xml, [&](HWND dialog, HWND tree) {
        depth = 0;
        auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        while ((item = reinterpret_cast<HTREEITEM>(SendMessageW(
                    tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)))) != nullptr)
            ++depth;
        ::Click(dialog, IDCANCEL);
    });
    if (hr == S_OK) {
        EXPECT_EQ(driveError, "");
        EXPECT_EQ(depth, kDepth);
    } else {
        EXPECT_EQ(hr, E_FAIL);
        EXPECT_EQ(depth, -1) << "no dialog when Config fails";
        EXPECT_TRUE(sameString);
    }
    EXPECT_EQ(text, Utf8ToUtf16(xml));
}

} // namespace
