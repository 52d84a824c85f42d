#pragma once
// The entries of the shipped hatch sets: one entry per classification code of
// the built-in soil classification, the waste code, and the rock classes of
// the version-200 conversion table (rock, form and metamorphic rock), each
// with a tile pattern of this project's own design.

#include "foundation/Boringhachdata.h"

// The whole set, with Japanese names, or English ones when english is set.
// Codes, symbols, colours and patterns are the same in both.
TBoringHachData MakeDefaultHachSet(bool english);
