// The dialog templates 201-203 and strings 101-106 as the built DLL carries them: styles,
// control ids, classes, texts, fonts and sizes, so that a resource edit that changes what
// the user sees, or what the dialog code finds by id, is caught.

#include "ComponentDll.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdint>
#include <cwctype>
#include <string>
#include <vector>

namespace {

using WLines = std::vector<std::wstring>;

// Reads a DLGTEMPLATEEX: header, then each DLGITEMTEMPLATEEX on a DWORD boundary.
class CTemplateReader {
public:
    // m_pBase stays at the template start so AlignToDword can count offsets from it; m_pAt
    // advances by the size of each value read.
    explicit CTemplateReader(const BYTE* pData) : m_pBase(pData), m_pAt(pData) {}

    WORD Word() { return Read<WORD>(); }
    DWORD Dword() { return Read<DWORD>(); }
    short Short() { return Read<short>(); }
    BYTE Byte() { return Read<BYTE>(); }
    // A string, or an ordinal as "#N" (the predefined classes by their names).
    std::wstring StringOrOrdinal() {
        // A first WORD of 0xFFFF means an ordinal follows in the next WORD. Otherwise the WORDs up
        // to a terminating zero are the text. A first WORD of 0 therefore yields an empty string,
        // as for a dialog with no menu or class.
        const WORD first = Word();
        if (first == 0xFFFF) {
            const WORD ordinal = Word();
            switch (ordinal) {
            case 0x80:
                return L"BUTTON";
            case 0x82:
                return L"STATIC";
            case 0x83:
                return L"LISTBOX";
            default:
                return L"#" + std::to_wstring(ordinal);
            }
        }
        std::wstring text;
        for (WORD ch = first; ch != 0; ch = Word())
            text += static_cast<wchar_t>(ch);
        return text;
    }
    void AlignToDword() {
        // Padding is counted from the template start. For example, a read that ends at offset 26
        // is followed by two skipped bytes, reaching 28.
        while ((m_pAt - m_pBase) % 4 != 0)
            ++m_pAt;
    }
    void Skip(std::size_t nBytes) { m_pAt += nBytes; }

private:
    template <typename T> T Read() {
        T value;
        // memcpy reads a value at any byte offset. Strings leave m_pAt at offsets that need not
        // suit the type's alignment.
        memcpy(&value, m_pAt, sizeof value);
        m_pAt += sizeof value;
        return value;
    }
    const BYTE* m_pBase;
    const BYTE* m_pAt;
};

// Class names given as strings keep their template spelling. Upper-casing lets the expectations
// write them like the ordinal names, e.g. SYSTREEVIEW32.
std::wstring Upper(std::wstring text) {
    for (wchar_t& ch : text)
        ch = static_cast<wchar_t>(std::towupper(ch));
    return text;
}

std::wstring Hex(DWORD value) {
    wchar_t text[16];
    // Eight upper-case hex digits, zero-padded: 255 becomes 000000FF.
    swprintf(text, 16, L"%08lX", static_cast<unsigned long>(value));
    return text;
}

// Example: 7, 120, 122, 24 gives "7,120 122x24".
std::wstring Box(short x, short y, short cx, short cy) {
    return std::to_wstring(x) + L"," + std::to_wstring(y) + L" " + std::to_wstring(cx) + L"x" +
           std::to_wstring(cy);
}

// One line for the dialog, then one per control, in template order.
WLines DescribeDialog(HMODULE hModule, int id) {
    // Only the Russian-language copy is looked up. A missing one becomes a single explanatory
    // line, so the test's comparison fails with a readable message instead of reading a template.
    HRSRC hInfo = FindResourceExW(hModule, RT_DIALOG, MAKEINTRESOURCEW(id),
                                  MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT));
    if (!hInfo)
        return {L"no Russian dialog " + std::to_wstring(id)};
    CTemplateReader in(static_cast<const BYTE*>(LockResource(LoadResource(hModule, hInfo))));
    WLines lines;
    const WORD version = in.Word(), signature = in.Word();
    // Version 1 with signature 0xFFFF marks the extended layout this reader follows; any other
    // header stops here with one line.
    if (version != 1 || signature != 0xFFFF)
        return {L"not an extended template"};
    in.Dword(); // help id
    const DWORD exStyle = in.Dword(), style = in.Dword();
    const WORD nControls = in.Word();
    const short x = in.Short(), y = in.Short(), cx = in.Short(), cy = in.Short();
    const std::wstring menu = in.StringOrOrdinal(), windowClass = in.StringOrOrdinal();
    const std::wstring caption = in.StringOrOrdinal();
    // These font fields follow the caption because every expected dialog style carries DS_SETFONT.
    const WORD points = in.Word(), weight = in.Word();
    const BYTE italic = in.Byte(), charset = in.Byte();
    const std::wstring face = in.StringOrOrdinal();
    lines.push_back(L"dialog " + Hex(style) + L" ex " + Hex(exStyle) + L" " + Box(x, y, cx, cy) +
                    L" menu '" + menu + L"' class '" + windowClass + L"' '" + caption + L"' font " +
                    std::to_wstring(points) + L" '" + face + L"' " + std::to_wstring(weight) +
                    L" italic " + std::to_wstring(italic) + L" charset " +
                    std::to_wstring(charset));
    for (WORD i = 0; i < nControls; ++i) {
        // Each item template starts on a DWORD boundary, counted from the template start.
        in.AlignToDword();
        in.Dword(); // help id
        const DWORD itemExStyle = in.Dword(), itemStyle = in.Dword();
        const short ix = in.Short(), iy = in.Short(), icx = in.Short(), icy = in.Short();
        // The id is read as a DWORD. The cast to int prints an id of 0xFFFFFFFF as -1, which
        // matches ControlLine(-1, ...).
        const DWORD itemId = in.Dword();
        const std::wstring itemClass = Upper(in.StringOrOrdinal());
        const std::wstring text = in.StringOrOrdinal();
        // The leading WORD is the byte count of the creation data that follows; a count of 0 skips
        // nothing.
        in.Skip(in.Word()); // creation data
        lines.push_back(std::to_wstring(static_cast<int>(itemId)) + L" " + itemClass + L" '" +
                        text + L"' " + Hex(itemStyle) + L" ex " + Hex(itemExStyle) + L" " +
                        Box(ix, iy, icx, icy));
    }
    return lines;
}

