#pragma once

// Loudness compensation, in dB, that follows the amplifier-capture position (the "Gain" knob, 1..9)
// for the amplifier captures and for each cabinet, taken from measured curves.
// Cabinet index k: 0 no cabinet, 1..3 the built-in cabinets, 4 the user's impulse response.

// Table lookups over x in 1..9: 65 points (x = 1 + j / 8) and 11 points (x = 1 + 0.8 j).
float interpolateFine (const float table[65], float x);
float interpolateCoarse (const float table[11], float x);

// The "Gain" position x limited to 1..9; below 1, or not a number, gives 1.
float limitGainPosition (float x);

float getAmpLevelCompensation (bool bank, float x);
// The amp compensation the chain applies, dB: the curve of the bank, a bank offset (-2 dB for bank 1,
// +2 dB for bank 0) and a fixed trim.
float getAmpCompensationDb (bool bank, float x);
float getCabinetLevelCompensation (int k, bool bank, float x, bool ampBypassed);

// Headroom added to the "output" knob, dB.
inline constexpr float outputHeadroomDb = 3.47f;

// Constant cabinet trims, dB, by bank and cabinet index (made linear in preparation).
extern const float cabinetLevelTrimDb[2][4];
