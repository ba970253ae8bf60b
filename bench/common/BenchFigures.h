#pragma once
// What every benchmark program shares: percentiles of a set of samples, and the one-line
// form of a figure that scripts/bench gathers into its table.

#include <vector>

struct Percentiles {
    double median, p99;
};

// samples must not be empty.
Percentiles Summarise(std::vector<double> samples);

// Prints "figure<TAB>name<TAB>value<TAB>baseline<TAB>ratio<TAB>goal" (value and baseline in
// unit, ratio = value / baseline). scripts/bench picks these lines out of each program's
// output; the rest of the output is for a reader.
void PrintFigure(const char* pszName, double value, double baseline, const char* pszUnit,
                 const char* pszGoal);
