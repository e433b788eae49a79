#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace bench
{
// One second of a plucked-string-like tone (decaying partials, a new note every 250 ms), so that
// level-dependent work (period trackers, onset detectors, saturators) does its usual share.
inline std::vector<float> makeGuitarLikeSignal (double rate)
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double noteHz[]{110.0, 146.83, 196.0, 246.94};
    const int length = (int)rate;
    const int noteLength = length / 4;
    std::vector<float> signal ((size_t)length);
    for (int n = 0; n < length; ++n)
    {
        const double f = noteHz[n / noteLength];
        const double t = (n % noteLength) / rate;
        double value = 0.0;
        for (int k = 1; k <= 6; ++k)
            value += std::sin (2.0 * pi * k * f * t) / k * std::exp (-t * 3.0 * k);
        signal[(size_t)n] = (float)(0.4 * value);
    }
    return signal;
}

// Real-time factor: seconds of audio processed per second of processing time.
inline void setRealTimeFactor (benchmark::State& state, int samplesPerIteration, double rate)
{
    state.counters["realTimeFactor"] = benchmark::Counter (
        (double)state.iterations() * samplesPerIteration / rate, benchmark::Counter::kIsRate);
}
} // namespace bench
