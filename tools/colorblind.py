#!/usr/bin/env python3
"""Shows a PNG as people with one of the three full colour blindnesses see it.

Each pixel is simulated with the matrices of Machado, Oliveira and Fernandes (2009) at
severity 1.0, applied in linear RGB. Writes one picture per kind next to the given prefix:

    tools/colorblind.py board.png out/board
    -> out/board-deuteranopia.png, out/board-protanopia.png, out/board-tritanopia.png

Needs nothing beyond Python 3's standard library; reads and writes 8-bit RGB or RGBA PNGs.
"""
import struct
import sys
import zlib

MATRICES = {
    "deuteranopia": ((0.367322, 0.860646, -0.227968),
                     (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "protanopia": ((0.152286, 1.052583, -0.204868),
                   (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "tritanopia": ((1.255528, -0.076749, -0.178779),
                   (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}


class PngError(Exception):
    pass


def to_linear(v):
    c = v / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_byte(c):
    c = min(1.0, max(0.0, c))
    s = c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    return int(round(s * 255))


LINEAR = [to_linear(v) for v in range(256)]


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise PngError(f"{path}: not a PNG file")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise PngError(f"{path}: no image header")
    width, height, depth, ctype, _, _, interlace = header
    if depth != 8 or ctype not in (2, 6) or interlace:
        raise PngError(f"{path}: only 8-bit RGB or RGBA PNGs without interlacing are read")
    channels = 3 if ctype == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        filt, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if filt == 1:
                line[i] = (line[i] + a) & 255
            elif filt == 2:
                line[i] = (line[i] + b) & 255
            elif filt == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pred) & 255
            elif filt != 0:
                raise PngError(f"{path}: unknown row filter {filt}")
        rows.append(line)
        prev = line
    return width, height, channels, rows


def write_png(path, width, height, channels, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2 if channels == 3 else 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def simulate(rows, channels, matrix):
    cache, out = {}, []
    for line in rows:
        new = bytearray(line)
        for i in range(0, len(line), channels):
            key = (line[i], line[i + 1], line[i + 2])
            rgb = cache.get(key)
            if rgb is None:
                lin = [LINEAR[v] for v in key]
                rgb = tuple(to_byte(sum(m * c for m, c in zip(row, lin))) for row in matrix)
                cache[key] = rgb
            new[i:i + 3] = bytes(rgb)
        out.append(new)
    return out


def main(argv):
    if len(argv) != 3:
        print("usage: colorblind.py IN.png OUT_PREFIX", file=sys.stderr)
        return 2
    try:
        width, height, channels, rows = read_png(argv[1])
        for name, matrix in MATRICES.items():
            write_png(f"{argv[2]}-{name}.png", width, height, channels,
                      simulate(rows, channels, matrix))
    except (OSError, PngError, zlib.error) as e:
        print(f"colorblind.py: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
