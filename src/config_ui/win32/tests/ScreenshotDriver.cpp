// config_screenshots STAGE_FOLDER: opens the configuration dialog on a sample document with
// a virtual joystick and walks through its three dialogs. At each one it writes
// "<x> <y> <width> <height>" of the window to STAGE_FOLDER\<name>.rect and waits for
// <name>.done, which scripts/screenshots creates once it has taken the picture.

#include "DialogDriver.h"
#include "config_ui/win32/JoystickConfigDlg.h"
#include "input/JoystickDevice.h"
#include "input/virtual/VirtualJoystick.h"
#include "params/TextUtf.h"

#include <objbase.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

// Two cameras, four scripts (one on button 5) and two presets, so every tree group has items to
// show.
const char kSampleDocument[] =
    "<joystick>"
    "<rec in_tree='2' node_type='1'><jbutton_number>0</jbutton_number></rec>"
    "<detect in_tree='2' node_type='2'><jbutton_number/></detect>"
    "<camera_switch_list in_tree='1' node_type='3'>"
    "<camera in_tree='2' node_type='4'><camera_id>1</camera_id><camera_name>Вход</camera_name>"
    "<brand>AXIS</brand><ip>10.0.0.11</ip><channel>1</channel>"
    "<jbutton_number>3</jbutton_number></camera>"
    "<camera in_tree='2' node_type='4'><camera_id>2</camera_id>"
    "<camera_name>Парковка</camera_name><brand>SONY</brand><ip>10.0.0.12</ip>"
    "<channel>1</channel><jbutton_number>6</jbutton_number></camera>"
    "</camera_switch_list>"
    "<script_list in_tree='1' node_type='5'>"
    "<script in_tree='2' node_type='6'><script_id>1</script_id>"
    "<script_name>Тревога: ворота</script_name><jbutton_number>5</jbutton_number></script>"
    "<script in_tree='2' node_type='6'><script_id>2</script_id>"
    "<script_name>Свет во дворе</script_name><jbutton_number/></script>"
    "<script in_tree='2' node_type='6'><script_id>3</script_id>"
    "<script_name>Ночной режим</script_name><jbutton_number/></script>"
    "<script in_tree='2' node_type='6'><script_id>4</script_id>"
    "<script_name>Обход периметра</script_name><jbutton_number/></script>"
    "</script_list>"
    "<camera_preset_list in_tree='1' node_type='7'><camera_id>1</camera_id>"
    "<preset in_tree='2' node_type='8'><preset_number>1</preset_number>"
    "<preset_name>Ворота</preset_name><jbutton_number>4</jbutton_number></preset>"
    "<preset in_tree='2' node_type='8'><preset_number>2</preset_number>"
    "<preset_name>Калитка</preset_name><jbutton_number>7</jbutton_number></preset>"
    "</camera_preset_list>"
    "<authorization><login>admin</login><password>admin</password></authorization>"
    "</joystick>";

// Set by wmain before the driver thread starts, and only read after that.
std::wstring g_folder;

// Hands the window to the screenshot script and waits until it has taken its picture.
bool Stage(const wchar_t* name, HWND hWnd) {
    RECT rect;
    // Screen coordinates. Width and height are written as right - left and bottom - top: a window
    // from 100,50 to 500,350 gives "100 50 400 300".
    GetWindowRect(hWnd, &rect);
    Sleep(500); // let the window paint
    std::ofstream((g_folder + L"\\" + name + L".rect").c_str())
        << rect.left << ' ' << rect.top << ' ' << rect.right - rect.left << ' '
        << rect.bottom - rect.top << '\n';
    const std::wstring done = g_folder + L"\\" + name + L".done";
    // 1200 checks 100 ms apart wait about two minutes for the .done file. false makes Walk stop,
    // after which wmain's driver thread cancels what is still open.
    for (int i = 0; i < 1200; ++i) {
        if (GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        Sleep(100);
    }
    return false;
}

// Expands each item, then recurses into its children, so the whole tree is open in the first
// picture.
void ExpandAll(HWND tree, HTREEITEM first) {
    for (HTREEITEM h = first; h;
         h = reinterpret_cast<HTREEITEM>(
             SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(h)))) {
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(h));
        ExpandAll(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD,
                                                                 reinterpret_cast<LPARAM>(h))));
    }
}

void Walk(DWORD ui, CVirtualJoystick& joystick) {
    HWND dialog = WaitForWindow(ui, L"Настройка джойстика");
    if (!dialog)
        return;
    HWND tree = GetDlgItem(dialog, 203);
    ExpandAll(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
    // The label must match the tree text exactly; FindTreeItem returns null when nothing matches.
    SelectTreeItem(tree, FindTreeItem(tree, L"Тревога: ворота - кнопка 5"));
    if (!Stage(L"config", dialog))
        return;
    SelectTreeItem(tree, FindTreeItem(tree, L"Сценарии"));
    // Add (204) with the scripts group selected; the walk then waits for a dialog with the
    // script-call caption.
    Click(dialog, 204);
    HWND choice = WaitForWindow(ui, L"Настройка вызова сценария");
    if (!choice || !Stage(L"choice", choice))
        return;
    Click(choice, IDOK);
    HWND capture = WaitForWindow(ui, L"Выбор кнопки джойстика");
    if (!capture || !Stage(L"capture", capture))
        return;
    // Button 8 is held until the capture dialog has gone, and released only afterwards.
    joystick.SetButton(8, true);
    WaitUntilGone(capture);
    joystick.SetButton(8, false);
    // Cancel on the main dialog lets EditParamsInDialog return on the UI thread.
    Click(dialog, IDCANCEL);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: config_screenshots STAGE_FOLDER\n", stderr);
        return 2;
    }
    g_folder = argv[1];
    // The UI thread, which runs the dialogs, enters a single-threaded apartment before any dialog
    // exists.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CVirtualJoystick joystick;
    // The backend factory is installed before GetJoystickDevice, so device 0 is obtained through
    // it.
    SetJoystickBackendFactory(joystick.Factory());
    CJoystickDevice* device = GetJoystickDevice(0);
    // Taken on the thread that will run the dialogs; the driver needs this id to find them.
    const DWORD ui = GetCurrentThreadId();
    std::thread driver([&] {
        Walk(ui, joystick);
        // Runs whether or not the walk finished, so an early return never leaves the modal dialogs
        // waiting.
        CancelAllDialogs(ui);
    });
    int exitCode = 0;
    try {
        // Blocks in the dialogs' message loops until the driver closes them.
        EditParamsInDialog(Utf8ToUtf16(kSampleDocument));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "config_screenshots: %s\n", e.what());
        exitCode = 1;
    }
    // Joined before the device is released and COM is left, since the driver thread still uses the
    // joystick until it ends.
    driver.join();
    if (device)
        device->Release();
    CoUninitialize();
    return exitCode;
}
