"""The processor's fixed level compensation, as engine/LevelCompensation.cpp and the amp and
cabinet stages of engine/SignalChain.cpp apply it, so the content tools can compute what the
player hears from a capture and a cabinet at a "Gain" position (flat tone stack, "ampbypass"
off). Cabinet index 0 is "irenable" off, 1 to 3 the built-in cabinets CAB1.wav to CAB3.wav.
"""

import numpy as np

AMP_COARSE = {
    0: [-8.92, -7.78, -6.64, -6.49, -6.58, -6.07, -6.42, -6.48, -6.57, -6.57, -5.91],
    1: [5.52, 5.64, 5.76, 5.05, 3.05, -0.49, -1.44, -2.17, -3.85, -2.86, -2.84],
}
AMP_FINE_WHOLE = {
    0: [4.79, 7.644, 7.956, 9.282, 7.786, 10.63, 10.226, 10.705, 11.063],
    1: [-7.165, -8.411, -6.473, -5.321, -3.894, -3.943, -2.933, -2.709, -1.658],
}
CABINET_COARSE = {
    0: [1.66, 1.87, 2.08, 2.14, 2.26, 1.89, 1.79, 2.11, 2.41, 2.38, 2.68],
    1: [0.13, 0.23, 0.34, -0.24, -0.14, 0.03, -0.4, 0.06, 0.66, 0.06, 0.08],
}
CABINET_WHOLE = {
    (0, 0): [0.0] * 9, (0, 1): [0.0] * 9,
    (1, 0): [-11.928, -11.686, -11.388, -11.839, -11.649, -11.406, -11.991, -11.9, -12.08],
    (1, 1): [-10.053, -9.809, -9.694, -9.724, -10.056, -9.33, -9.651, -9.401, -9.578],
    (2, 0): [-11.687, -11.254, -10.973, -11.425, -11.214, -11.015, -11.741, -11.722, -11.945],
    (2, 1): [-9.228, -8.953, -8.811, -8.864, -9.104, -8.409, -8.849, -8.621, -8.778],
    (3, 0): [-11.561, -11.245, -11.018, -11.417, -11.229, -11.04, -11.679, -11.626, -11.812],
    (3, 1): [-9.386, -9.134, -9.006, -9.053, -9.339, -8.635, -9.01, -8.774, -8.943],
}
CABINET_OFFSET_DB = [1.78, 1.95, 1.57, 1.53]
CABINET_TRIM_DB = {0: [5.367, 1.304, 1.305, 0.285], 1: [4.092, 0.0, -0.645, -1.513]}
AMP_OFFSET_DB = -7.64
BANK_OFFSET_DB = {0: 2.0, 1: -2.0}
BANK_ONE_EXTRA_DB = 0.3


def _limit(x):
    return min(max(x, 1.0), 9.0)


def _fine(whole, x):
    """The 65-point table (straight lines between the whole positions) at position x."""
    v = (_limit(x) - 1.0) * 8.0
    table = np.interp(np.arange(65) / 8.0, np.arange(9), whole)
    i = min(max(int(np.floor(v)), 0), 64)
    return table[i] + (table[min(i + 1, 64)] - table[i]) * (v - i)


def _coarse(table, x):
    v = (_limit(x) - 1.0) * 1.25
    i = min(max(int(np.floor(v)), 0), 10)
    f = v - i
    return table[i] + (table[min(i + 1, 10)] - table[i]) * f


def amp_db(bank, x):
    """The amp level compensation the chain applies at "Gain" position x, in dB."""
    value = _coarse(AMP_COARSE[bank], x) + 0.6 * _fine(AMP_FINE_WHOLE[bank], x)
    value += BANK_ONE_EXTRA_DB if bank == 1 else 0.0
    return value + BANK_OFFSET_DB[bank] + AMP_OFFSET_DB


def cabinet_db(k, bank, x):
    """The cabinet level compensation with its trim, in dB (k 0: no cabinet convolved)."""
    value = _fine(CABINET_WHOLE[(k, bank)], x) + CABINET_OFFSET_DB[k]
    if k >= 1:
        value += _coarse(CABINET_COARSE[bank], x)
    return value + CABINET_TRIM_DB[bank][k]


def total_db(k, bank, x):
    """Everything the chain adds after the capture, for cabinet index k."""
    return amp_db(bank, x) + cabinet_db(k, bank, x)
