#pragma once
// Creating the component the way a customer's host does: by its ProgID, through the COM
// runtime, with nothing registered by joyhost itself.

#include <unknwn.h>
#include <windows.h>

#include <string>

// Creates "RodaradoZovida.Joystick" and returns the interface riid. On failure returns the
// HRESULT and a message for the user in strError (for example: not registered).
HRESULT CreateJoystickComponent(REFIID riid, void** ppv, std::string& strError);

// Exit codes shared by joyhost's commands; --help lists them.
enum JoyhostExit {
    kExitOk = 0,
    kExitFailure = 1,       // anything not listed below
    kExitUsage = 2,         // bad command line
    kExitNotRegistered = 3, // the component is not registered (or cannot be created)
    kExitParamFile = 4,     // the parameter file is missing or unreadable
    kExitInitFailed = 5,    // IJoystick::Init (or IJoystickConfig::Config) failed
};
