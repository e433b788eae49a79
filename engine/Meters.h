#pragma once

// Meter arithmetic: the input meters show a ballistic level (instant rise, 40 dB per second fall)
// on a two-segment scale, the output meters the chunk's peak on a 36 dB scale, smoothed per chunk.

// Largest |sample| of n samples, limited to 0..1; 0 for none.
float peakLevel (const float* samples, int n);
float meterBallistics (float previousDb, float level, float blockSeconds);
float inputMeterPosition (float db);
float outputMeterPosition (float level);
float smoothMeter (float current, float target);
