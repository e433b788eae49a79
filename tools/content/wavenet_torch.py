"""The capture network in PyTorch, computing exactly what a "WaveNet" document describes, so that
its exported weights (namformat.py's order) reproduce it in the engine.

Training runs on segments: each layer is a valid (unpadded) dilated convolution, so an input of
length T + receptive_field - 1 yields T outputs that equal the causal stream's outputs.
"""

import numpy as np
import torch
from torch import nn

import namformat


def capture_config(dilations=tuple(2 ** i for i in range(10))):
    """Two layer arrays of 8 and 4 channels, kernel 3, tanh, head sizes 4 then 1."""
    first = {"input_size": 1, "condition_size": 1, "head_size": 4, "channels": 8, "kernel_size": 3,
             "dilations": list(dilations), "activation": "Tanh", "gated": False, "head_bias": False}
    second = {"input_size": 8, "condition_size": 1, "head_size": 1, "channels": 4, "kernel_size": 3,
              "dilations": list(dilations), "activation": "Tanh", "gated": False, "head_bias": True}
    return {"layers": [first, second], "head": None, "head_scale": 0.02}


class LayerArray(nn.Module):
    def __init__(self, cfg):
        super().__init__()
        if cfg["gated"] or cfg["activation"] != "Tanh":
            raise ValueError("only non-gated Tanh layer arrays are trained here")
        ch, k = cfg["channels"], cfg["kernel_size"]
        self.kernel = k
        self.dilations = list(cfg["dilations"])
        self.rechannel = nn.Conv1d(cfg["input_size"], ch, 1, bias=False)
        self.convs = nn.ModuleList(nn.Conv1d(ch, ch, k, dilation=d, bias=True) for d in self.dilations)
        self.mixins = nn.ModuleList(nn.Conv1d(cfg["condition_size"], ch, 1, bias=False) for _ in self.dilations)
        self.outs = nn.ModuleList(nn.Conv1d(ch, ch, 1, bias=True) for _ in self.dilations)
        self.head = nn.Conv1d(ch, cfg["head_size"], 1, bias=cfg["head_bias"])

    def forward(self, x, condition, head_input):
        """x, condition: [B, C, L]; head_input None or [B, ch, L]. Returns (layer output, head
        output), both as long as the last layer's output (shorter by the array's lookback)."""
        h = self.rechannel(x)
        s = None
        for conv, mixin, out, d in zip(self.convs, self.mixins, self.outs, self.dilations):
            z = conv(h)
            length = z.shape[-1]
            a = torch.tanh(z + mixin(condition[..., -length:]))
            s = a if s is None else s[..., -length:] + a
            h = h[..., -length:] + out(a)
        if head_input is not None:
            s = s + head_input[..., -s.shape[-1]:]
        return h, self.head(s)


class CaptureNet(nn.Module):
    def __init__(self, config):
        super().__init__()
        self.config = config
        self.arrays = nn.ModuleList(LayerArray(c) for c in config["layers"])
        self.head_scale = float(config["head_scale"])
        self.receptive_field = namformat.receptive_field(config)

    def forward(self, x):
        """x: [B, L] -> [B, L - receptive_field + 1]."""
        x = x[:, None, :]
        condition = x
        layer_input, head = x, None
        for array in self.arrays:
            layer_input, head = array(layer_input, condition, head)
        return self.head_scale * head[:, 0, :]

    def export_weights(self):
        """The flat weight list in the document's order."""
        parts = []

        def add(t):
            parts.append(t.detach().cpu().double().numpy().reshape(-1))
        for array in self.arrays:
            add(array.rechannel.weight[:, :, 0])
            for conv, mixin, out in zip(array.convs, array.mixins, array.outs):
                add(conv.weight)          # [out][in][tap], tap K-1 is the current sample
                add(conv.bias)
                add(mixin.weight[:, :, 0])
                add(out.weight[:, :, 0])
                add(out.bias)
            add(array.head.weight[:, :, 0])
            if array.head.bias is not None:
                add(array.head.bias)
        parts.append(np.array([self.head_scale]))
        return np.concatenate(parts)

    def import_weights(self, weights):
        """Loads a flat weight list in the document's order."""
        arrays, _ = namformat.unpack_wavenet(self.config, weights)
        with torch.no_grad():
            for module, values in zip(self.arrays, arrays):
                module.rechannel.weight.copy_(torch.tensor(values["rechannel"])[:, :, None])
                for conv, mixin, out, layer in zip(module.convs, module.mixins, module.outs, values["layers"]):
                    conv.weight.copy_(torch.tensor(layer["conv"]))
                    conv.bias.copy_(torch.tensor(layer["conv_bias"]))
                    mixin.weight.copy_(torch.tensor(layer["mixin"])[:, :, None])
                    out.weight.copy_(torch.tensor(layer["out"])[:, :, None])
                    out.bias.copy_(torch.tensor(layer["out_bias"]))
                module.head.weight.copy_(torch.tensor(values["head"])[:, :, None])
                if module.head.bias is not None:
                    module.head.bias.copy_(torch.tensor(values["head_bias"]))
