"""Writing generated files: PNG and JPEG encoding, atlases with their property lists, JSON, and the
record of everything written for the contact sheet. Files are only rewritten when their bytes change,
so a second run leaves them untouched."""
import io
import json
import os

import cairo
import numpy as np
from PIL import Image

import gfx


class Output:
    def __init__(self, root):
        self.root = root
        self.written = []  # (path, changed)
        self.sheet = []  # (name, cairo surface) for the contact sheet

    def path(self, rel):
        return os.path.join(self.root, rel)

    def write_bytes(self, rel, data):
        full = self.path(rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        old = None
        if os.path.exists(full):
            with open(full, "rb") as f:
                old = f.read()
        changed = old != data
        if changed:
            with open(full, "wb") as f:
                f.write(data)
        self.written.append((rel, changed))
        return changed

    def png(self, rel, surf, sheet_name=None):
        self.write_bytes(rel, png_bytes(surf))
        self.sheet.append((sheet_name or rel, surf))

    def jpeg(self, rel, surf, quality=85):
        img = to_pil(surf).convert("RGB")
        buf = io.BytesIO()
        img.save(buf, "JPEG", quality=quality, optimize=True, progressive=False, subsampling="4:2:0")
        self.write_bytes(rel, buf.getvalue())
        self.sheet.append((rel, surf))

    def json(self, rel, obj):
        self.write_bytes(rel, json_bytes(obj))

    def text(self, rel, s):
        self.write_bytes(rel, s.encode("utf-8"))


def to_pil(surf):
    """A cairo ARGB32 surface (premultiplied, native byte order) as a straight-alpha RGBA image."""
    surf.flush()
    w, h, stride = surf.get_width(), surf.get_height(), surf.get_stride()
    buf = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(h, stride)[:, : w * 4].reshape(h, w, 4)
    b, g, r, a = [buf[:, :, i].astype(np.float64) for i in range(4)]
    safe = np.where(a > 0, a, 1.0)
    out = np.zeros((h, w, 4), dtype=np.uint8)
    for i, ch in enumerate((r, g, b)):
        v = np.where(a > 0, np.clip(np.round(ch * 255.0 / safe), 0, 255), 0)
        out[:, :, i] = v.astype(np.uint8)
    out[:, :, 3] = a.astype(np.uint8)
    return Image.fromarray(out, "RGBA")


def png_bytes(surf):
    img = to_pil(surf)
    buf = io.BytesIO()
    # no text or time chunks: the same pixels always give the same bytes
    img.save(buf, "PNG", optimize=True)
    return buf.getvalue()


def _fmt(v):
    if isinstance(v, float):
        if v == int(v) and abs(v) < 1e15:
            return int(v)
        return float("%.4f" % v)
    if isinstance(v, dict):
        return {k: _fmt(x) for k, x in v.items()}
    if isinstance(v, (list, tuple)):
        return [_fmt(x) for x in v]
    return v


def json_bytes(obj):
    return (json.dumps(_fmt(obj), sort_keys=True, indent=1, ensure_ascii=False) + "\n").encode("utf-8")


# ---------------------------------------------------------------- atlases


def trimmed(surf):
    """The smallest part of a frame that holds every pixel that is not fully transparent, and where
    it lies in the frame: (surface, x, y). The frame itself when nothing can go."""
    w, h = surf.get_width(), surf.get_height()
    surf.flush()
    # ARGB32 in native (little-endian) order: every pixel's fourth byte is its alpha.
    alpha = np.frombuffer(surf.get_data(), np.uint8).reshape(h, surf.get_stride())[:, 3:w * 4:4]
    rows, cols = np.nonzero(alpha.any(axis=1))[0], np.nonzero(alpha.any(axis=0))[0]
    if len(rows) == 0:
        return surf, 0, 0
    x0, x1, y0, y1 = int(cols[0]), int(cols[-1]) + 1, int(rows[0]), int(rows[-1]) + 1
    if (x0, y0, x1, y1) == (0, 0, w, h):
        return surf, 0, 0
    part, ctx = gfx.surface(x1 - x0, y1 - y0)
    ctx.set_operator(cairo.OPERATOR_SOURCE)
    ctx.set_source_surface(surf, -x0, -y0)
    ctx.paint()
    return part, x0, y0


class Atlas:
    """Frames packed onto one texture by a shelf packer (tallest first), never rotated. A frame added
    with trim=True loses its fully transparent border; the plist keeps its source size and where the
    kept part lies, so it draws exactly as before."""

    def __init__(self, name, padding=2, widths=(256, 512, 1024, 2048)):
        self.name = name  # e.g. "res/images/main" -> main.png and main.plist
        self.padding = padding
        self.widths = widths
        self.frames = {}  # name -> the frame as drawn
        self.packed = {}  # name -> (the part packed, its x and y in the frame)

    def add(self, frame_name, surf, trim=False):
        if frame_name in self.frames:
            raise ValueError("frame %s added twice to %s" % (frame_name, self.name))
        self.frames[frame_name] = surf
        self.packed[frame_name] = trimmed(surf) if trim else (surf, 0, 0)

    def _pack(self, width):
        pad = self.padding
        order = sorted(((n, p[0]) for n, p in self.packed.items()),
                       key=lambda kv: (-kv[1].get_height(), -kv[1].get_width(), kv[0]))
        x, y, shelf_h = pad, pad, 0
        rects = {}
        for name, s in order:
            w, h = s.get_width(), s.get_height()
            if w + 2 * pad > width:
                return None
            if x + w + pad > width:
                x, y = pad, y + shelf_h + pad
                shelf_h = 0
            rects[name] = (x, y, w, h)
            x += w + pad
            shelf_h = max(shelf_h, h)
        return rects, y + shelf_h + pad

    def build(self):
        best = None
        for width in self.widths:
            r = self._pack(width)
            if r is None:
                continue
            rects, height = r
            key = (max(width, height), width * height, width)
            if best is None or key < best[0]:
                best = (key, width, height, rects)
        _, width, height, rects = best
        tex, ctx = gfx.surface(width, height)
        for name, (x, y, w, h) in rects.items():
            ctx.set_source_surface(self.packed[name][0], x, y)
            ctx.paint()
        return tex, rects

    def write(self, out):
        tex, rects = self.build()
        base = os.path.basename(self.name)
        out.write_bytes(self.name + ".png", png_bytes(tex))
        sources = {n: (p[1], p[2], self.frames[n].get_width(), self.frames[n].get_height())
                   for n, p in self.packed.items()}
        out.text(self.name + ".plist", plist_text(rects, base + ".png", tex.get_width(), tex.get_height(), sources))
        for name in sorted(self.frames):
            out.sheet.append((name, self.frames[name]))
        return tex


def _num(v):
    return ("%d" % v) if v == int(v) else ("%g" % v)


def plist_text(rects, texture_file, tw, th, sources=None):
    """The atlas's property list. `sources` gives, per trimmed frame, where its packed part lies in
    the frame and the frame's size (x, y, w, h); the offset is the part's centre from the frame's
    centre, y up."""
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
        "  <key>frames</key>",
        "  <dict>",
    ]
    for name in sorted(rects):
        x, y, w, h = rects[name]
        sx, sy, sw, sh = (sources or {}).get(name, (0, 0, w, h))
        ox, oy = sx + w / 2 - sw / 2, sh / 2 - (sy + h / 2)
        lines += [
            "    <key>%s</key>" % name,
            "    <dict>",
            "      <key>frame</key>",
            "      <string>{{%d,%d},{%d,%d}}</string>" % (x, y, w, h),
            "      <key>offset</key>",
            "      <string>{%s,%s}</string>" % (_num(ox), _num(oy)),
            "      <key>rotated</key>",
            "      <false/>",
            "      <key>sourceColorRect</key>",
            "      <string>{{%d,%d},{%d,%d}}</string>" % (sx, sy, w, h),
            "      <key>sourceSize</key>",
            "      <string>{%d,%d}</string>" % (sw, sh),
            "    </dict>",
        ]
    lines += [
        "  </dict>",
        "  <key>metadata</key>",
        "  <dict>",
        "    <key>format</key>",
        "    <integer>2</integer>",
        "    <key>size</key>",
        "    <string>{%d,%d}</string>" % (tw, th),
        "    <key>textureFileName</key>",
        "    <string>%s</string>" % texture_file,
        "  </dict>",
        "</dict>",
        "</plist>",
        "",
    ]
    return "\n".join(lines)


