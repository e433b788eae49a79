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
