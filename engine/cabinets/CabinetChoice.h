#pragma once

#include <juce_core/juce_core.h>

// The cabinet an "irChoice" value names: 1 to 3 the built-in cabinets, 4 the user's file, the
// value rounded to the nearest whole position and limited to 1..4.
inline int cabinetChoiceFor (float irChoice) { return juce::jlimit (1, 4, (int) (irChoice + 0.5f)); }
