"""Measures shared by the content tools: error-to-signal ratio and K-weighted loudness."""

import numpy as np
from scipy import signal as sps

# K-weighting at 48 kHz: a high shelf (head effects) followed by a high-pass.
K_WEIGHTING_SOS = np.array([
    [1.53512485958697, -2.69169618940638, 1.19839281085285, 1.0, -1.69065929318241, 0.73248077421585],
    [1.0, -2.0, 1.0, 1.0, -1.99004745483398, 0.99007225036621],
])


def esr(target, estimate):
    """Error-to-signal ratio: sum((y - yhat)^2) / sum(y^2)."""
    target = np.asarray(target, float)
    return float(np.sum((target - np.asarray(estimate, float)) ** 2) / np.sum(target ** 2))


def loudness_db(x):
    """K-weighted mean-square level in dB (-0.691 offset, no gating), for 48 kHz signals."""
    y = sps.sosfilt(K_WEIGHTING_SOS, np.asarray(x, float))
    return float(-0.691 + 10.0 * np.log10(np.mean(y ** 2) + 1e-30))


def delay(x, samples):
    """x delayed by a whole number of samples, same length."""
    if samples == 0:
        return np.asarray(x, float)
    return np.concatenate([np.zeros(samples), np.asarray(x, float)[:-samples]])


def convolve(x, h):
    """x through the impulse response h, same length as x."""
    return sps.fftconvolve(np.asarray(x, float), h)[:len(x)]


def loudness_through_db(x, impulse_response):
    """K-weighted loudness of x through a stereo impulse response [frames, 2]: the mean power of
    the two channels, as a stereo track of the two is heard."""
    powers = [10 ** (loudness_db(convolve(x, impulse_response[:, ch])) / 10) for ch in range(impulse_response.shape[1])]
    return float(10 * np.log10(np.mean(powers)))
