#pragma once

#include <cmath>

// Decibels to a linear gain, recomputed only when the setting changes; -100 dB and below is silence.
struct DecibelGainCache
{
    float lastDb = 0.0f;
    float gain = 1.0f;
    bool valid = false;

    float toGain (float db) noexcept
    {
        // A value that is not a number never counts as a change.
        const bool different = db < lastDb || db > lastDb;
        if (valid && ! different)
            return gain;

        lastDb = db;
        gain = db > -100.0f ? std::pow (10.0f, db * 0.05f) : 0.0f;
        valid = true;
        return gain;
    }
};