std::wstring DialogLine(DWORD style, const wchar_t* box, const wchar_t* caption,
                        const wchar_t* font) {
    // Expected dialogs have no extended style, menu or class, so only style, box, caption and font
    // vary between cases.
    return L"dialog " + Hex(style) + L" ex 00000000 " + box + L" menu '' class '' '" + caption +
           L"' font " + font;
}
std::wstring ControlLine(int id, const wchar_t* cls, const wchar_t* text, DWORD style,
                         const wchar_t* box) {
    // WS_CHILD and WS_VISIBLE are on every expected control, so the cases list only the bits that
    // set controls apart; the extended style is always zero.
    return std::to_wstring(id) + L" " + cls + L" '" + text + L"' " +
           Hex(style | WS_CHILD | WS_VISIBLE) + L" ex 00000000 " + box;
}

TEST(DialogResourceTest, TemplatesOfTheBuiltDll) {
    CComponentDll dll;
    ASSERT_TRUE(dll.IsLoaded());
    // Styles shared by all three dialogs; 201 and 203 add DS_FIXEDSYS and 202 does not.
    const DWORD kShellDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP, kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;
    const DWORD kLabel = SS_LEFT | WS_GROUP;
    const wchar_t kShellFont[] = L"8 'MS Shell Dlg' 400 italic 0 charset 1";
    struct Case {
        int id;
        WLines lines;
    };
    const Case cases[] = {
        {201,
         {DialogLine(kShellDialog | DS_FIXEDSYS, L"0,0 192x151", L"Dialog", kShellFont),
          ControlLine(IDOK, L"BUTTON", L"Выбрать кнопку джойстика", kDefault, L"7,120 122x24"),
          ControlLine(IDCANCEL, L"BUTTON", L"Отмена", kPush, L"134,120 50x24"),
          ControlLine(201, L"LISTBOX", L"",
                      LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL |
                          WS_TABSTOP,
                      L"7,17 177x96"),
          ControlLine(202, L"STATIC", L"Static", kLabel, L"7,7 177x8")}},
        {202,
         {DialogLine(kShellDialog, L"0,0 158x62", L"Выбор кнопки джойстика",
                     L"10 'Microsoft Sans Serif' 400 italic 0 charset 204"),
          ControlLine(IDCANCEL, L"BUTTON", L"Отмена", kPush, L"54,41 50x14"),
          ControlLine(-1, L"STATIC", L"Нажмите кнопку джойстика для асоциации ее с действием",
                      kLabel, L"7,7 144x28")}},
        {203,
         {DialogLine(kShellDialog | DS_FIXEDSYS, L"0,0 287x230", L"Настройка джойстика",
                     kShellFont),
          ControlLine(IDOK, L"BUTTON", L"OK", kDefault, L"230,183 50x14"),
          ControlLine(IDCANCEL, L"BUTTON", L"Cancel", kPush, L"230,201 50x14"),
          // No TVS_NOSCROLL: a large site's items must be reachable.
          ControlLine(203, L"SYSTREEVIEW32", L"",
                      TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
                          WS_BORDER | WS_TABSTOP,
                      L"7,7 215x216"),
          ControlLine(204, L"BUTTON", L"Добавить", kPush, L"230,30 50x14"),
          ControlLine(205, L"BUTTON", L"Удалить", kPush, L"230,54 50x14"),
          ControlLine(206, L"BUTTON", L"Изменить", kPush, L"230,78 50x14")}},
    };
    // Whole vectors are compared, so a changed, missing or extra control shows as a difference in
    // that dialog's list.
    for (const Case& c : cases)
        EXPECT_EQ(DescribeDialog(dll.Handle(), c.id), c.lines) << "dialog " << c.id;
}

