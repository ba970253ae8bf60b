/*
 * Reports that the test is never under Wine on POSIX systems.
 */
#include "RunningUnderWine.h"

bool RunningUnderWine() {
    return false;
}
