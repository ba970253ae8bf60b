// joyhost.exe as an integrator runs it: the component registered, the host started as a
// process with its input, output and error piped, the stand-in joystick in the host's
// process replaying a script, and a loopback camera. Checks the printed event lines (UTF-8,
// timed), the requests, and the exit codes and messages of the failures a user meets.

#include "ComponentDll.h"

#include "camera/tests/CameraFixture.h"
#include "component/tests/SiteDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <thread>

namespace {

// The child's exit code and everything it wrote to standard output and standard error.
struct JoyhostRun {
    DWORD dwExitCode = 0;
    std::string strOut;
    std::string strErr;
};

// Reads a pipe to its end on a thread of its own, so that the child never blocks on a full
// pipe while the test waits for something else.
class CPipeReader {
public:
    // Member order matters: m_strText is declared before m_thread, so the string exists before the
    // reading thread starts appending to it.
    explicit CPipeReader(HANDLE hRead)
        : m_thread([this, hRead] {
              char buffer[4096];
              DWORD dwRead = 0;
              // Reading stops when ReadFile fails or returns no bytes, which happens once every
              // write end of the pipe is closed.
              while (ReadFile(hRead, buffer, sizeof buffer, &dwRead, nullptr) && dwRead > 0)
                  m_strText.append(buffer, dwRead);
              CloseHandle(hRead);
          }) {}
    // Must be called before destruction, since destroying a joinable std::thread terminates the
    // process; the text is complete only after the join.
    std::string Finish() {
        m_thread.join();
        return m_strText;
    }

private:
    std::string m_strText;
    std::thread m_thread;
};

// Both ends are created inheritable, then the end the test keeps loses the flag: the write end
// when the child reads, the read end otherwise. Were the child to inherit the test's end too, the
// pipe would never report its end.
void InheritablePipe(HANDLE& hRead, HANDLE& hWrite, bool bChildReads) {
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    CreatePipe(&hRead, &hWrite, &sa, 0);
    SetHandleInformation(bChildReads ? hWrite : hRead, HANDLE_FLAG_INHERIT, 0);
}

// Runs joyhost with the arguments; its input ends once bInputEnds() says so (checked every
// 50 ms, for at most 20 s).
template <class Predicate>
JoyhostRun RunJoyhost(const std::wstring& strArguments, Predicate bInputEnds) {
    HANDLE hInRead, hInWrite, hOutRead, hOutWrite, hErrRead, hErrWrite;
    // The child's standard input, output and error, in that order.
    InheritablePipe(hInRead, hInWrite, true);
    InheritablePipe(hOutRead, hOutWrite, false);
    InheritablePipe(hErrRead, hErrWrite, false);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = hInRead;
    si.hStdOutput = hOutWrite;
    si.hStdError = hErrWrite;
    std::wstring strCommand = L"\"" + TestProgramFolder() + L"joyhost.exe\" " + strArguments;
    PROCESS_INFORMATION pi = {};
    JoyhostRun run;
    // Handle inheritance is on so that the child receives the three pipe ends set in si.
    const BOOL bStarted = CreateProcessW(nullptr, strCommand.data(), nullptr, nullptr, TRUE, 0,
                                         nullptr, nullptr, &si, &pi);
    // The test's copies of the child's ends are closed at once, so the readers see end of file
    // when the child exits and the child sees end of input when hInWrite closes.
    CloseHandle(hInRead);
    CloseHandle(hOutWrite);
    CloseHandle(hErrWrite);
    CPipeReader out(hOutRead), err(hErrRead);
    if (bStarted) {
        // Up to 400 checks of 50 ms, about 20 s, stopping early when the predicate holds or the
        // child has already exited.
        for (int i = 0; i < 400 && !bInputEnds(); ++i)
            if (WaitForSingleObject(pi.hProcess, 50) == WAIT_OBJECT_0)
                break;
    }
    // Closing the only write end of standard input ends the child's input.
    CloseHandle(hInWrite);
    if (bStarted) {
        // A child still running after 15 s is killed with exit code 99, and 98 marks a child that
        // never started, both apart from the codes the tests expect (0, 2, 4, 5).
        if (WaitForSingleObject(pi.hProcess, 15000) != WAIT_OBJECT_0)
            TerminateProcess(pi.hProcess, 99);
        GetExitCodeProcess(pi.hProcess, &run.dwExitCode);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    } else {
        run.dwExitCode = 98;
    }
    // Collected only after the child is gone, when both pipes have reached their end.
    run.strOut = out.Finish();
    run.strErr = err.Finish();
    return run;
}

// The input ends at once, for runs that need no joystick session.
JoyhostRun RunJoyhost(const std::wstring& strArguments) {
    return RunJoyhost(strArguments, [] { return true; });
}

// The process id in the name keeps test processes running side by side from sharing files.
std::wstring TempPath(const wchar_t* pszName) {
    wchar_t szFolder[MAX_PATH];
    GetTempPathW(MAX_PATH, szFolder);
    return std::wstring(szFolder) + L"joyhost_test_" + std::to_wstring(GetCurrentProcessId()) +
           L"_" + pszName;
}

void WriteBytes(const std::wstring& strPath, const std::string& bytes) {
    // Binary and truncating, so the bytes land exactly as given, byte-order mark included.
    std::ofstream(strPath.c_str(), std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const std::wstring& strPath) {
    std::ifstream in(strPath.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The document as UTF-16 LE with a byte-order mark.
std::string Utf16File(const std::string& strUtf8) {
    // Two passes: the first returns the UTF-16 length, the second converts; wchar_t is two bytes
    // on Windows, so copying its storage after the FF FE mark gives UTF-16 LE.
    const int n = MultiByteToWideChar(CP_UTF8, 0, strUtf8.data(), static_cast<int>(strUtf8.size()),
                                      nullptr, 0);
    std::wstring ws(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, strUtf8.data(), static_cast<int>(strUtf8.size()), ws.data(), n);
    return std::string("\xFF\xFE") +
           std::string(reinterpret_cast<const char*>(ws.data()), ws.size() * sizeof(wchar_t));
}

// Event lines without their time, after checking that each has one.
std::vector<std::string> EventLines(const std::string& strOut) {
    std::vector<std::string> lines;
    // A line counts as timed only with HH:MM:SS.mmm and one space before its text; the capture is
    // that text.
    const std::regex timed(R"(^\d\d:\d\d:\d\d\.\d\d\d (.*)$)");
    size_t nStart = 0;
    while (nStart < strOut.size()) {
        const size_t nEnd = strOut.find('\n', nStart);
        const std::string strLine = strOut.substr(nStart, nEnd - nStart);
        std::smatch match;
        // A line without the time stays in the result with an "untimed: " prefix, so a comparison
        // fails and shows it.
        lines.push_back(std::regex_match(strLine, match, timed) ? match[1].str()
                                                                : "untimed: " + strLine);
        // When no newline remains this was the last line; a trailing newline adds no empty line.
        nStart = nEnd == std::string::npos ? strOut.size() : nEnd + 1;
    }
    return lines;
}

class JoyhostTest : public testing::Test {
protected:
    // Runs once for the whole suite, before any test starts joyhost.
    static void SetUpTestSuite() {
        CComponentDll dll;
        ASSERT_TRUE(dll.IsLoaded());
        ASSERT_EQ(S_OK, dll.RegisterServer()) << "joyhost finds the component by its ProgID";
    }
    void SetUp() override {
        site.strRecButton = "0";
        // Both cameras point at the same loopback test server, so every request from either camera
        // is seen by camera.
        site.cameras = {{11, "AXIS", camera.Address(), "2", {}},
                        {12, "PANASONIC", camera.Address(), "3", {}}};
        site.scripts = {{7, "Тревога: ворота", "4"}};
    }
    void TearDown() override {
        // Files a test did not create simply fail to delete.
        for (const wchar_t* pszName : {L"site.xml", L"session", L"joystick.log"})
            DeleteFileW(TempPath(pszName).c_str());
    }

    CameraTestServer camera{PickFreeLoopbackAddress()};
    SiteDocument site;
};

TEST_F(JoyhostTest, RunPrintsEveryEventAsATimedUtf8LineAndEndsWithItsInput) {
    const std::wstring strParams = TempPath(L"site.xml");
    const std::wstring strScript = TempPath(L"session");
    const std::wstring strLog = TempPath(L"joystick.log");
    // The parameter document is written as UTF-16 with a byte-order mark here and as UTF-8 in the
    // next test, so both encodings are read.
    WriteBytes(strParams, Utf16File(site.Xml()));
    WriteBytes(strScript, "+0.2 press 3\n+0.3 release 3\n+0.3 press 4\n+0.3 release 4\n"
                          "+0.3 press 0\n+0.3 release 0\n+0.3 axes 100 0 0\n");
    // joyhost inherits these variables when it starts.
    SetEnvironmentVariableW(L"RZ_FAKE_JOYSTICK_SCRIPT", strScript.c_str());
    SetEnvironmentVariableW(L"RZ_FAKE_JOYSTICK_LOG", strLog.c_str());
    const JoyhostRun run = RunJoyhost(L"run \"" + strParams + L"\"", [&] {
        // Input stays open until the joystick log has at least seven lines, as many as the script
        // has steps, and the camera has received a request.
        const std::string strSteps = ReadBytes(strLog);
        return std::count(strSteps.begin(), strSteps.end(), '\n') >= 7 &&
               camera.WaitForRequests(1, std::chrono::milliseconds(0));
    });
    // Cleared so that later runs start joyhost without the script.
    SetEnvironmentVariableW(L"RZ_FAKE_JOYSTICK_SCRIPT", nullptr);
    SetEnvironmentVariableW(L"RZ_FAKE_JOYSTICK_LOG", nullptr);

    EXPECT_EQ(run.dwExitCode, 0u) << run.strErr;
    EXPECT_EQ(EventLines(run.strOut),
              (std::vector<std::string>{"OnJoystickInit(iCamID=11)", "OnCameraChange(iCamID=12)",
                                        "OnScript(ulScriptID=7, wcsScriptName=\"Тревога: ворота\")",
                                        "OnRec(iCamID=12)"}));
    // Exactly one request arrived, and it is this pan command.
    EXPECT_EQ(PathsFrom(camera, 0),
              std::vector<std::string>{"/nphControlCamera?Direction=PanRight"});
}

// A camera whose password is wrong: the timeline says why it does not move, once, with the
// hint; --quiet leaves the line out.
TEST_F(JoyhostTest, RunShowsWhyACameraDoesNotMoveUnlessQuiet) {
    // The server accepts only Digest and a password other than the site's, so every request is
    // refused.
    camera.SetAuth({CameraAuthMode::DigestOnly, "admin", "other"});
    const std::wstring strParams = TempPath(L"site.xml");
    const std::wstring strScript = TempPath(L"session");
    WriteBytes(strParams, site.Xml());
    WriteBytes(strScript, "+0.2 axes 100 0 0\n");
    SetEnvironmentVariableW(L"RZ_FAKE_JOYSTICK_SCRIPT", strScript.c_str());
    const std::string strDiagnostic =
        "diagnostic: camera 11 (" + camera.Address() +
        ") /axis-cgi/com/ptz.cgi?continuouspantiltmove=100,0: HTTP 401, the Digest answer was "
        "refused; check login and password";
    // The server persists across both runs, so the count of ended connections accumulates: 2 after
    // the first run, 4 after the second.
    std::size_t nConnections = 0;
    for (bool bQuiet : {false, true}) {
        SCOPED_TRACE(bQuiet ? "quiet" : "not quiet");
        nConnections += 2; // Basic, refused; Digest, refused
        const JoyhostRun run =
            RunJoyhost((bQuiet ? L"run --quiet \"" : L"run \"") + strParams + L"\"", [&] {
                // Zero timeout: this only polls, and RunJoyhost's own loop does the waiting.
                return camera.WaitForEnded(nConnections, std::chrono::milliseconds(0));
            });
        EXPECT_EQ(run.dwExitCode, 0u) << run.strErr;
        const std::vector<std::string> lines = EventLines(run.strOut);
        // Despite the repeated refusals the line appears once when not quiet, and never with
        // --quiet.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), strDiagnostic), bQuiet ? 0 : 1)
            << run.strOut;
    }
    SetEnvironmentVariableW(L"RZ_FAKE_JOYSTICK_SCRIPT", nullptr);
}

TEST_F(JoyhostTest, FailuresEndWithTheirOwnExitCodeAndAMessage) {
    const std::wstring strParams = TempPath(L"site.xml");
    // A document that is not well-formed XML, so that Init fails.
    WriteBytes(strParams, "<joystick><rec>");
    struct Case {
        std::wstring strArguments;
        DWORD dwExitCode;
        const char* pszMessage;
        std::vector<std::string> out; // untimed lines of standard output
    };
    // Exit code 2 for wrong arguments, 4 for a missing parameter file, 5 for a failed Init; only
    // the non-quiet Init failure also prints a diagnostic on standard output.
    const Case cases[] = {
        {L"run", 2, "usage: joyhost run [--quiet] PARAMS.xml", {}},
        {L"launch x.xml", 2, "usage:", {}},
        {L"run \"" + TempPath(L"missing.xml") + L"\"", 4, "does not exist", {}},
        {L"run \"" + strParams + L"\"",
         5,
         "Init failed; the diagnostic line above says why.",
         {"diagnostic: Init failed: XML not well-formed; check the parameter document"}},
        {L"run --quiet \"" + strParams + L"\"",
         5,
         "Init failed. Usual causes: no game controller",
         {}},
    };
    for (const Case& c : cases) {
        // Input closes at once, since none of these runs needs a joystick session.
        const JoyhostRun run = RunJoyhost(c.strArguments);
        EXPECT_EQ(run.dwExitCode, c.dwExitCode) << c.pszMessage;
        EXPECT_NE(run.strErr.find(c.pszMessage), std::string::npos) << run.strErr;
        EXPECT_EQ(EventLines(run.strOut), c.out);
    }
    // Help goes to standard output and ends with exit code 0.
    const JoyhostRun help = RunJoyhost(L"--help");
    EXPECT_EQ(help.dwExitCode, 0u);
    EXPECT_NE(help.strOut.find("joyhost run [--quiet] PARAMS.xml"), std::string::npos);
    EXPECT_NE(help.strOut.find("Exit codes"), std::string::npos);
}

} // namespace
