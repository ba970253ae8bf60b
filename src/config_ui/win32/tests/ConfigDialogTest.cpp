// The configuration dialogs as a user meets them: real windows, tree view and list box
// controls, message boxes and the capture on the shared joystick device (a virtual
// controller behind it), driven from a second thread.

#include "DialogDriver.h"
#include "config_ui/tests/ConfigFixture.h"
#include "config_ui/win32/JBtnPressDlg.h"
#include "config_ui/win32/JoystickConfigDlg.h"
#include "input/JoystickDevice.h"
#include "input/virtual/VirtualJoystick.h"
#include "params/TextUtf.h"
#include "resources/ConfigDialogIds.h"

#include <objbase.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

// These are the captions the driver searches for on the UI thread; they must equal the dialog and
// message box titles exactly, or WaitFor throws.
const wchar_t kConfigCaption[] = L"Настройка джойстика";
const wchar_t kCaptureCaption[] = L"Выбор кнопки джойстика";
const wchar_t kMessageCaption[] = L"Действие невозможно";

using WLines = std::vector<std::wstring>;

// A step of the driver that did not happen in time.
struct DriveError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Stands for joystick control started by Init: counts what reaches it.
class CCountingHandler : public CInputProcessor {
public:
    // Only button presses are counted, and the tests read the count to show that presses made
    // during a capture never reach this handler.
    int ProcessButton(int) override {
        ++buttons;
        return 0;
    }
    int ProcessAxes(int nPan, int, int) override {
        ++axes;
        lastPan = nPan;
        return 0;
    }
    // Atomic because the input thread writes these while the test threads read them.
    std::atomic<int> buttons{0}, axes{0}, lastPan{0};
};

class ConfigDialogTest : public ::testing::Test {
protected:
    // Every dialog runs on the test's own thread, which joins a single-threaded COM apartment once
    // for the suite.
    static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

