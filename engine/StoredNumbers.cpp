/*
 * Turns a stored property into a finite double or nothing, taking numeric types directly and
 * parsing text with std::from_chars, which ignores the locale.
 */
#include "engine/StoredNumbers.h"

#include <charconv>
#include <cmath>

std::optional<double> readStoredNumber (const juce::var& value)
{
    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
    {
        const auto number = static_cast<double> (value);
        return std::isfinite (number) ? std::optional<double> (number) : std::nullopt;
    }

    if (! value.isString())
        return std::nullopt;

    const auto text = value.toString().toStdString();
    const char* begin = text.data();
    const char* const end = begin + text.size();
    while (begin != end && juce::CharacterFunctions::isWhitespace (*begin))
        ++begin;
    // std::from_chars does not accept a leading plus, so it is skipped here. "+-5" keeps its plus
    // and is therefore refused instead of being read as -5.
    if (begin != end && *begin == '+' && (end - begin < 2 || begin[1] != '-'))
        ++begin;

    double number = 0.0;
    const auto [stop, error] = std::from_chars (begin, end, number);
    if (error != std::errc() || stop == begin || ! std::isfinite (number))
        return std::nullopt;
    return number;
}
