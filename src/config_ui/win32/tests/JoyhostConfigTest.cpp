// "joyhost config PARAMS.xml" as an integrator runs it: the component registered in the
// test prefix, joyhost as a process of its own with the stand-in joystick, its dialog driven
// from this process. The file is replaced only when the document changed, in the encoding
// and with the attributes it had, and never left half-written.

#include "ComponentDll.h"
#include "DialogDriver.h"
#include "component/tests/SiteDocument.h"
#include "params/TextUtf.h"
#include "params/XmlDocument.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Binary mode keeps newline translation from altering the bytes; a missing file reads as an empty
// string.
std::string ReadBytes(const std::wstring& strPath) {
    std::ifstream in(strPath.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The forms a parameter file comes in: its byte-order mark and the encoding after it.
struct FileForm {
    const char* name;
    const char* mark;
    bool utf16;
    bool bigEndian;
};
// One form without a mark and three with one. The UTF-16 forms are converted with Utf8ToUtf16 and
// written unit by unit.
const FileForm kForms[] = {{"UTF-8", "", false, false},
                           {"UTF-8 with mark", "\xEF\xBB\xBF", false, false},
                           {"UTF-16 LE", "\xFF\xFE", true, false},
                           {"UTF-16 BE", "\xFE\xFF", true, true}};

// UTF-8 text follows the mark unchanged. UTF-16 text takes two bytes per code unit, high byte
// first for big-endian: the unit 0x0416 becomes 04 16 in BE and 16 04 in LE.
std::string Encode(const FileForm& form, const std::string& utf8) {
    std::string bytes = form.mark;
    if (!form.utf16)
        return bytes + utf8;
    for (char16_t ch : Utf8ToUtf16(utf8)) {
        const char lo = static_cast<char>(ch & 0xFF), hi = static_cast<char>(ch >> 8);
        bytes += form.bigEndian ? hi : lo;
        bytes += form.bigEndian ? lo : hi;
    }
    return bytes;
}

// The text of bytes written in the form; "(not in this form)" when the mark differs.
std::string Decode(const FileForm& form, const std::string& bytes) {
    const std::string mark = form.mark;
    // The plain UTF-8 form's empty mark matches any bytes. A file starting with the UTF-16 LE mark
    // is therefore rejected explicitly, so a file saved as UTF-16 cannot pass as plain UTF-8.
    if (bytes.compare(0, mark.size(), mark) != 0 ||
        (!form.utf16 && bytes.compare(0, 2, "\xFF\xFE") == 0))
        return "(not in this form)";
    if (!form.utf16)
        return bytes.substr(mark.size());
    std::u16string text;
    // The bound i + 1 < size stops before an odd trailing byte, which is dropped.
    for (std::size_t i = mark.size(); i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<char16_t>(form.bigEndian ? first << 8 | second : second << 8 | first);
    }
    return Utf16ToUtf8(text);
}

// Selects the recording (the root's first child) and deletes its binding. These messages
// carry no pointers, so they work across processes.
void UnbindRecording(HWND dialog, HWND tree) {
    auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    auto rec = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
    SelectTreeItem(tree, rec);
    // Sent rather than posted: SendMessageW returns only after the dialog has handled the Delete,
    // so the OK click posted afterwards cannot overtake it.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(205, BN_CLICKED), 0); // Delete
}

// strErr holds everything the process wrote to stdout and stderr. strDriveError collects this
// side's failures and stays empty when driving went as planned.
struct ConfigRun {
    // 99 remains as the exit code when the process never started, so a run that failed to start
    // never passes the exit code checks.
    DWORD dwExitCode = 99;
    std::string strErr;
    std::string strDriveError;
};

class JoyhostConfigTest : public testing::Test {
protected:
    // Runs once before the first test of the suite, not before each run.
    static void SetUpTestSuite() {
        CComponentDll dll;
        ASSERT_TRUE(dll.IsLoaded());
        ASSERT_EQ(S_OK, dll.RegisterServer()) << "joyhost finds the component by its ProgID";
    }
    void SetUp() override {
        wchar_t szTemp[MAX_PATH];
        GetTempPathW(MAX_PATH, szTemp);
        // The process id in the folder name keeps concurrently running test processes apart.
        // CreateDirectoryW failing on an existing folder is ignored.
        m_strFolder =
            std::wstring(szTemp) + L"joyhost_config_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(m_strFolder.c_str(), nullptr);
        m_strParams = m_strFolder + L"\\site.xml";
        // Recording button 0 and the camera's button 2 are what the save test later expects
        // emptied and kept, respectively.
        site.strRecButton = "0";
        site.cameras = {{11, "AXIS", "127.0.0.1", "2", {}}};
        site.scripts = {{7, "Тревога", "4"}};
    }
    void TearDown() override {
        for (const std::wstring& name : FolderContents()) {
            const std::wstring strPath = m_strFolder + L"\\" + name;
            // Attributes are reset first because DeleteFileW refuses a read-only file, which the
            // read-only test leaves behind.
            SetFileAttributesW(strPath.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(strPath.c_str());
        }
        RemoveDirectoryW(m_strFolder.c_str());
    }

    std::vector<std::wstring> FolderContents() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        // Every name except . and .. is listed. The tests compare the list with {site.xml} to show
        // that no temporary or stderr file was left behind.
        HANDLE hFind = FindFirstFileW((m_strFolder + L"\\*").c_str(), &found);
        if (hFind == INVALID_HANDLE_VALUE)
            return names;
        do {
            std::wstring name = found.cFileName;
            if (name != L"." && name != L"..")
                names.push_back(name);
        } while (FindNextFileW(hFind, &found));
        FindClose(hFind);
        return names;
    }

    // Runs joyhost config on the parameter file; drive acts on its dialog.
    ConfigRun RunConfig(const std::function<void(HWND dialog, HWND tree)>& drive) {
        ConfigRun run;
        const std::wstring strErrFile = m_strFolder + L"\\stderr.txt";
        // bInheritHandle TRUE, together with CreateProcessW's bInheritHandles TRUE, hands the file
        // to the child as both stdout and stderr.
        SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
        HANDLE hErr = CreateFileW(strErrFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa,
                                  CREATE_ALWAYS, 0, nullptr);
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdError = hErr;
        si.hStdOutput = hErr;
        std::wstring strCommand =
            L"\"" + TestProgramFolder() + L"joyhost.exe\" config \"" + m_strParams + L"\"";
        PROCESS_INFORMATION pi = {};
        // CreateProcessW may write into the command line, so it gets the string's own writable
        // buffer.
        BOOL bStarted = CreateProcessW(nullptr, strCommand.data(), nullptr, nullptr, TRUE, 0,
                                       nullptr, nullptr, &si, &pi);
        // The child holds its own inherited handle, so closing this one does not end its output;
        // the file is complete once the process has ended.
        CloseHandle(hErr);
        if (!bStarted) {
            run.strDriveError = "joyhost did not start";
            return run;
        }
        // Waits up to the default 10 s for a visible window with this caption among the child
        // process's top-level windows.
        HWND dialog = WaitForProcessWindow(pi.dwProcessId, L"Настройка джойстика");
        if (dialog)
            drive(dialog, GetDlgItem(dialog, 203));
        else
            run.strDriveError = "no configuration dialog";
        // Allows 15 s for the process to end after driving. A hung process is killed with exit
        // code 99, so the test fails instead of blocking.
        if (WaitForSingleObject(pi.hProcess, 15000) != WAIT_OBJECT_0) {
            run.strDriveError += " joyhost did not end";
            TerminateProcess(pi.hProcess, 99);
        }
        GetExitCodeProcess(pi.hProcess, &run.dwExitCode);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        // Read after the process ended and deleted before returning, so FolderContents later sees
        // only the parameter file.
        run.strErr = ReadBytes(strErrFile);
        DeleteFileW(strErrFile.c_str());
        return run;
    }

    std::wstring m_strFolder;
    std::wstring m_strParams;
    SiteDocument site;
};

TEST_F(JoyhostConfigTest, CancelLeavesTheFileUntouched) {
    const std::u16string utf16 = Utf8ToUtf16(site.Xml());
    // UTF-16 LE with its mark, built from the in-memory char16_t units, which are little-endian on
    // this platform.
    const std::string bytes =
        "\xFF\xFE" + std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
    std::ofstream(m_strParams.c_str(), std::ios::binary) << bytes;
    ConfigRun run = RunConfig([](HWND dialog, HWND) { Click(dialog, IDCANCEL); });
    EXPECT_EQ(run.strDriveError, "");
    EXPECT_EQ(run.dwExitCode, 0u) << run.strErr;
    // Exit 0, "nothing changed" on stderr, identical bytes and a one-file folder together show
    // that nothing was written, not even a temporary.
    EXPECT_NE(run.strErr.find("nothing changed"), std::string::npos) << run.strErr;
    EXPECT_EQ(ReadBytes(m_strParams), bytes);
    EXPECT_EQ(FolderContents(), std::vector<std::wstring>{L"site.xml"});
}

TEST_F(JoyhostConfigTest, OkWithoutAnEditLeavesTheFileUntouched) {
    // Indented, single quotes, a comment: a layout no serialisation reproduces.
    const std::string bytes =
        "<?xml version='1.0' encoding='UTF-8'?>\r\n<!-- site -->\r\n" + site.Xml();
    std::ofstream(m_strParams.c_str(), std::ios::binary) << bytes;
    ConfigRun run = RunConfig([](HWND dialog, HWND) { Click(dialog, IDOK); });
    EXPECT_EQ(run.strDriveError, "");
    // No serialisation reproduces this layout, so identical bytes after OK show the file was not
    // rewritten at all.
    EXPECT_EQ(run.dwExitCode, 0u) << run.strErr;
    EXPECT_NE(run.strErr.find("nothing changed"), std::string::npos) << run.strErr;
    EXPECT_EQ(ReadBytes(m_strParams), bytes);
    EXPECT_EQ(FolderContents(), std::vector<std::wstring>{L"site.xml"});
}

TEST_F(JoyhostConfigTest, OkReplacesTheFileInItsEncodingWithItsAttributes) {
    for (const FileForm& form : kForms) {
        SCOPED_TRACE(form.name);
        // The previous round left the file hidden; its attributes are cleared before it is
        // rewritten in the next form.
        SetFileAttributesW(m_strParams.c_str(), FILE_ATTRIBUTE_NORMAL);
        std::ofstream(m_strParams.c_str(), std::ios::binary | std::ios::trunc)
            << Encode(form, site.Xml());
        // The exact comparison after the run checks that the replacement kept both HIDDEN and
        // ARCHIVE.
        const DWORD dwAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
        SetFileAttributesW(m_strParams.c_str(), dwAttributes);
        ConfigRun run = RunConfig([](HWND dialog, HWND tree) {
            UnbindRecording(dialog, tree);
            Click(dialog, IDOK);
        });
        EXPECT_EQ(run.strDriveError, "");
        EXPECT_EQ(run.dwExitCode, 0u) << run.strErr;
        EXPECT_NE(run.strErr.find("saved"), std::string::npos) << run.strErr;
        EXPECT_EQ(GetFileAttributesW(m_strParams.c_str()), dwAttributes);
        CXmlDocument saved;
        // Decode checks the mark first, so a file saved in another form fails to load here rather
        // than being compared as text.
        ASSERT_NO_THROW(saved.LoadUtf8(Decode(form, ReadBytes(m_strParams))));
        // The recording's binding is emptied by the Delete, while the camera's button and the
        // script's name must come through the round trip unchanged.
        EXPECT_EQ(saved.SelectSingleNode("//rec/jbutton_number").Text(), "");
        EXPECT_EQ(saved.SelectSingleNode("//camera/jbutton_number").Text(), "2");
        EXPECT_EQ(saved.SelectSingleNode("//script/script_name").Text(), "Тревога");
        EXPECT_EQ(FolderContents(), std::vector<std::wstring>{L"site.xml"}) << "no temporary left";
    }
}

TEST_F(JoyhostConfigTest, AFileThatCannotBeReplacedIsReportedAndLeftAsItWas) {
    const std::string bytes = site.Xml();
    std::ofstream(m_strParams.c_str(), std::ios::binary) << bytes;
    // Read-only makes replacement fail. The expected exit code is 4, and the bytes and folder
    // listing must be as before.
    SetFileAttributesW(m_strParams.c_str(), FILE_ATTRIBUTE_READONLY);
    ConfigRun run = RunConfig([](HWND dialog, HWND tree) {
        UnbindRecording(dialog, tree);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(run.strDriveError, "");
    EXPECT_EQ(run.dwExitCode, 4u) << run.strErr;
    EXPECT_NE(run.strErr.find("cannot replace the parameter file"), std::string::npos)
        << run.strErr;
    EXPECT_EQ(ReadBytes(m_strParams), bytes);
    EXPECT_EQ(FolderContents(), std::vector<std::wstring>{L"site.xml"}) << "no temporary left";
}

} // namespace
