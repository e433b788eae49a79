"""The "WaveNet" model document: reading, writing and a NumPy reference forward pass.

Weights, in order, for each layer array: the rechannel (1x1, input_size -> channels, no bias,
[out][in]); per layer the dilated convolution ([out][in][tap], G*channels outputs, G = 2 when
gated) and its biases, the input mixin (1x1 from the condition, no bias), the layer 1x1
(channels -> channels) and its biases; after the layers the head rechannel (channels ->
head_size) and, with head_bias, its biases. After all arrays, the head scale.
"""

import json

import numpy as np

SUPPORTED_VERSION_PREFIXES = ("0.5.", "0.6.", "0.7.")


def _sigmoid(x):
    return 1.0 / (1.0 + np.exp(-x))


ACTIVATIONS = {
    "Tanh": np.tanh,
    "Hardtanh": lambda x: np.clip(x, -1.0, 1.0),
    "ReLU": lambda x: np.maximum(x, 0.0),
    "LeakyReLU": lambda x: np.where(x > 0.0, x, 0.01 * x),
    "Sigmoid": _sigmoid,
    "SiLU": lambda x: x * _sigmoid(x),
    "Hardswish": lambda x: x * np.clip(x + 3.0, 0.0, 6.0) / 6.0,
    "Softsign": lambda x: x / (1.0 + np.abs(x)),
}


class _Reader:
    def __init__(self, weights):
        self.weights = np.asarray(weights, dtype=np.float64)
        self.pos = 0

    def take(self, *shape):
        n = int(np.prod(shape))
        if self.pos + n > len(self.weights):
            raise ValueError("too few weights for the configuration")
        out = self.weights[self.pos:self.pos + n].reshape(shape)
        self.pos += n
        return out


def unpack_wavenet(config, weights):
    """Splits the flat weight list into per-array dictionaries of NumPy arrays."""
    reader = _Reader(weights)
    arrays = []
    for layer_cfg in config["layers"]:
        ch = layer_cfg["channels"]
        k = layer_cfg["kernel_size"]
        g = 2 if layer_cfg["gated"] else 1
        array = {"config": layer_cfg, "rechannel": reader.take(ch, layer_cfg["input_size"]), "layers": []}
        for dilation in layer_cfg["dilations"]:
            layer = {"dilation": dilation}
            layer["conv"] = reader.take(g * ch, ch, k)
            layer["conv_bias"] = reader.take(g * ch)
            layer["mixin"] = reader.take(g * ch, layer_cfg["condition_size"])
            layer["out"] = reader.take(ch, ch)
            layer["out_bias"] = reader.take(ch)
            array["layers"].append(layer)
        array["head"] = reader.take(layer_cfg["head_size"], ch)
        array["head_bias"] = reader.take(layer_cfg["head_size"]) if layer_cfg["head_bias"] else None
        arrays.append(array)
    head_scale = float(reader.take(1)[0])
    if reader.pos != len(reader.weights):
        raise ValueError(f"{len(reader.weights) - reader.pos} weights more than the configuration uses")
    return arrays, head_scale


def weight_count(config):
    total = 0
    for layer_cfg in config["layers"]:
        ch, k = layer_cfg["channels"], layer_cfg["kernel_size"]
        g = 2 if layer_cfg["gated"] else 1
        per_layer = g * ch * ch * k + g * ch + g * ch * layer_cfg["condition_size"] + ch * ch + ch
        total += ch * layer_cfg["input_size"] + len(layer_cfg["dilations"]) * per_layer
        total += layer_cfg["head_size"] * ch + (layer_cfg["head_size"] if layer_cfg["head_bias"] else 0)
    return total + 1


def receptive_field(config):
    return 1 + sum((c["kernel_size"] - 1) * d for c in config["layers"] for d in c["dilations"])


def _shift(x, n):
    """x delayed by n samples along the last axis, zeros coming in."""
    if n == 0:
        return x
    out = np.zeros_like(x)
    out[..., n:] = x[..., :-n]
    return out


def wavenet_forward(config, weights, signal, prewarm=True):
    """Runs the document's network over a mono signal (float64), as a causal stream whose state
    starts at zero; with prewarm, receptive-field zeros are fed first, as the engine does."""
    arrays, head_scale = unpack_wavenet(config, weights)
    x = np.asarray(signal, dtype=np.float64)
    pad = receptive_field(config) if prewarm else 0
    x = np.concatenate([np.zeros(pad), x])[None, :]
    condition = x
    array_input = x
    head_input = None
    for array in arrays:
        cfg = array["config"]
        act = ACTIVATIONS[cfg["activation"]]
        ch, k = cfg["channels"], cfg["kernel_size"]
        h = array["rechannel"] @ array_input
        s = np.zeros((ch, x.shape[1])) if head_input is None else head_input.copy()
        for layer in array["layers"]:
            d = layer["dilation"]
            z = layer["conv_bias"][:, None] + layer["mixin"] @ condition
            for tap in range(k):
                z += layer["conv"][:, :, tap] @ _shift(h, d * (k - 1 - tap))
            if cfg["gated"]:
                a = act(z[:ch]) * _sigmoid(z[ch:])
            else:
                a = act(z)
            s = s + a
            h = h + layer["out"] @ a + layer["out_bias"][:, None]
        head_input = array["head"] @ s
        if array["head_bias"] is not None:
            head_input += array["head_bias"][:, None]
        array_input = h
    return head_scale * head_input[0, pad:]


def load_document(path):
    with open(path, "r", encoding="utf-8") as f:
        doc = json.load(f)
    version = doc.get("version", "")
    if not version.startswith(SUPPORTED_VERSION_PREFIXES):
        raise ValueError(f"{path}: unsupported version {version}")
    if doc.get("architecture") != "WaveNet":
        raise ValueError(f"{path}: architecture {doc.get('architecture')} is not WaveNet")
    if len(doc["weights"]) != weight_count(doc["config"]):
        raise ValueError(f"{path}: {len(doc['weights'])} weights, configuration needs "
                         f"{weight_count(doc['config'])}")
    return doc


def render_document(path, signal):
    doc = load_document(path)
    return wavenet_forward(doc["config"], doc["weights"], signal)


def format_weight(value):
    """Eight significant digits, shortest form."""
    text = f"{value:.8g}"
    return "0" if text in ("-0", "0") else text


def write_document(path, config, weights, metadata, sample_rate=48000):
    """Writes a version 0.7.0 WaveNet document with its weights at 8 significant digits."""
    if len(weights) != weight_count(config):
        raise ValueError("weight count does not match the configuration")
    head = {"version": "0.7.0", "architecture": "WaveNet", "sample_rate": sample_rate,
            "config": config, "metadata": metadata}
    text = json.dumps(head, separators=(",", ":"))[:-1]
    text += ',"weights":[' + ",".join(format_weight(float(w)) for w in weights) + "]}"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    return len(text) + 1
