#include "com/ModuleLock.h"

CModuleLock& ThisModuleLock() {
    static CModuleLock lock; // zero-initialised: usable before any constructor runs
    return lock;
}
