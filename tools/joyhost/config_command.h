#pragma once
// "joyhost config PARAMS.xml": runs the component's configuration dialog on the parameter
// file and writes the edited text back on OK. Returns a JoyhostExit code (Component.h).

#include <string>

int RunConfigCommand(const std::wstring& strParamsPath);
