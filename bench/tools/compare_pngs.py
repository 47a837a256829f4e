#!/usr/bin/env python3
"""Compares two folders of PNG screenshots pixel by pixel.

    bench/tools/compare_pngs.py BEFORE_DIR AFTER_DIR

Prints one line per picture (same, or how many pixels differ and the largest
channel difference) and exits non-zero when any picture differs or is missing.
Reads 8-bit RGB/RGBA PNGs (what the screenshot code writes) with the standard
library only.
"""
import os
import struct
import sys
import zlib


def decode(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(path + ': not a PNG')
    pos, idat, w = 8, b'', 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b'IHDR':
            w, h, depth, ctype, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError(path + ': only 8-bit RGB or RGBA, not interlaced')
            bpp = 3 if ctype == 2 else 4
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    raw = zlib.decompress(idat)
    stride = w * bpp
    out = bytearray(h * stride)
    prev = bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif f == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif f == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return w, h, bpp, bytes(out)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip())
        return 2
    before, after = sys.argv[1], sys.argv[2]
    bad = 0
    for name in sorted(f for f in os.listdir(before) if f.endswith('.png')):
        a_path, b_path = os.path.join(before, name), os.path.join(after, name)
        if not os.path.exists(b_path):
            print(f'{name}: missing in {after}')
            bad += 1
            continue
        if open(a_path, 'rb').read() == open(b_path, 'rb').read():
            print(f'{name}: same (identical files)')
            continue
        wa, ha, pa, da = decode(a_path)
        wb, hb, pb, db = decode(b_path)
        if (wa, ha) != (wb, hb):
            print(f'{name}: size {wa}x{ha} against {wb}x{hb}')
            bad += 1
            continue
        diff, worst = 0, 0
        x0, y0, x1, y1 = wa, ha, -1, -1
        for i in range(wa * ha):
            pxa = da[i * pa:i * pa + 3]
            pxb = db[i * pb:i * pb + 3]
            if pxa != pxb:
                diff += 1
                worst = max(worst, max(abs(x - y) for x, y in zip(pxa, pxb)))
                x, y = i % wa, i // wa
                x0, y0, x1, y1 = min(x0, x), min(y0, y), max(x1, x), max(y1, y)
        if diff:
            print(f'{name}: {diff} pixels differ (largest channel difference {worst}), '
                  f'within x {x0}..{x1}, y {y0}..{y1} from the top-left')
            bad += 1
        else:
            print(f'{name}: same pixels')
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
