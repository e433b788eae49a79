/*
 * Shifts pitch in the time domain: input goes into a ring buffer per channel, and a read head
 * moves through it at the shift's ratio. That head drifts against the write position, so
 * processFrame crossfades to a second head placed about one signal period away. analysisStep runs
 * once per decimation frames, detects onsets and lets trackPeriod estimate the period that sets
 * the jump, while requestResync asks for a splice timed to an onset. prepare must succeed before
 * frames produce sound, and the frame's order of write, analyse, splice, read and advance must
 * hold.
 */
#include "dsp/pitch/PitchShiftEngine.h"

#include "dsp/primitives/DspMath.h"

#include <algorithm>
#include <cmath>

namespace brekka::dsp
{
namespace
{
constexpr double minSampleRateHz = 8000.0;
constexpr double maxSampleRateHz = 768000.0;
constexpr double fallbackSampleRateHz = 48000.0;

constexpr double pi = 3.14159265358979323846;

constexpr double defaultPeriodSeconds = 0.024;
constexpr double maxPeriodSeconds = 0.06;
constexpr double minPeriodSeconds = 0.002;
constexpr double fadeSeconds = 0.002;
constexpr int minFadeLength = 8;
constexpr int headMarginSamples = 4;
constexpr double ringSeconds = 0.16;
constexpr double ringExtraSamples = 256.0;
constexpr double analysisRateHz = 4000.0;
constexpr double analysisIntervalSeconds = 0.016;
constexpr int minAnalysisInterval = 8;
constexpr double lowPassHz = 900.0;
constexpr double bandSplitHz = 1800.0;
constexpr double highFastSeconds = 0.001, highSlowSeconds = 0.012;
constexpr double lowFastSeconds = 0.002, lowSlowSeconds = 0.03;
constexpr double highHoldSeconds = 0.02;
constexpr double lowHoldSeconds = 0.05;
constexpr double resyncHoldOffSeconds = 0.02;
constexpr double resyncDelaySeconds = 0.0085;
constexpr double preOnsetLimitSeconds = 0.006;
constexpr double candidateAgreementSeconds = 0.0015;
constexpr int maxRiseAge = 1000000;
constexpr int maxConfidentSkips = 7;
constexpr int maxWeakAnalyses = 2;

constexpr float silentEnergy = 1e-12f;
constexpr double undefinedEnergy = 1e-12;
constexpr float highOnsetFloor = 1e-10f, highRiseRatio = 2.0f, highOnsetRatio = 6.0f;
constexpr float lowLevelFloor = 1e-10f, lowRiseRatio = 2.0f;
constexpr float lowOnsetFloor = 1e-8f, lowOnsetRatio = 8.0f;
constexpr double strongCorrelation = 0.92, validCorrelation = 0.85, acceptCorrelation = 0.8;

float onePoleCoefficient (double timeSeconds, double rate)
{
    // Step response reaches about 63% after timeSeconds. For 1 ms at a 4000 Hz analysis rate the
    // coefficient is 1 - exp(-0.25), about 0.22.
    return (float) (1.0 - std::exp (-1.0 / (timeSeconds * rate)));
}

float cutoffCoefficient (double cutoffHz, double rate)
{
    return (float) (1.0 - std::exp (-2.0 * pi * cutoffHz / rate));
}

// Vertex offset of the parabola through (-1, left), (0, centre), (1, right), within half a step.
double parabolicOffset (double left, double centre, double right)
{
    // Only a negative curvature marks a peak; flat or upward-curving points give 0, which also
    // avoids dividing by nearly zero. Values 0.8, 1.0 and 0.9 give a curvature of -0.3 and an
    // offset of about 0.17, towards the larger neighbour.
    const double curvature = left - 2.0 * centre + right;
    if (curvature < -1e-8)
        return std::clamp ((left - right) * 0.5 / curvature, -0.5, 0.5);
    return 0.0;
}
} // namespace

double clampSampleRate (double rate) noexcept
{
    // NaN has to be caught here because std::clamp would pass it through.
    if (! std::isfinite (rate))
        return fallbackSampleRateHz;
    return std::clamp (rate, minSampleRateHz, maxSampleRateHz);
}

PitchShiftEngine::PitchShiftEngine() { computeSettings (fallbackSampleRateHz, 1); }

void PitchShiftEngine::computeSettings (double rate, int numChannels)
{
    sampleRate = rate;
    channels = std::clamp (numChannels, 1, maxChannels);
    defaultPeriod = defaultPeriodSeconds * sampleRate;
    maxPeriod = maxPeriodSeconds * sampleRate;
    fadeLength = std::max (minFadeLength, (int) std::lround (fadeSeconds * sampleRate));
    minDistance = fadeLength + headMarginSamples;

    std::uint64_t ringSize = 1;
    // The size must be a power of two, since ringMask wraps indices with a bitwise and. At 48 kHz
    // the loop needs 7936 samples and stops at 8192.
    while ((double) ringSize < ringSeconds * sampleRate + ringExtraSamples)
        ringSize <<= 1;
    ringMask = ringSize - 1;

    // At 48 kHz the decimation is 12 and the analysis rate 4000 Hz. At 44.1 kHz it is 11 and about
    // 4009 Hz, so lags and time constants below use the real analysisRate rather than the nominal
    // one.
    decimation = std::max (1, (int) std::lround (sampleRate / analysisRateHz));
    analysisRate = sampleRate / decimation;
    minLag = std::max (2, (int) std::ceil (minPeriodSeconds * analysisRate));
    maxLag = std::min (maxSearchLag, (int) std::floor (maxPeriodSeconds * analysisRate));
    analysisInterval =
        std::max (minAnalysisInterval, (int) std::lround (analysisIntervalSeconds * analysisRate));

    coefLowPass900 = cutoffCoefficient (lowPassHz, sampleRate);
    coefBand1800 = cutoffCoefficient (bandSplitHz, sampleRate);
    coefHighFast = onePoleCoefficient (highFastSeconds, analysisRate);
    coefHighSlow = onePoleCoefficient (highSlowSeconds, analysisRate);
    coefLowFast = onePoleCoefficient (lowFastSeconds, analysisRate);
    coefLowSlow = onePoleCoefficient (lowSlowSeconds, analysisRate);

    for (int i = 0; i <= sinSquaredSteps; ++i)
    {
        const double s = std::sin (i * (pi / 2.0) / sinSquaredSteps);
        sinSquaredTable[(size_t) i] = (float) (s * s);
    }

    // The fade rises as sine squared from 0 to just under 1. processFrame weights the heads by
    // this value and its complement, so the weights sum to 1. Clamping the index keeps the
    // neighbour at index + 1 inside the table.
    fadeCurve.assign ((size_t) fadeLength, 0.0f);
    for (int j = 0; j < fadeLength; ++j)
    {
        const double t = (double) j / fadeLength * sinSquaredSteps;
        const int index = std::min ((int) t, sinSquaredSteps - 1);
        const double below = sinSquaredTable[(size_t) index];
        const double above = sinSquaredTable[(size_t) index + 1];
        fadeCurve[(size_t) j] = (float) (below + (above - below) * (t - index));
    }

    // Semitone 0 gives exactly 1.0, which the z == 0.0 test in processFrame relies on; 12 gives
    // 2.0 and -12 gives 0.5.
    for (int k = minSemitones; k <= maxSemitones; ++k)
        ratioTable[(size_t) (k - minSemitones)] = std::pow (2.0, k / 12.0);
}

void PitchShiftEngine::prepare (double rate, int numChannels)
{
    if (! std::isfinite (rate) || rate <= 0.0)
    {
        // An unusable rate leaves the engine unprepared, so processFrame outputs silence until a
        // later prepare succeeds.
        reset();
        prepared = false;
        return;
    }

    computeSettings (clampSampleRate (rate), numChannels);
    for (auto& ring : rings)
        ring.assign ((size_t) ringMask + 1, 0.0f);
    prepared = true;
    // Must follow computeSettings, because reset copies the new defaultPeriod into period and
    // candidatePeriod.
    reset();
}

void PitchShiftEngine::reset() noexcept
{
    for (auto& ring : rings)
        std::fill (ring.begin(), ring.end(), 0.0f);
    for (auto& channelHistory : history)
        std::fill (std::begin (channelHistory), std::end (channelHistory), 0.0f);
    for (auto& channelStages : lowPassState)
        std::fill (std::begin (channelStages), std::end (channelStages), 0.0f);
    std::fill (std::begin (bandState), std::end (bandState), 0.0f);

    writePos = 0;
    readPos[0] = readPos[1] = 0.0;
    activeHead = 0;
    splicing = false;
    fadeIndex = 0;
    // The heads get their real positions in the next prepared frame, not here.
    needsInit = true;
    ratio = 1.0;
    appliedSemitones = noSemitones;
    period = candidatePeriod = defaultPeriod;
    highEnergy = 0.0f;
    decimationCounter = 0;
    historyIndex = historyFill = 0;
    highFast = highSlow = 0.0f;
    highRising = false;
    highOnsetStart = 0;
    highHold = 0;
    lowFast = lowSlow = 0.0f;
    lowRising = false;
    lowRiseAge = lowHold = 0;
    lowOnsetCount = 0;
    analysisCounter = 0;
    confident = false;
    skipCount = weakCount = confirmCount = 0;
    refinedCorrelation = 0.0;
    refineAtEdge = false;
    resyncPending = false;
    resyncAge = 0;
    resyncCount = lastResyncSample = 0;
    sampleCount = 0;
}

double PitchShiftEngine::distance (double position) const noexcept
{
    // Counts how many samples the position lies behind the write position. With a ring of 8192,
    // writePos 10 and position 8190 give -8180, which wraps to 12.
    const double d = (double) writePos - position;
    return d < 0.0 ? d + (double) (ringMask + 1) : d;
}

double PitchShiftEngine::wrap (double position) const noexcept
{
    // Corrects by one ring length at most, so callers must pass a position less than one length
    // outside the ring.
    const auto size = (double) (ringMask + 1);
    if (position < 0.0)
        return position + size;
    if (position >= size)
        return position - size;
    return position;
}

float PitchShiftEngine::read (int channel, double position) const noexcept
{
    const auto& ring = rings[(size_t) channel];
    // Linear interpolation between neighbours: position 10.25 takes three quarters of slot 10 and
    // one quarter of slot 11. Masking index + 1 lets the last slot blend into slot 0. The position
    // must not be negative.
    const auto index = (std::uint64_t) position;
    const float below = ring[index & ringMask];
    const float above = ring[(index + 1) & ringMask];
    return below + (above - below) * (float) (position - (double) index);
}

void PitchShiftEngine::placeIdleHead (double delay) noexcept
{
    // Call this only when no splice is running, as the callers here do; otherwise a head that is
    // still audible would jump.
    readPos[1 - activeHead] = wrap ((double) writePos - delay);
    splicing = true;
    fadeIndex = 0;
}

void PitchShiftEngine::processFrame (int semitones, const float* input, float* output) noexcept
{
    if (! prepared)
    {
        // Two output values are written even in mono, so the caller must always provide room for
        // both.
        output[0] = output[1] = 0.0f;
        return;
    }

    // A change requested during a splice waits for its end.
    if (! splicing && semitones != appliedSemitones)
    {
        // A request outside the range plays at the nearest limit. It never equals
        // appliedSemitones, so this branch repeats in later frames outside splices with the same
        // result.
        appliedSemitones = std::clamp (semitones, minSemitones, maxSemitones);
        ratio = ratioTable[(size_t) (appliedSemitones - minSemitones)];
    }

    for (int c = 0; c < channels; ++c)
        rings[(size_t) c][writePos] = input[c];

    // The age counts frames, not analysis steps, so it can serve directly as an onset offset in
    // samples. The cap prevents overflow.
    if (lowRising)
        lowRiseAge = std::min (lowRiseAge + 1, maxRiseAge);

    for (int c = 0; c < channels; ++c)
    {
        auto* stages = lowPassState[c];
        float x = input[c];
        for (int k = 0; k < lowPassStages; ++k)
        {
            // The cascade's last stage supplies the decimated history in analysisStep, so it also
            // limits aliasing there. Its first stage doubles as the low-pass that is subtracted
            // below to get the high band.
            stages[k] = flushDenormal (stages[k] + coefLowPass900 * (x - stages[k]));
            x = stages[k];
        }
        const float highPassed = input[c] - stages[0];
        bandState[c] = flushDenormal (bandState[c] + coefBand1800 * (highPassed - bandState[c]));
        const float high = highPassed - bandState[c];
        highEnergy += high * high;
    }

    // Runs after the input is written and before writePos advances, so the correlations find the
    // newest sample at writePos itself.
    if (++decimationCounter >= decimation)
        analysisStep();

    // Change of the active head's distance per frame. An octave up has ratio 2 and z = -1, so the
    // head closes in by one sample a frame; an octave down has z = 0.5 and falls behind. At unison
    // nothing drifts and no resync is needed.
    const double z = 1.0 - ratio;
    if (resyncPending && z == 0.0)
        resyncPending = false;

    if (needsInit)
    {
        readPos[0] = readPos[1] = wrap ((double) writePos - minDistance - defaultPeriod);
        needsInit = false;
    }

    if (! splicing && resyncPending)
    {
        // Re-synchronise on the onset: the new head reads it about 8.5 ms after it was written.
        const double age = resyncAge;
        const double d = distance (readPos[activeHead]);
        const double resyncDelay = resyncDelaySeconds * sampleRate;
        // The onset lies age samples back, so the new head starts (resyncDelay - age) * ratio
        // samples before it. At 48 kHz resyncDelay is 408; with ratio 0.5 and age 20 the target is
        // 214. The gap of 194 then takes 388 frames, which puts the onset 408 samples after it was
        // written.
        const double target = resyncDelay * ratio + age * z;
        // The four tests reject a splice when the old head has already reached a later onset, when
        // an upward shift would reach it during the fade, when the fade would not end before the
        // new head gets there, or when the new head would come too close to the write position.
        const bool headPassedOnset = resyncCount > 1 && age >= d;
        const bool roomBeforeOnset = z > 0.0 || d - age > (fadeLength - 1) * ratio + 1.0;
        const bool onsetRecent = resyncDelay - age > fadeLength;
        const bool staysBehindWrite = fadeLength * std::min (z, 0.0) + target >= minDistance;
        if (! headPassedOnset && roomBeforeOnset && onsetRecent && staysBehindWrite)
            placeIdleHead (target);
        // Cleared whether or not the splice was made, so a rejected request is dropped. A request
        // that arrives during a splice stays pending and its age keeps growing.
        resyncPending = false;
    }

    if (! splicing)
    {
        const double d = distance (readPos[activeHead]);
        const double q = std::clamp (period, minPeriodSeconds * sampleRate, maxPeriod);
        // Starts early enough for the old head to last through the fade. An octave up at 48 kHz
        // has fadeLength 96 and minDistance 100, so it triggers at 196 and still has 100 left
        // afterwards.
        if (z < 0.0 && d <= minDistance - fadeLength * z)
        {
            double newDelay = d + q;
            if (resyncCount > 0)
            {
                // Do not jump back to more than 6 ms before the last accepted onset.
                const auto sinceOnset = (double) (sampleCount - lastResyncSample);
                if (sinceOnset >= d)
                    newDelay = std::min (newDelay,
                                         std::max (sinceOnset - preOnsetLimitSeconds * sampleRate,
                                                   d - fadeLength * z));
            }
            placeIdleHead (newDelay);
        }
        else if (z > 0.0 && d >= minDistance + q)
        {
            // On a downward shift the head falls behind, so it skips forward by one period. The
            // condition leaves the new head at least minDistance behind the write position.
            placeIdleHead (d - q);
        }
    }

    const int idleHead = 1 - activeHead;
    for (int c = 0; c < channels; ++c)
    {
        // Channels share the head positions and the fade, so a splice does not shift them against
        // each other.
        const float a = read (c, readPos[activeHead]);
        if (splicing)
        {
            const float b = read (c, readPos[idleHead]);
            output[c] = a + (b - a) * fadeCurve[(size_t) fadeIndex];
        }
        else
        {
            output[c] = a;
        }
    }
    if (channels < maxChannels)
        output[1] = 0.0f;

    readPos[activeHead] = wrap (readPos[activeHead] + ratio);
    if (splicing)
    {
        // Both heads move at the same ratio, which keeps their spacing constant during the fade.
        // After the last step the idle head becomes the active one and is heard alone from the
        // next frame.
        readPos[idleHead] = wrap (readPos[idleHead] + ratio);
        if (++fadeIndex >= fadeLength)
        {
            fadeIndex = 0;
            activeHead = idleHead;
            splicing = false;
        }
    }

    writePos = (writePos + 1) & ringMask;
    if (resyncPending)
        ++resyncAge;
    ++sampleCount;
}

void PitchShiftEngine::analysisStep() noexcept
{
    decimationCounter = 0;
    const float e = highEnergy / (float) decimation;
    highEnergy = 0.0f;

    highFast = flushDenormal (highFast + coefHighFast * (e - highFast));
    highSlow = flushDenormal (highSlow + coefHighSlow * (e - highSlow));
    const bool rising = e > silentEnergy && e > highRiseRatio * highSlow;
    if (rising && ! highRising)
    {
        // Energy is averaged over a whole group of samples, so the rise is dated to the group's
        // first one. With decimation 12 that is 11 samples before the current sampleCount; the
        // check stops the unsigned subtraction from wrapping near the start.
        const auto lead = (std::uint64_t) (decimation - 1);
        highOnsetStart = sampleCount >= lead ? sampleCount - lead : 0;
    }
    highRising = rising;

    if (highHold > 0)
        --highHold;

    if (highFast > highOnsetFloor && highFast > highOnsetRatio * highSlow && highHold == 0)
    {
        // The hold begins even if no resync is requested. At an analysis rate of 4000 Hz it lasts
        // 80 steps, or 20 ms.
        highHold = (int) (highHoldSeconds * analysisRate);
        const int offset = rising ? (int) (sampleCount - highOnsetStart) : 0;
        // Transients re-synchronise only once a note has been seen.
        if (lowOnsetCount > 0)
            requestResync (offset);
    }

    float lowPower = 0.0f;
    for (int c = 0; c < channels; ++c)
    {
        const float value = lowPassState[c][lowPassStages - 1];
        history[c][historyIndex] = value;
        lowPower += value * value;
    }
    historyIndex = (historyIndex + 1) % historySize;
    historyFill = std::min (historyFill + 1, historySize);

    lowFast = flushDenormal (lowFast + coefLowFast * (lowPower - lowFast));
    lowSlow = flushDenormal (lowSlow + coefLowSlow * (lowPower - lowSlow));

    if (lowPower > lowLevelFloor && lowPower > lowRiseRatio * lowSlow)
    {
        if (! lowRising)
        {
            lowRiseAge = 0;
            lowRising = true;
        }
    }
    else
    {
        lowRising = false;
    }

    if (lowHold > 0)
        --lowHold;

    if (lowFast > lowOnsetFloor && lowFast > lowOnsetRatio * lowSlow && lowHold == 0)
    {
        // A new note: forget the period and place the heads on its onset.
        ++lowOnsetCount;
        // The old period would be wrong for the new note. candidatePeriod keeps its value, but
        // with confirmCount at 0 even a matching estimate still needs a second confirmation.
        period = defaultPeriod;
        confirmCount = 0;
        confident = false;
        weakCount = 0;
        lowHold = (int) (lowHoldSeconds * analysisRate);
        requestResync (lowRising ? lowRiseAge : 0);
    }

    if (++analysisCounter >= analysisInterval)
    {
        analysisCounter = 0;
        if (lowFast < silentEnergy)
        {
            period = defaultPeriod;
            confident = false;
            weakCount = 0;
        }
        else if (lowHold <= 0 && historyFill >= minLag + correlationLength)
        {
            trackPeriod();
        }
    }
}

void PitchShiftEngine::requestResync (int offset) noexcept
{
    const auto age = (std::uint64_t) std::max (0, offset);
    const std::uint64_t onsetSample = sampleCount >= age ? sampleCount - age : 0;

    // Both detectors can report the same attack, so onsets less than 20 ms after the last accepted
    // one are ignored. That is 960 samples at 48 kHz.
    const auto holdOff = (std::uint64_t) (resyncHoldOffSeconds * sampleRate);
    if (resyncCount > 0 && onsetSample < lastResyncSample + holdOff)
        return;

    // Recorded even when no resync follows, because processFrame also uses it to limit backward
    // jumps.
    lastResyncSample = onsetSample;
    ++resyncCount;

    // The first accepted onset of an upward shift only records its sample.
    if (ratio < 1.0 || (ratio > 1.0 && resyncCount > 1))
    {
        resyncPending = true;
        resyncAge = (int) age;
    }
}

double PitchShiftEngine::computeCorrelation (int lag) const noexcept
{
    if (lag < 1)
        return -1.0;

    double products = 0.0, energy = 0.0;
    for (int c = 0; c < channels; ++c)
    {
        const auto& ring = rings[(size_t) c];
        for (int i = 0; i < correlationLength; ++i)
        {
            // Lags here are in full-rate samples, but only every decimation-th sample is compared,
            // so the window covers a longer time at the same cost. The reference must have been
            // filled by refinePeriod in the same frame.
            const auto index = (writePos - (std::uint64_t) (i * decimation + lag)) & ringMask;
            const double value = ring[index];
            products += reference[c][i] * value;
            energy += value * value;
        }
    }
    // A nearly silent lagged window gets the worst score rather than a division by almost zero.
    // refinePeriod has already ruled out a silent reference.
    if (energy < undefinedEnergy)
        return -1.0;
    return products / std::sqrt (referenceEnergy * energy);
}

double PitchShiftEngine::correlationAt (int lag) noexcept
{
    // The cache starts one lag below the widest search, because the parabola also needs the best
    // lag's neighbours. Lags outside it are computed directly.
    const int slot = lag - refineCacheFirstLag;
    if (slot < 0 || slot >= refineCacheSize)
        return computeCorrelation (lag);
    if (! refineCacheValid[(size_t) slot])
    {
        refineCache[(size_t) slot] = computeCorrelation (lag);
        refineCacheValid[(size_t) slot] = true;
    }
    return refineCache[(size_t) slot];
}

double PitchShiftEngine::refinePeriod (double periodEstimate, bool narrow) noexcept
{
    referenceEnergy = 0.0;
    for (int c = 0; c < channels; ++c)
    {
        const auto& ring = rings[(size_t) c];
        for (int i = 0; i < correlationLength; ++i)
        {
            const float value = ring[(writePos - (std::uint64_t) (i * decimation)) & ringMask];
            reference[c][i] = value;
            referenceEnergy += (double) value * value;
        }
    }
    if (referenceEnergy < undefinedEnergy)
        return periodEstimate;

    const int e0 = (int) std::lround (periodEstimate);
    refineCacheFirstLag = e0 - decimation - 1;
    refineCacheValid.fill (false);

    const auto search = [this, e0] (int half, int& best, double& bestCorrelation)
    {
        best = e0;
        bestCorrelation = correlationAt (e0);
        for (int lag = e0 - half; lag <= e0 + half; ++lag)
        {
            if (lag <= 3 || lag > maxPeriod)
                continue;
            const double value = correlationAt (lag);
            if (value > bestCorrelation)
            {
                best = lag;
                bestCorrelation = value;
            }
        }
    };

    // A confident period is first checked at only two lags either side. If the best lies at the
    // edge or scores below 0.92, the search widens to a full decimation step, and the cache spares
    // the lags already scored.
    const int half = narrow && decimation > 1 ? 2 : decimation;
    int best = e0;
    double m = 0.0;
    search (half, best, m);
    if (narrow && half < decimation && (best <= e0 - half || best >= e0 + half || m < strongCorrelation))
        search (decimation, best, m);

    const double left = correlationAt (best - 1);
    const double right = correlationAt (best + 1);
    const double u = parabolicOffset (left, m, right);
    // Height of the parabola at its vertex. A best lag at the edge of the full range may not be
    // the real peak, so refineAtEdge tells trackPeriod not to rely on it.
    refinedCorrelation = m - (left - right) * 0.25 * u;
    refineAtEdge = best <= e0 - decimation || best >= e0 + decimation;
    return best + u;
}

void PitchShiftEngine::trackPeriod() noexcept
{
    double current = period;
    double currentCorrelation = -1.0;
    bool valid = false;
    bool strong = false;

    if (confident)
    {
        current = refinePeriod (period, true);
        currentCorrelation = refinedCorrelation;
        valid = ! refineAtEdge && currentCorrelation >= validCorrelation
                && std::abs (current - period) < decimation;
        if (valid && currentCorrelation >= strongCorrelation)
        {
            strong = true;
            // A strong period may skip the full search seven times in a row; the eighth analysis
            // runs it, so that a wrong but strong period cannot hold for ever.
            if (skipCount < maxConfidentSkips)
            {
                // A confident period confirmed by the narrow refinement alone.
                weakCount = 0;
                ++skipCount;
                period = candidatePeriod = current;
                return;
            }
        }
    }

    skipCount = 0;
    // Both limits matter: the first keeps x[c][i + lag] within recorded history, the second keeps
    // lags within the fixed arrays.
    const int end = std::min (historyFill - correlationLength, maxLag);

    // The decimated history, newest first.
    constexpr int maxValues = maxSearchLag + correlationLength;
    float x[maxChannels][maxValues];
    const int count = end + correlationLength;
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < count; ++i)
            x[c][i] = history[c][(historyIndex - 1 - i + historySize) % historySize];

