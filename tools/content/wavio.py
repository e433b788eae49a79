"""Minimal RIFF WAVE reading and writing: PCM 16/24/32-bit and 32-bit float, any channel count."""

import struct

import numpy as np

PCM_FORMAT = 1
FLOAT_FORMAT = 3
EXTENSIBLE_FORMAT = 0xFFFE


def read_wav(path):
    """Returns (samples as float64 array [frames, channels], sample rate)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a RIFF WAVE file")
    pos = 12
    fmt = None
    payload = None
    while pos + 8 <= len(data):
        chunk_id = data[pos:pos + 4]
        size = struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if chunk_id == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
            if fmt[0] == EXTENSIBLE_FORMAT and len(body) >= 26:
                fmt = (struct.unpack("<H", body[24:26])[0],) + fmt[1:]
        elif chunk_id == b"data":
            payload = body
        pos += 8 + size + (size & 1)
    if fmt is None or payload is None:
        raise ValueError(f"{path}: missing fmt or data chunk")
    format_tag, channels, rate, _, block_align, bits = fmt
    frames = len(payload) // block_align
    payload = payload[:frames * block_align]
    if format_tag == FLOAT_FORMAT and bits == 32:
        x = np.frombuffer(payload, dtype="<f4").astype(np.float64)
    elif format_tag == FLOAT_FORMAT and bits == 64:
        x = np.frombuffer(payload, dtype="<f8").copy()
    elif format_tag == PCM_FORMAT and bits == 16:
        x = np.frombuffer(payload, dtype="<i2") / 32768.0
    elif format_tag == PCM_FORMAT and bits == 24:
        raw = np.frombuffer(payload, dtype=np.uint8).reshape(-1, 3).astype(np.int32)
        v = raw[:, 0] | (raw[:, 1] << 8) | (raw[:, 2] << 16)
        v = np.where(v >= 1 << 23, v - (1 << 24), v)
        x = v / 8388608.0
    elif format_tag == PCM_FORMAT and bits == 32:
        x = np.frombuffer(payload, dtype="<i4") / 2147483648.0
    else:
        raise ValueError(f"{path}: unsupported format {format_tag}/{bits} bits")
    return x.reshape(frames, channels), rate


def _write(path, format_tag, channels, rate, bits, payload):
    block_align = channels * bits // 8
    header = b"RIFF" + struct.pack("<I", 36 + len(payload)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, format_tag, channels, rate, rate * block_align,
                                    block_align, bits)
    header += b"data" + struct.pack("<I", len(payload))
    with open(path, "wb") as f:
        f.write(header + payload)
        if len(payload) & 1:
            f.write(b"\0")


def write_wav_float(path, samples, rate):
    """Writes 32-bit float; samples is [frames] or [frames, channels]."""
    x = np.asarray(samples, dtype=np.float64)
    if x.ndim == 1:
        x = x[:, None]
    _write(path, FLOAT_FORMAT, x.shape[1], rate, 32, x.astype("<f4").tobytes())


def write_wav_pcm24(path, samples, rate):
    """Writes 24-bit PCM with rounding and clipping to the 24-bit range."""
    x = np.asarray(samples, dtype=np.float64)
    if x.ndim == 1:
        x = x[:, None]
    v = np.clip(np.round(x * 8388608.0), -8388608, 8388607).astype("<i4")
    raw = v.reshape(-1).view(np.uint8).reshape(-1, 4)[:, :3]
    _write(path, PCM_FORMAT, x.shape[1], rate, 24, raw.tobytes())
