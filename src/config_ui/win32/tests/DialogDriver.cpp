/*
 * Helpers that let a test thread find and operate dialogs owned by another thread or process,
 * using window messages and window enumeration. All enumeration goes through one callback, which
 * calls a std::function passed by address. Every search therefore visits all windows and has to
 * keep the first match itself. The waits build on Poll, which repeats a check until it holds or
 * its budget of sleeps runs out. Tree helpers walk items depth first through TVM_GETNEXTITEM.
 * Reads are sent and return the control's answer, while clicks and key presses are posted.
 */
#include "DialogDriver.h"

#include "resources/ConfigDialogIds.h"

#include <functional>

namespace {

// context is the address of a std::function<void(HWND)> that outlives the enumeration. Answering
// TRUE keeps the enumeration going, so each visitor must itself ignore the windows that come after
// the one it wants.
BOOL CALLBACK VisitWindow(HWND hWnd, LPARAM context) {
    (*reinterpret_cast<const std::function<void(HWND)>*>(context))(hWnd);
    return TRUE;
}

// EnumThreadWindows reaches only the thread's top-level windows, so dialog controls are never
// visited.
void ForEachThreadWindow(DWORD threadId, const std::function<void(HWND)>& visit) {
    EnumThreadWindows(threadId, &VisitWindow, reinterpret_cast<LPARAM>(&visit));
}

// Reads at most 512 characters into a zeroed buffer; if the message fails, the buffer stays empty
// and the label comes back as an empty string.
std::wstring ItemText(HWND hTree, HTREEITEM hItem) {
    wchar_t buffer[512] = {};
    TVITEMW item = {};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = buffer;
    item.cchTextMax = 512;
    SendMessageW(hTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return buffer;
}

// One TVM_GETNEXTITEM step. With hItem null, TVGN_ROOT gives the first root and TVGN_CARET gives
// the selected item. It gives null past the last sibling or below a leaf.
HTREEITEM Next(HWND hTree, HTREEITEM hItem, WPARAM relation) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(hTree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(hItem)));
}

// Pre-order: an item is visited before its children, and its whole subtree before its next
// sibling. Roots A (with child B) and C give A at depth 0, B at 1, C at 0.
void Walk(HWND hTree, HTREEITEM hFirst, int depth,
          const std::function<void(HTREEITEM, int)>& visit) {
    for (HTREEITEM h = hFirst; h; h = Next(hTree, h, TVGN_NEXT)) {
        visit(h, depth);
        Walk(hTree, Next(hTree, h, TVGN_CHILD), depth + 1, visit);
    }
}

// Asks ready every 10 ms until it answers true or timeoutMs have passed; it is always asked
// at least once, so a timeout of 0 checks the present state.
template <typename Ready> bool Poll(int timeoutMs, Ready ready) {
    // waited counts only the sleeps, so time spent inside ready lengthens the real wait. A timeout
    // of 25 checks at 0, 10, 20 and 30 before giving up.
    for (int waited = 0;; waited += 10) {
        if (ready())
            return true;
        if (waited >= timeoutMs)
            return false;
        Sleep(10);
    }
}

} // namespace

HWND WaitForWindow(DWORD threadId, const std::wstring& caption, int timeoutMs) {
    HWND found = nullptr;
    // found keeps its value between polls. The !found test keeps the first visible window with the
    // caption, in enumeration order.
    Poll(timeoutMs, [&] {
        ForEachThreadWindow(threadId, [&](HWND hWnd) {
            if (!found && IsWindowVisible(hWnd) && WindowText(hWnd) == caption)
                found = hWnd;
        });
        return found != nullptr;
    });
    return found;
}

HWND WaitForProcessWindow(DWORD processId, const std::wstring& caption, int timeoutMs) {
    HWND found = nullptr;
    // Stored as a std::function because VisitWindow casts its context back to exactly that type.
    const std::function<void(HWND)> visit = [&](HWND hWnd) {
        DWORD owner = 0;
        GetWindowThreadProcessId(hWnd, &owner);
        // EnumWindows visits every top-level window on the desktop, so windows of other processes
        // are dropped by their owning process id.
        if (!found && owner == processId && IsWindowVisible(hWnd) && WindowText(hWnd) == caption)
            found = hWnd;
    };
    Poll(timeoutMs, [&] {
        EnumWindows(&VisitWindow, reinterpret_cast<LPARAM>(&visit));
        return found != nullptr;
    });
    return found;
}