    double e0 = 0.0;
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < correlationLength; ++i)
            e0 += (double) x[c][i] * x[c][i];
    if (e0 < undefinedEnergy)
        return;

    double cache[maxSearchLag + 1];
    bool cached[maxSearchLag + 1] {};
    // Lags here count decimated samples, unlike those in computeCorrelation. Scores are cached
    // because the coarse scan, the climb and the parabola ask for the same lags.
    const auto r = [&] (int lag)
    {
        if (cached[lag])
            return cache[lag];
        double products = 0.0, energy = 0.0;
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < correlationLength; ++i)
            {
                const double lagged = x[c][i + lag];
                products += x[c][i] * lagged;
                energy += lagged * lagged;
            }
        cache[lag] = energy < undefinedEnergy ? -1.0 : products / std::sqrt (e0 * energy);
        cached[lag] = true;
        return cache[lag];
    };

    // Coarse search: the four largest correlations on every second lag, sorted descending.
    constexpr int keptCount = 4;
    double keptValue[keptCount] { -2.0, -2.0, -2.0, -2.0 };
    int keptLag[keptCount] {};
    int kept = 0;
    for (int lag = minLag; lag <= end; lag += 2)
    {
        const double value = r (lag);
        for (int slot = 0; slot < keptCount; ++slot)
        {
            // Insertion into a sorted list: with 0.9 and 0.7 kept, 0.8 takes the second slot and
            // moves 0.7 down. The strict comparison keeps the shorter lag ahead on a tie, and the
            // initial -2 lies below any real score.
            if (keptValue[slot] < value)
            {
                for (int move = keptCount - 1; move > slot; --move)
                {
                    keptValue[move] = keptValue[move - 1];
                    keptLag[move] = keptLag[move - 1];
                }
                keptValue[slot] = value;
                keptLag[slot] = lag;
                kept = std::min (kept + 1, keptCount);
                break;
            }
        }
    }

    // Each candidate climbs to its local peak; a near-equal peak at a shorter lag wins.
    double bestCorrelation = -2.0;
    double bestLag = defaultPeriod / decimation;
    for (int candidate = 0; candidate < kept; ++candidate)
    {
        int h = keptLag[candidate];
        double l = r (h);
        // The upper bound is evaluated again as h moves, so the climb can go on towards longer
        // lags while the score rises. The start stays fixed two lags below the original candidate.
        for (int j = std::max (minLag, h - 2); j <= std::min (h + 2, end); ++j)
        {
            const double value = r (j);
            if (value > l)
            {
                h = j;
                l = value;
            }
        }
        const double u = minLag < h && h < end ? parabolicOffset (r (h - 1), l, r (h + 1)) : 0.0;
        const double v = h + u;
        // A periodic signal scores almost equally at multiples of its period. With 0.950 at lag 40
        // and then 0.948 at lag 20, the second is within 0.005 and wins as the shorter.
        if (l > bestCorrelation + 0.005 || (l >= bestCorrelation - 0.005 && v < bestLag))
        {
            bestCorrelation = l;
            bestLag = v;
        }
    }

    if (bestCorrelation < acceptCorrelation)
    {
        if (valid && strong)
        {
            confident = true;
            weakCount = 0;
            skipCount = 0;
            period = candidatePeriod = current;
            return;
        }
        if (valid && weakCount < maxWeakAnalyses)
        {
            confident = true;
            ++weakCount;
            // Forces a full search at the next analysis. After two such weak results in a row, the
            // third falls through to the default period.
            skipCount = maxConfidentSkips;
            period = candidatePeriod = current;
            return;
        }
        period = defaultPeriod;
        confirmCount = 0;
        confident = false;
        weakCount = 0;
        return;
    }

    // The decimated lag is scaled to full-rate samples and refined over a full decimation step
    // either side, since the coarse lag is only that accurate.
    const double h = refinePeriod (decimation * bestLag, false);
    const double t = refinedCorrelation;
    const double k = std::round (h / current);
    // With current 100 and h 301, k is 3 and the error of 1 is within 1% of h, so h counts as a
    // multiple.
    const bool multiple = k >= 2.0 && std::abs (h - k * current) <= 0.01 * h;
    if (strong && multiple && t <= currentCorrelation + 0.005)
    {
        // A multiple of a strong current period: an octave error, keep the period.
        confident = true;
        skipCount = weakCount = 0;
        period = candidatePeriod = current;
        return;
    }

    weakCount = 0;
    if (std::abs (h - candidatePeriod) < candidateAgreementSeconds * sampleRate)
    {
        // A new period needs two analyses in a row that agree.
        if (++confirmCount > 1)
        {
            period = candidatePeriod = h;
            confident = true;
            return;
        }
    }
    else
    {
        // A differing estimate becomes the new candidate, while period keeps its old value for
        // splices until a second analysis agrees to within 1.5 ms, or 72 samples at 48 kHz.
        candidatePeriod = h;
        confirmCount = 1;
    }
    confident = false;
}
} // namespace brekka::dsp
