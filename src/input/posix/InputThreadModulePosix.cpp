#include "input/InputThreadModule.h"

// A program's own code is never unloaded under its threads.
void HoldModuleForInputThread() {}
void ReleaseModuleForInputThread() {}
