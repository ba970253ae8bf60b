/*
 * Sorts a copy of the samples so that percentiles are picked by index, and prints each figure as
 * one tab-separated line that is flushed at once.
 */
#include "BenchFigures.h"

#include <algorithm>
#include <cstdio>

Percentiles Summarise(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    // With 100 samples, the median is index 50 and the p99 is index 99, the largest.
    return {samples[samples.size() / 2], samples[samples.size() * 99 / 100]};
}

void PrintFigure(const char* pszName, double value, double baseline, const char* pszUnit,
                 const char* pszGoal) {
    std::printf("figure\t%s\t%.1f %s\t%.1f %s\t%.2fx\t%s\n", pszName, value, pszUnit, baseline,
                pszUnit, baseline > 0 ? value / baseline : 0.0, pszGoal);
    std::fflush(stdout);
}
