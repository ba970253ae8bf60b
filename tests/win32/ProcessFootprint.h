#pragma once
// What the test process holds, measured before and after many cycles of the component: a
// leak of handles, threads or heap shows as growth.

#include <windows.h>

struct Footprint {
    DWORD dwHandles = 0;
    DWORD dwThreads = 0;
    SIZE_T nHeapBytes = 0;
};

Footprint MeasureFootprint();
