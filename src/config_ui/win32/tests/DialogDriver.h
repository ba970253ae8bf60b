#pragma once
// Drives dialogs of the test's user interface thread from a second thread, the way a user
// would: find a window by caption, read tree and list items, select, click, press keys.
// Clicks are posted, so that a click which opens a nested modal dialog does not block the
// driver.

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

// The waits look at least once, then every 10 ms until timeoutMs have passed; with a
// timeout of 0 they only check what is there now.
// A top-level window of thread threadId with exactly this caption; null after timeoutMs.
HWND WaitForWindow(DWORD threadId, const std::wstring& caption, int timeoutMs = 10000);
// A visible top-level window of process processId with this caption; null after timeoutMs.
HWND WaitForProcessWindow(DWORD processId, const std::wstring& caption, int timeoutMs = 10000);
// Waits until hWnd no longer exists.
bool WaitUntilGone(HWND hWnd, int timeoutMs = 10000);
// Waits until ready answers true.
bool WaitUntil(const std::function<bool()>& ready, int timeoutMs = 10000);
// Ends every dialog of the thread with IDCANCEL, outermost last: the way out of a test
// that went wrong, so that the user interface thread is never left waiting.
void CancelAllDialogs(DWORD threadId);

std::wstring WindowText(HWND hWnd);
// The static texts of a dialog (message box text, labels), in window order.
std::vector<std::wstring> StaticTexts(HWND hDialog);

// Tree items depth first, as "<depth>|<label>", and the item with a label.
std::vector<std::wstring> TreeLines(HWND hTree);
HTREEITEM FindTreeItem(HWND hTree, const std::wstring& label);
HTREEITEM SelectedTreeItem(HWND hTree);
void SelectTreeItem(HWND hTree, HTREEITEM hItem);
bool IsExpanded(HWND hTree, HTREEITEM hItem);

std::vector<std::wstring> ListEntries(HWND hList);

void Click(HWND hDialog, int id);
void PressKey(HWND hWnd, WPARAM key);
// Enabled state of the dialog's Add, Delete, Change buttons as "ADC" letters or '-'.
std::wstring ActionButtons(HWND hDialog);
