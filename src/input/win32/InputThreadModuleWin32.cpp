#include "input/InputThreadModule.h"

#include "com/ModuleLock.h"

// The lock DllCanUnloadNow answers from: held while the thread may still run the DLL's code.
void HoldModuleForInputThread() {
    ThisModuleLock().Lock();
}

void ReleaseModuleForInputThread() {
    ThisModuleLock().Unlock();
}
