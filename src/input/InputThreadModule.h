#pragma once
// The input thread runs code of the module it is linked into, which must stay loaded until
// the thread has ended. On Windows that module is the DLL, and a host may ask to unload it
// as soon as its last object is gone: possibly before an input thread that frees the device
// on its own (the last reference given back from inside an event) has ended.

// Before the thread is started: the module stays loaded.
void HoldModuleForInputThread();
// The thread's last step, or a start that failed.
void ReleaseModuleForInputThread();
