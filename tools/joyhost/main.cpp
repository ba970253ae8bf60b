// joyhost: the reference host of the RodaradoZovida joystick component. It uses the
// component only through COM, as a customer's host does.

#include "Component.h"
#include "ConsoleLog.h"
#include "config_command.h"
#include "run_command.h"

#include <string>

namespace {

// The exit-code list printed here must stay in step with JoyhostExit in Component.h: each number
// is one of those enum values.
const char kHelp[] =
    "joyhost - reference host of the RodaradoZovida joystick component\n"
    "\n"
    "Usage:\n"
    "  joyhost run [--quiet] PARAMS.xml\n"
    "                             start the joystick with the parameter document and print\n"
    "                             every event of the component, one timed line each\n"
    "                             (HH:MM:SS.mmm), and the component's diagnostic lines\n"
    "                             (\"diagnostic: ...\": why a camera request or Init failed)\n"
    "                             unless --quiet; ends at end of input or on Ctrl+C\n"
    "  joyhost config PARAMS.xml  show the configuration dialog for the document and write\n"
    "                             the edited document back when the dialog ends with OK\n"
    "  joyhost --help             this text\n"
    "\n"
    "The component must be registered (regsvr32 RodaradoZovida.dll) and a game controller\n"
    "attached. PARAMS.xml is UTF-8 (byte-order mark optional) or UTF-16 with a byte-order\n"
    "mark. Event lines go to standard output as UTF-8, messages to standard error.\n"
    "The component appends its diagnostic lines to the file named by RODARADOZOVIDA_LOG;\n"
    "when that is not set, joyhost names a temporary file of its own.\n"
    "\n"
    "Exit codes:\n"
    "  0  ended normally\n"
    "  1  other failure\n"
    "  2  bad command line\n"
    "  3  component not registered or cannot be created\n"
    "  4  parameter file missing or unreadable\n"
    "  5  Init (or Config) failed: no game controller attached, or a document that does\n"
    "     not load\n";

} // namespace

int wmain(int argc, wchar_t** argv) {
    // With no argument the command is empty, and it falls through to the usage message.
    std::wstring strCommand = argc > 1 ? argv[1] : L"";
    // Only argv[1] is checked, so -h and /? act like --help even when more arguments follow.
    if (strCommand == L"--help" || strCommand == L"-h" || strCommand == L"/?") {
        PrintText(kHelp);
        return kExitOk;
    }
    // Argument counts are exact: "joyhost run --quiet a.xml" has argc 4 and runs quietly. Any
    // extra or missing argument ends in the usage message.
    if (argc == 3 && strCommand == L"run")
        return RunRunCommand(argv[2], false);
    if (argc == 4 && strCommand == L"run" && std::wstring(argv[2]) == L"--quiet")
        return RunRunCommand(argv[3], true);
    if (argc == 3 && strCommand == L"config")
        return RunConfigCommand(argv[2]);
    // The usage line goes to standard error with exit code 2, unlike --help, which prints on
    // standard output and exits 0.
    PrintError("usage: joyhost run [--quiet] PARAMS.xml | joyhost config PARAMS.xml | "
               "joyhost --help");
    return kExitUsage;
}
