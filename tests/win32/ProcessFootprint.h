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

// Fails the test when after holds more than before: more than dwHandleSlack handles or
// nHeapSlack heap bytes (caches the runtime may still fill), or any other thread.
void ExpectNoGrowth(const Footprint& before, const Footprint& after, DWORD dwHandleSlack,
                    SIZE_T nHeapSlack);