    void SetUp() override {
        // The factory must be installed before device 0 is requested, so that the device is backed
        // by this fixture's virtual joystick.
        SetJoystickBackendFactory(joystick.Factory());
        device = GetJoystickDevice(0);
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override {
        // The device is released before the factory is cleared, and the empty factory leaves the
        // next test without a backend.
        if (device)
            device->Release();
        SetJoystickBackendFactory({});
    }

    // Runs the configuration dialog on this thread while drive acts on it from a second
    // thread. A driver step that fails cancels every dialog, so the test never hangs.
    std::u16string RunConfig(const std::string& document,
                             const std::function<void(HWND dialog, HWND tree)>& drive) {
        // This is set before the driver starts, because every window search the driver makes uses
        // this thread's id.
        m_ui = GetCurrentThreadId();
        std::thread driver([&] {
            try {
                HWND dialog = WaitFor(kConfigCaption);
                // Control 203 of the configuration dialog is its tree view.
                drive(dialog, GetDlgItem(dialog, 203));
                // drive must close the dialog itself; if the dialog is still open five seconds
                // after drive returns, that is an error.
                if (!WaitUntilGone(dialog, 5000))
                    throw DriveError("configuration dialog still open");
            } catch (const std::exception& e) {
                driveError = e.what();
                // Cancelling every dialog on the UI thread makes EditParamsInDialog return, so the
                // join below cannot wait forever.
                CancelAllDialogs(m_ui);
            }
        });
        std::u16string result;
        try {
            // This blocks in the modal loop until the dialog closes, while the driver thread acts
            // on it.
            result = EditParamsInDialog(Utf8ToUtf16(document));
        } catch (...) {
            // Joining before rethrowing is required, because a std::thread destroyed while still
            // joinable calls std::terminate.
            driver.join();
            throw;
        }
        driver.join();
        return result;
    }

    HWND WaitFor(const std::wstring& caption) {
        // Waits, with WaitForWindow's default timeout, for a window of the UI thread that has this
        // caption.
        HWND hWnd = WaitForWindow(m_ui, caption);
        if (!hWnd)
            throw DriveError("no window " + Narrow(caption));
        return hWnd;
    }
    static std::string Narrow(const std::wstring& text) {
        // Copies each wchar_t into a char16_t one by one, which keeps the UTF-16 units unchanged
        // since both types are 16 bits on Windows.
        return Utf16ToUtf8(std::u16string(text.begin(), text.end()));
    }

    // Holds the buttons down together once the capture dialog is shown; lets go when it
    // has closed.
    void PressOnCapture(std::initializer_list<unsigned> buttons) {
        HWND capture = WaitFor(kCaptureCaption);
        // A default state has no button down. Each listed button is set in this same state, so the
        // capture sees them all pressed at once; for example, {9, 2} is expected to yield button
        // 2.
        JoystickState state;
        for (unsigned b : buttons)
            state.rgbButtons[b] = JoystickState::kPressed;
        joystick.SetState(state);
        if (!WaitUntilGone(capture))
            throw DriveError("capture dialog did not close on a press");
        // The buttons are released only after the capture has closed, so the release cannot reach
        // it.
        joystick.SetState(JoystickState());
    }

    HTREEITEM Item(HWND tree, const std::wstring& label) {
        // Items are searched by their full label. A missing label aborts the drive step, which
        // lets a bare call serve as a check that a label exists.
        HTREEITEM item = FindTreeItem(tree, label);
        if (!item)
            throw DriveError("no tree item " + Narrow(label));
        return item;
    }

    static std::string ButtonIn(const std::u16string& text, const char* xpath) {
        CXmlDocument doc;
        doc.LoadUtf16(text);
        CXmlNode node = doc.SelectSingleNode(std::string(xpath) + "/jbutton_number");
        // Returning '(missing)' for an absent element keeps that case apart from an unbound
        // element, whose text is empty.
        return node ? node.Text() : "(missing)";
    }
    // Every binding of the document in document order, as "<element>=<button text>".
    static std::vector<std::string> ButtonTexts(const std::string& text) {
        CXmlDocument doc;
        doc.LoadUtf8(text);
        std::vector<std::string> bindings;
        // Each entry names the element that holds jbutton_number, for example rec=0, so two
        // documents can be compared binding by binding.
        for (const CXmlNode& button : doc.SelectNodes("//jbutton_number"))
            bindings.push_back(button.Parent().Name() + "=" + button.Text());
        return bindings;
    }

    // The virtual controller behind device 0; calling SetState and SetAxes on it feeds input to
    // the dialogs and handlers.
    CVirtualJoystick joystick;
    CJoystickDevice* device = nullptr;
    // Written only by the driver thread and read after the join, which orders the write before the
    // check.
    std::string driveError;
    DWORD m_ui = 0;
};

TEST_F(ConfigDialogTest, OpensCollapsedWithActionsDisabledAndCancelDiscardsEdits) {
    std::wstring initial, onRoot, onRec, afterDelete;
    WLines tree;
    std::string entry = RichDocument();
    std::u16string result = RunConfig(entry, [&](HWND dialog, HWND hTree) {
        initial = ActionButtons(dialog);
        // Taken before any selection is made; each tree line reads as the depth, a bar and the
        // label, as the expected list shows.
        tree = TreeLines(hTree);
        SelectTreeItem(hTree, Item(hTree, L"Джойстик"));
        onRoot = ActionButtons(dialog);
        // A bound item, the recording on button 0, is selected to see which actions it enables.
        SelectTreeItem(hTree, Item(hTree, L"Запись вкл/выкл - кнопка 0"));
        onRec = ActionButtons(dialog);
        // The Delete command is sent directly, as a click notification from control 205.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(205, BN_CLICKED), 0); // Delete
        // Throws unless the deletion relabelled the item as unbound.
        Item(hTree, L"Запись вкл/выкл - нет");
        afterDelete = ActionButtons(dialog);
        // Escape cancels the dialog, so the result must be the entry text unchanged despite the
        // deletion.
        PressKey(hTree, VK_ESCAPE);
    });
    EXPECT_EQ(driveError, "");
    EXPECT_EQ(initial, L"---");
    EXPECT_EQ(tree,
              (WLines{L"0|Джойстик", L"1|Запись вкл/выкл - кнопка 0", L"1|Детектор вкл/выкл - нет",
                      L"1|Переключение камер", L"2| Gate - кнопка 3", L"1|Сценарии",
                      L"2|Lights on - кнопка 5", L"1|Пресеты", L"2|Door - кнопка 4"}));
    EXPECT_EQ(onRoot, L"---");
    EXPECT_EQ(onRec, L"-DC");
    EXPECT_EQ(afterDelete, L"A--");
    EXPECT_EQ(result, Utf8ToUtf16(entry)); // character for character
}

TEST_F(ConfigDialogTest, AddCapturesLowestHeldButtonAndOkReturnsTheEdit) {
    std::wstring afterAdd;
    WLines captureTexts;
    std::u16string result = RunConfig(RichDocument(), [&](HWND dialog, HWND hTree) {
        SelectTreeItem(hTree, Item(hTree, L"Детектор вкл/выкл - нет"));
        // Control 204 is Add; it opens the capture dialog for the selected item.
        Click(dialog, 204);
        captureTexts = StaticTexts(WaitFor(kCaptureCaption));
        // Buttons 9 and 2 are held together; the label expected below shows that the lower one, 2,
        // is taken.
        PressOnCapture({9, 2});
        Item(hTree, L"Детектор вкл/выкл - кнопка 2");
        afterAdd = ActionButtons(dialog);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(driveError, "");
    EXPECT_EQ(captureTexts, WLines{L"Нажмите кнопку джойстика для асоциации ее с действием"});
    EXPECT_EQ(afterAdd, L"-DC");
    EXPECT_EQ(ButtonIn(result, "//detect"), "2");
    // The recording keeps its button 0, because the edit touched only the detector.
    EXPECT_EQ(ButtonIn(result, "//rec"), "0");
}

TEST_F(ConfigDialogTest, CancelledCaptureAndStickMovementChangeNothing) {
    bool openAfterStick = false;
    std::u16string result = RunConfig(RichDocument(), [&](HWND dialog, HWND hTree) {
        SelectTreeItem(hTree, Item(hTree, L"Lights on - кнопка 5"));
        Click(dialog, 206); // Change
        HWND capture = WaitFor(kCaptureCaption);
        // Axis movement alone must not end a capture, so 200 ms later the capture window must
        // still exist.
        joystick.SetAxes(100, -100, 0);
        Sleep(200);
        openAfterStick = IsWindow(capture) != FALSE;
        Click(capture, IDCANCEL);
        if (!WaitUntilGone(capture))
            throw DriveError("capture dialog did not cancel");
        // The label is unchanged after the cancel, and the OK result still binds 5.
        Item(hTree, L"Lights on - кнопка 5");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(driveError, "");
    EXPECT_TRUE(openAfterStick);
    EXPECT_EQ(ButtonIn(result, "//script[script_name='Lights on']"), "5");
}

TEST_F(ConfigDialogTest, DuplicateButtonIsRefusedWithAMessageWhileTheDialogWaits) {
    // Add on the detector and Change on a scenario, both to the recording's button. The box
    // has no owner: the dialog itself stays disabled while it is up.
    struct Step {
        const wchar_t* item;
        int button; // Add or Change
        const wchar_t* labelAfter;
    };
    // In each step the label after the refusal equals the label before it, because neither edit is
    // applied.
    const Step steps[] = {{L"Детектор вкл/выкл - нет", 204, L"Детектор вкл/выкл - нет"},
                          {L"Lights on - кнопка 5", 206, L"Lights on - кнопка 5"}};
    std::vector<WLines> messages;
    std::vector<bool> enabledDuringBox, enabledAfter;
    std::u16string result = RunConfig(RichDocument(), [&](HWND dialog, HWND hTree) {
        for (const Step& step : steps) {
            SelectTreeItem(hTree, Item(hTree, step.item));
            Click(dialog, step.button);
            // Button 0 is already bound to the recording, which triggers the refusal message.
            PressOnCapture({0}); // the recording's button
            HWND box = WaitFor(kMessageCaption);
            messages.push_back(StaticTexts(box));
            enabledDuringBox.push_back(IsWindowEnabled(dialog) != FALSE);
            Click(box, IDOK);
            WaitUntilGone(box);
            // Polls until the dialog is enabled again and records whether that happened in time.
            enabledAfter.push_back(WaitUntil([&] { return IsWindowEnabled(dialog) != FALSE; }));
            Item(hTree, step.labelAfter);
        }
        Click(dialog, IDOK);
    });
    EXPECT_EQ(driveError, "");
    ASSERT_EQ(messages.size(), 2u);
    for (const WLines& message : messages)
        EXPECT_NE(
            std::find(message.begin(), message.end(), L"Данная кнопка джойстика уже использована!"),
            message.end());
    EXPECT_EQ(enabledDuringBox, (std::vector<bool>{false, false}));
    EXPECT_EQ(enabledAfter, (std::vector<bool>{true, true}));
    // The result is an empty string, not '(missing)', because the detector's element exists but
    // stays unbound.
    EXPECT_EQ(ButtonIn(result, "//detect"), "");
    EXPECT_EQ(ButtonIn(result, "//script[script_name='Lights on']"), "5");
}

TEST_F(ConfigDialogTest, LastOfFortyCamerasIsReachedWithTheKeyboardAndShown) {
    // Far more rows than the control shows: the tree scrolls to the item the keyboard
    // selects.
    std::string document = "<joystick><camera_switch_list in_tree='1' node_type='3'>";
    // Adds forty cameras, the i-th labelled 'Camera i' with button i, as the expected label of the
    // last one shows.
    for (int i = 1; i <= 40; ++i)
        document += Camera(i, "Camera " + std::to_string(i), std::to_string(i));
    document += "</camera_switch_list></joystick>";
    bool selected = false;
    RECT item = {}, client = {};
    RunConfig(document, [&](HWND dialog, HWND hTree) {
        SelectTreeItem(hTree, Item(hTree, L"Джойстик"));
        SetFocus(hTree);
        PressKey(hTree, VK_MULTIPLY); // expands everything below the selection
        // End selects the last visible item, which is camera 40 once everything is expanded.
        PressKey(hTree, VK_END);
        HTREEITEM last = Item(hTree, L" Camera 40 - кнопка 40");
        // The keyboard selection may arrive later, so this waits up to five seconds.
        selected = WaitUntil([&] { return SelectedTreeItem(hTree) == last; }, 5000);
        *reinterpret_cast<HTREEITEM*>(&item) = last;
        SendMessageW(hTree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&item));
        GetClientRect(hTree, &client);
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(driveError, "");
    EXPECT_TRUE(selected);
    // A rectangle of nonzero height lying within the client area means the control scrolled the
    // last item into view.
    EXPECT_GT(item.bottom, item.top);
    EXPECT_GE(item.top, client.top);
    EXPECT_LE(item.bottom, client.bottom);
}

TEST_F(ConfigDialogTest, ChoiceDialogListsSortedMembersAndEnterChooses) {
    std::wstring choiceLabel;
    WLines entries;
    bool expanded = false;
    std::string document = RichDocument();
    // A second unbound scenario that sorts after Alarm although it comes first.
    document.replace(document.find("<script_list in_tree='1' node_type='5'>"),
                     std::string("<script_list in_tree='1' node_type='5'>").size(),
                     "<script_list in_tree='1' node_type='5'>" + Script(1003, "Ночь", ""));
    std::u16string result = RunConfig(document, [&](HWND dialog, HWND hTree) {
        HTREEITEM group = Item(hTree, L"Сценарии");
        SelectTreeItem(hTree, group);
        Click(dialog, 204);
        // Add on a group opens a choice dialog that lists the group's members; control 202 is its
        // label and 201 its list.
        HWND choice = WaitFor(L"Настройка вызова сценария");
        choiceLabel = WindowText(GetDlgItem(choice, 202));
        HWND list = GetDlgItem(choice, 201);
        entries = ListEntries(list);
        PressKey(list, VK_RETURN); // the first entry is selected
        // The capture dialog follows the choice. Button 8 binds Alarm, after which the choice
        // dialog must close.
        PressOnCapture({8});
        if (!WaitUntilGone(choice))
            throw DriveError("choice dialog still open");
        Item(hTree, L"Alarm - кнопка 8");
        // The group is expected to be expanded after the binding, so the new label is visible.
        expanded = IsExpanded(hTree, group);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(driveError, "");
    EXPECT_EQ(choiceLabel, L"Сценарии");
    EXPECT_EQ(entries, (WLines{L"Alarm", L"Ночь"}));
    EXPECT_TRUE(expanded);
    EXPECT_EQ(ButtonIn(result, "//script[script_name='Alarm']"), "8");
    EXPECT_EQ(ButtonIn(result, "//script[script_name='Ночь']"), "");
}

TEST_F(ConfigDialogTest, ChoiceTextsByGroupAndCancelledChoicesBindNothing) {
    struct Group {
        const wchar_t* item;
        const wchar_t* caption;
        const wchar_t* label;
    };
    // Each group has its own choice caption and label text, and WaitFor finds the dialog by that
    // caption.
    const Group groups[] = {
        {L"Переключение камер", L"Настройки переключения камер", L"Камеры"},
        {L"Сценарии", L"Настройка вызова сценария", L"Сценарии"},
        {L"Пресеты", L"Настройка вызова пресетов", L"Пресеты камеры"},
    };
    WLines labels;
    bool bothClosed = false;
    std::string entry = RichDocument();
    std::u16string result = RunConfig(entry, [&](HWND dialog, HWND hTree) {
        // Cancel in the choice dialog: no capture at all.
        for (const Group& group : groups) {
            SelectTreeItem(hTree, Item(hTree, group.item));
            Click(dialog, 204);
            HWND choice = WaitFor(group.caption);
            labels.push_back(WindowText(GetDlgItem(choice, 202)));
            Click(choice, IDCANCEL);
            if (!WaitUntilGone(choice))
                throw DriveError("choice dialog did not cancel");
        }
        // Cancel in the capture dialog closes the choice dialog as well.
        SelectTreeItem(hTree, Item(hTree, L"Сценарии"));
        Click(dialog, 204);
        HWND choice = WaitFor(L"Настройка вызова сценария");
        // OK, with the list left as it is, moves on to the capture dialog.
        Click(choice, IDOK);
        HWND capture = WaitFor(kCaptureCaption);
        Click(capture, IDCANCEL);
        bothClosed = WaitUntilGone(capture) && WaitUntilGone(choice);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(driveError, "");
    EXPECT_EQ(labels, (WLines{L"Камеры", L"Сценарии", L"Пресеты камеры"}));
    EXPECT_TRUE(bothClosed);
    // No cancelled path changed a binding: every element and its button text match the entry.
    EXPECT_EQ(ButtonTexts(Utf16ToUtf8(result)), ButtonTexts(entry));
}

TEST_F(ConfigDialogTest, RunningJoystickControlIsSuspendedForTheCaptureAndResumes) {
    CCountingHandler running; // joystick control started by Init
    // Started before the dialog so that the capture has a running handler to suspend and resume.
    device->Start(&running);
    int buttonsDuringCapture = -1;
    std::u16string result = RunConfig(RichDocument(), [&](HWND dialog, HWND hTree) {
        SelectTreeItem(hTree, Item(hTree, L"Детектор вкл/выкл - нет"));
        Click(dialog, 204);
        PressOnCapture({6});
        // Read once the capture has closed and button 6 is let go; a value of 0 means no press
        // reached the running handler.
        buttonsDuringCapture = running.buttons;
        Click(dialog, IDOK);
    });
    EXPECT_EQ(driveError, "");
    EXPECT_EQ(buttonsDuringCapture, 0);
    EXPECT_EQ(ButtonIn(result, "//detect"), "6");
    // The stick steers again.
    joystick.SetAxes(55, 0, 0);
    // Polls up to 500 times, 10 ms apart, for the handler to see the new pan value.
    for (int i = 0; i < 500 && running.lastPan != 55; ++i)
        Sleep(10);
    EXPECT_EQ(running.lastPan, 55);
    // Stopped before the fixture's TearDown releases the device.
    device->Stop(&running);
}

TEST_F(ConfigDialogTest, DocumentFailuresCloseTheDialogAndAreRaised) {
    // Not well-formed: nothing is shown.
    EXPECT_THROW(EditParamsInDialog(u"<joystick>"), CParamError);
    // A detector without its button element fails when it is selected, with the dialog open.
    std::string broken = "<joystick><detect in_tree='2' node_type='2'/></joystick>";
    // The error leaves EditParamsInDialog after the dialog closes, and RunConfig joins the driver
    // before rethrowing it.
    EXPECT_THROW(RunConfig(broken,
                           [&](HWND dialog, HWND hTree) {
                               SelectTreeItem(hTree, Item(hTree, L"Детектор вкл/выкл - нет"));
                               // The driver only waits here; the failure itself must close the
                               // dialog.
                               if (!WaitUntilGone(dialog))
                                   throw DriveError("dialog not closed by the failure");
                           }),
                 CParamError);
    EXPECT_EQ(driveError, "");
}

TEST(CaptureButtonTest, WithoutADeviceReturnsAtOnceWithoutAWindow) {
    // A plain test without the fixture's backend. With no device present, CaptureButton returns -1
    // at once.
    EXPECT_EQ(GetExistingJoystickDevice(), nullptr);
    EXPECT_EQ(CaptureButton(), -1);
}

TEST(CaptureButtonTest, APressReportedBeforeTheWindowExistsEndsTheCapture) {
    // The input thread can be quicker than the dialog: its press comes while there is no
    // window to post to. A capture window that shows anyway is cancelled, so nothing hangs.
    CJBtnPressDlg dialog;
    // The press is reported before RunModal creates any window.
    dialog.ProcessButton(4);
    const DWORD ui = GetCurrentThreadId();
    std::atomic<bool> returned{false};
    bool shown = false;
    // The guard polls every 10 ms with a zero timeout and cancels any capture window that appears,
    // so RunModal cannot block forever.
    std::thread guard([&] {
        while (!returned && !shown) {
            if (HWND capture = WaitForWindow(ui, kCaptureCaption, 0)) {
                shown = true;
                Click(capture, IDCANCEL);
            }
            Sleep(10);
        }
    });
    // Expected to return the early press, 4, without ever showing the capture window.
    const INT_PTR result = dialog.RunModal(IDD_JBTN_PRESS);
    returned = true;
    guard.join();
    EXPECT_FALSE(shown);
    EXPECT_EQ(result, 4);
}

} // namespace