bool WaitUntilGone(HWND hWnd, int timeoutMs) {
    return Poll(timeoutMs, [&] { return !IsWindow(hWnd); });
}

bool WaitUntil(const std::function<bool()>& ready, int timeoutMs) {
    return Poll(timeoutMs, ready);
}

void CancelAllDialogs(DWORD threadId) {
    // Each round posts IDCANCEL to every top-level window the thread still has, then gives them 50
    // ms. It ends as soon as a round finds none, or after 50 rounds even if some remain.
    for (int round = 0; round < 50; ++round) {
        std::vector<HWND> windows;
        ForEachThreadWindow(threadId, [&](HWND hWnd) { windows.push_back(hWnd); });
        if (windows.empty())
            return;
        for (HWND hWnd : windows)
            PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        Sleep(50);
    }
}

std::wstring WindowText(HWND hWnd) {
    wchar_t buffer[512] = {};
    // WM_GETTEXT works across threads where GetWindowText would not ask the window.
    SendMessageW(hWnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

std::vector<std::wstring> StaticTexts(HWND hDialog) {
    std::vector<std::wstring> texts;
    // Only direct children, in z-order, are examined; controls nested inside a child window are
    // not.
    for (HWND h = GetWindow(hDialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        wchar_t cls[32] = {};
        GetClassNameW(h, cls, 32);
        // The comparison ignores case. A class name longer than the 32-character buffer is cut
        // short and cannot match.
        if (lstrcmpiW(cls, L"Static") == 0)
            texts.push_back(WindowText(h));
    }
    return texts;
}

std::vector<std::wstring> TreeLines(HWND hTree) {
    std::vector<std::wstring> lines;
    // Example: a root labelled Cameras with one child Door gives "0|Cameras" then "1|Door".
    Walk(hTree, Next(hTree, nullptr, TVGN_ROOT), 0, [&](HTREEITEM h, int depth) {
        lines.push_back(std::to_wstring(depth) + L"|" + ItemText(hTree, h));
    });
    return lines;
}

HTREEITEM FindTreeItem(HWND hTree, const std::wstring& label) {
    HTREEITEM found = nullptr;
    Walk(hTree, Next(hTree, nullptr, TVGN_ROOT), 0, [&](HTREEITEM h, int) {
        // The whole tree is walked even after a match; the !found test keeps the first item in
        // pre-order with the label.
        if (!found && ItemText(hTree, h) == label)
            found = h;
    });
    return found;
}

HTREEITEM SelectedTreeItem(HWND hTree) {
    return Next(hTree, nullptr, TVGN_CARET);
}

void SelectTreeItem(HWND hTree, HTREEITEM hItem) {
    SendMessageW(hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hItem));
}

bool IsExpanded(HWND hTree, HTREEITEM hItem) {
    return (SendMessageW(hTree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), TVIS_EXPANDED) &
            TVIS_EXPANDED) != 0;
}

std::vector<std::wstring> ListEntries(HWND hList) {
    std::vector<std::wstring> entries;
    // A failing LB_GETCOUNT answers LB_ERR, which is negative, so the loop does not run and the
    // list comes back empty.
    LRESULT count = SendMessageW(hList, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t buffer[512] = {};
        SendMessageW(hList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        entries.push_back(buffer);
    }
    return entries;
}

void Click(HWND hDialog, int id) {
    // lParam carries the control's handle, as a button's own BN_CLICKED notification does.
    PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hDialog, id)));
}

void PressKey(HWND hWnd, WPARAM key) {
    PostMessageW(hWnd, WM_KEYDOWN, key, 1);
    PostMessageW(hWnd, WM_KEYUP, key, 0xC0000001);
}

std::wstring ActionButtons(HWND hDialog) {
    std::wstring state;
    // Example: Add and Change enabled with Delete disabled gives "A-C".
    state += IsWindowEnabled(GetDlgItem(hDialog, IDC_ADD_BUTTON)) ? L'A' : L'-';
    state += IsWindowEnabled(GetDlgItem(hDialog, IDC_DELETE_BUTTON)) ? L'D' : L'-';
    state += IsWindowEnabled(GetDlgItem(hDialog, IDC_CHANGE_BUTTON)) ? L'C' : L'-';
    return state;
}
