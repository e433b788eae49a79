#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Reads a number from a stored parameter tree: a numeric property, or a decimal text with optional
// leading blanks and sign (trailing characters are ignored). Texts are parsed here rather than by
// the framework's conversions, which read "nan" and "inf" as numbers and overflow on very long
// exponents. Gives nothing for a missing property, a text that is not a number, or a number that
// is not finite.
std::optional<double> readStoredNumber (const juce::var& value);
