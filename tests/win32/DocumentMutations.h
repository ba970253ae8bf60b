#pragma once
// Hostile parameter documents for the Wine-run mutation test, derived deterministically
// (the same list on every run) from a set of well-formed seeds: byte flips, truncations,
// swapped elements, huge numbers, deep nesting, long texts, non-ASCII and invalid UTF-8,
// and document type declarations.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// count documents (UTF-8 bytes, not always valid), each a seed with one or more mutations.
std::vector<std::string> MutateDocuments(const std::vector<std::string>& seeds, std::size_t count,
                                         std::uint32_t seed);