TEST(DialogResourceTest, StringsOfTheBuiltDll) {
    CComponentDll dll;
    ASSERT_TRUE(dll.IsLoaded());
    // All six ids fall into string-table block 101 / 16 + 1 = 7. The check after the loop requires
    // that block in Russian.
    const std::pair<UINT, const wchar_t*> cases[] = {
        {101, L"Камеры"},
        {102, L"Сценарии"},
        {103, L"Настройка вызова сценария"},
        {104, L"Настройки переключения камер"},
        {105, L"Пресеты камеры"},
        {106, L"Настройка вызова пресетов"},
    };
    for (const auto& [id, text] : cases) {
        const wchar_t* pText = nullptr;
        // With a buffer size of 0, LoadStringW stores a read-only pointer to the string inside the
        // resource and returns its length. That text is not null-terminated, so the length bounds
        // the copy.
        const int nLength = LoadStringW(dll.Handle(), id, reinterpret_cast<LPWSTR>(&pText), 0);
        // A missing string gives a null pointer or a length of 0; both become an empty string and
        // a readable failure.
        EXPECT_EQ(std::wstring(pText ? pText : L"", nLength > 0 ? nLength : 0), text)
            << "string " << id;
    }
    // Strings 96-111 form one block of the table: it is the Russian one.
    EXPECT_NE(FindResourceExW(dll.Handle(), RT_STRING, MAKEINTRESOURCEW(101 / 16 + 1),
                              MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT)),
              nullptr);
}

} // namespace
