#pragma once
// "joyhost run PARAMS.xml": creates the component, connects the event sink, calls Init
// with a hidden window and the file's text, prints every event, and ends on end of input
// or Ctrl+C. Unless bQuiet, the component's diagnostic lines are printed among the events.
// Returns a JoyhostExit code (Component.h).

#include <string>

int RunRunCommand(const std::wstring& strParamsPath, bool bQuiet);