# ---------------------------------------------------------------- contact sheet


def contact_sheet(items, path, cell=150, cols=10):
    """Every frame and image with its name, on one PNG (scaled down to fit its cell)."""
    label_h = 30
    rows = (len(items) + cols - 1) // cols
    W, H = cols * cell, rows * (cell + label_h)
    surf, ctx = gfx.surface(W, H)
    ctx.set_source_rgb(0.93, 0.93, 0.95)
    ctx.paint()
    for i, (name, s) in enumerate(items):
        cx, cy = (i % cols) * cell, (i // cols) * (cell + label_h)
        # checker so transparency shows
        for yy in range(0, cell, 10):
            for xx in range(0, cell, 10):
                if (xx // 10 + yy // 10) % 2 == 0:
                    ctx.rectangle(cx + xx, cy + yy, 10, 10)
        ctx.set_source_rgb(0.85, 0.85, 0.88)
        ctx.fill()
        w, h = s.get_width(), s.get_height()
        sc = min(1.0, (cell - 6) / w, (cell - 6) / h)
        ctx.save()
        ctx.translate(cx + (cell - w * sc) / 2, cy + (cell - h * sc) / 2)
        ctx.scale(sc, sc)
        ctx.set_source_surface(s, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint()
        ctx.restore()
        label = name[len("res/images/"):] if name.startswith("res/images/") else os.path.basename(name)
        gfx.text(ctx, label, cx + cell / 2, cy + cell + 9, font=gfx.FONT_PLAIN, size=10, fill="#202020",
                 weight=gfx.Pango.Weight.NORMAL, max_w=cell - 4)
        gfx.text(ctx, "%dx%d" % (w, h), cx + cell / 2, cy + cell + 22, font=gfx.FONT_PLAIN, size=9,
                 fill="#606060", weight=gfx.Pango.Weight.NORMAL)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png_bytes(surf))
