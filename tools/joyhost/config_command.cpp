#include "config_command.h"

#include "Component.h"
#include "ConsoleLog.h"

int RunConfigCommand(const std::wstring&) {
    PrintError("the config command is not available yet");
    return kExitFailure;
}
