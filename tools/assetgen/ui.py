"""Interface art: buttons with their states, panel frames, bars, badges, icons, the lucky wheel, the
alert and loading pieces."""
import math
import random

import cairo

import field
import gfx
from gfx import col, darken, lighten, set_col

CHOCO = col("#5a2d1e")


def grey_of(c):
    c = col(c)
    v = 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]
    return (v * 0.85 + 0.12, v * 0.85 + 0.12, v * 0.85 + 0.14, c[3])


# ---------------------------------------------------------------- icons (drawn into a box of size s)


def icon(ctx, kind, cx, cy, s, c="#ffffff", outline=None, lw=None):
    """Simple white glyphs for buttons; s is the glyph's half size."""
    ctx.save()
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    lw = lw or max(2.0, s * 0.16)

    def paint():
        if outline:
            set_col(ctx, outline)
            ctx.set_line_width(lw * 2)
            ctx.stroke_preserve()
        set_col(ctx, c)
        ctx.fill()

    if kind == "play":
        gfx.polygon(ctx, [(cx - s * 0.6, cy - s * 0.85), (cx + s * 0.9, cy), (cx - s * 0.6, cy + s * 0.85)], s * 0.18)
        paint()
    elif kind == "pause":
        gfx.rrect(ctx, cx - s * 0.62, cy - s * 0.8, s * 0.44, s * 1.6, s * 0.14)
        gfx.rrect(ctx, cx + s * 0.18, cy - s * 0.8, s * 0.44, s * 1.6, s * 0.14)
        paint()
    elif kind == "close":
        d = s * 0.72
        ctx.move_to(cx - d, cy - d)
        ctx.line_to(cx + d, cy + d)
        ctx.move_to(cx + d, cy - d)
        ctx.line_to(cx - d, cy + d)
        if outline:
            set_col(ctx, outline)
            ctx.set_line_width(s * 0.46 + lw * 2)
            ctx.stroke_preserve()
        set_col(ctx, c)
        ctx.set_line_width(s * 0.46)
        ctx.stroke()
    elif kind == "plus":
        w = s * 0.3
        pts = [(-w, -s), (w, -s), (w, -w), (s, -w), (s, w), (w, w), (w, s), (-w, s), (-w, w), (-s, w), (-s, -w), (-w, -w)]
        gfx.polygon(ctx, [(cx + x, cy + y) for x, y in pts], w * 0.5)
        paint()
    elif kind == "back":
        pts = [(-s, 0), (-0.05 * s, -0.85 * s), (-0.05 * s, -0.38 * s), (s * 0.9, -0.38 * s), (s * 0.9, 0.38 * s),
               (-0.05 * s, 0.38 * s), (-0.05 * s, 0.85 * s)]
        gfx.polygon(ctx, [(cx + x, cy + y) for x, y in pts], s * 0.14)
        paint()
    elif kind == "gear":
        n = 8
        pts = []
        for k in range(n * 4):
            a = math.radians(k * 360 / (n * 4) - 90 + 360 / (n * 8))
            r = s if (k % 4) in (1, 2) else s * 0.74
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        gfx.polygon(ctx, pts, s * 0.08)
        gfx.circle(ctx, cx, cy, s * 0.32)
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        paint()
    elif kind == "crown":
        pts = [(cx - s, cy + s * 0.6), (cx - s, cy - s * 0.5), (cx - s * 0.45, cy), (cx, cy - s * 0.85),
               (cx + s * 0.45, cy), (cx + s, cy - s * 0.5), (cx + s, cy + s * 0.6)]
        gfx.polygon(ctx, pts, s * 0.1)
        paint()
        for px, py in [(cx - s, cy - s * 0.62), (cx, cy - s * 0.98), (cx + s, cy - s * 0.62)]:
            gfx.circle(ctx, px, py, s * 0.16)
            paint()
    elif kind == "bag":
        gfx.rrect(ctx, cx - s * 0.85, cy - s * 0.4, s * 1.7, s * 1.35, s * 0.25)
        paint()
        ctx.new_sub_path()
        ctx.arc(cx, cy - s * 0.4, s * 0.45, math.pi, 2 * math.pi)
        set_col(ctx, outline or darken(c, 0.5))
        ctx.set_line_width(lw * 2.6 if outline else lw)
        ctx.stroke_preserve()
        set_col(ctx, c)
        ctx.set_line_width(lw)
        ctx.stroke()
        gfx.star(ctx, cx, cy + s * 0.28, s * 0.42, s * 0.18, 5)
        set_col(ctx, "#ff6fae")
        ctx.fill()
    elif kind == "share":
        pts = [(cx + s * 0.55, cy - s * 0.6), (cx - s * 0.6, cy), (cx + s * 0.55, cy + s * 0.6)]
        ctx.move_to(*pts[0])
        ctx.line_to(*pts[1])
        ctx.line_to(*pts[2])
        if outline:
            set_col(ctx, outline)
            ctx.set_line_width(lw * 3.2)
            ctx.stroke_preserve()
        set_col(ctx, c)
        ctx.set_line_width(lw * 1.2)
        ctx.stroke()
        for px, py in pts:
            gfx.circle(ctx, px, py, s * 0.3)
            paint()
    elif kind == "music":
        gfx.ellipse(ctx, cx - s * 0.45, cy + s * 0.55, s * 0.36, s * 0.28, -20)
        gfx.ellipse(ctx, cx + s * 0.55, cy + s * 0.35, s * 0.36, s * 0.28, -20)
        ctx.move_to(cx - s * 0.14, cy + s * 0.5)
        ctx.line_to(cx - s * 0.14, cy - s * 0.75)
        ctx.line_to(cx + s * 0.86, cy - s * 0.95)
        ctx.line_to(cx + s * 0.86, cy + s * 0.3)
        ctx.line_to(cx + s * 0.64, cy + s * 0.3)
        ctx.line_to(cx + s * 0.64, cy - s * 0.55)
        ctx.line_to(cx + s * 0.08, cy - s * 0.42)
        ctx.line_to(cx + s * 0.08, cy + s * 0.5)
        ctx.close_path()
        paint()
    elif kind == "speaker":
        pts = [(cx - s * 0.95, cy - s * 0.35), (cx - s * 0.45, cy - s * 0.35), (cx + s * 0.1, cy - s * 0.85),
               (cx + s * 0.1, cy + s * 0.85), (cx - s * 0.45, cy + s * 0.35), (cx - s * 0.95, cy + s * 0.35)]
        gfx.polygon(ctx, pts, s * 0.1)
        paint()
        for k, rr in enumerate((0.45, 0.8)):
            ctx.new_sub_path()
            ctx.arc(cx + s * 0.15, cy, s * rr, -0.8, 0.8)
            if outline:
                set_col(ctx, outline)
                ctx.set_line_width(lw * 2.6)
                ctx.stroke_preserve()
            set_col(ctx, c)
            ctx.set_line_width(lw)
            ctx.stroke()
    elif kind == "globe":
        gfx.circle(ctx, cx, cy, s)
        paint()
        set_col(ctx, outline or darken(c, 0.5))
        ctx.set_line_width(lw * 0.8)
        gfx.ellipse(ctx, cx, cy, s * 0.45, s * 0.98)
        ctx.stroke()
        ctx.move_to(cx - s, cy)
        ctx.line_to(cx + s, cy)
        ctx.move_to(cx, cy - s)
        ctx.line_to(cx, cy + s)
        ctx.stroke()
    elif kind == "trophy":
        ctx.move_to(cx - s * 0.7, cy - s * 0.85)
        ctx.line_to(cx + s * 0.7, cy - s * 0.85)
        ctx.curve_to(cx + s * 0.7, cy + s * 0.1, cx + s * 0.3, cy + s * 0.25, cx + s * 0.15, cy + s * 0.3)
        ctx.line_to(cx + s * 0.15, cy + s * 0.6)
        ctx.line_to(cx + s * 0.5, cy + s * 0.65)
        ctx.line_to(cx + s * 0.5, cy + s * 0.9)
        ctx.line_to(cx - s * 0.5, cy + s * 0.9)
        ctx.line_to(cx - s * 0.5, cy + s * 0.65)
        ctx.line_to(cx - s * 0.15, cy + s * 0.6)
        ctx.line_to(cx - s * 0.15, cy + s * 0.3)
        ctx.curve_to(cx - s * 0.3, cy + s * 0.25, cx - s * 0.7, cy + s * 0.1, cx - s * 0.7, cy - s * 0.85)
        ctx.close_path()
        paint()
        for sg in (-1, 1):
            ctx.new_sub_path()
            ctx.arc(cx + sg * s * 0.72, cy - s * 0.45, s * 0.28, -math.pi / 2, math.pi / 2) if sg > 0 else \
                ctx.arc_negative(cx + sg * s * 0.72, cy - s * 0.45, s * 0.28, -math.pi / 2, math.pi / 2)
            set_col(ctx, c)
            ctx.set_line_width(lw)
            ctx.stroke()
    elif kind == "doc":
        gfx.rrect(ctx, cx - s * 0.7, cy - s * 0.95, s * 1.4, s * 1.9, s * 0.18)
        paint()
        set_col(ctx, outline or darken(c, 0.5))
        ctx.set_line_width(lw * 0.8)
        for k in range(4):
            y = cy - s * 0.5 + k * s * 0.35
            ctx.move_to(cx - s * 0.4, y)
            ctx.line_to(cx + s * (0.4 if k < 3 else 0.1), y)
        ctx.stroke()
    elif kind == "check":
        ctx.move_to(cx - s * 0.8, cy)
        ctx.line_to(cx - s * 0.2, cy + s * 0.6)
        ctx.line_to(cx + s * 0.85, cy - s * 0.6)
        if outline:
            set_col(ctx, outline)
            ctx.set_line_width(s * 0.55)
            ctx.stroke_preserve()
        set_col(ctx, c)
        ctx.set_line_width(s * 0.32)
        ctx.stroke()
    ctx.restore()


def coin(d=44):
    s, ctx = gfx.surface(d, d)
    c, r = d / 2, d / 2 - 1.5
    gfx.circle(ctx, c, c, r)
    ctx.set_source(gfx.radial(c - r * 0.4, c - r * 0.4, 1, c, c, r, [(0, "#fff6b8"), (0.55, "#ffcc2e"), (1, "#d98b00")]))
    ctx.fill()
    gfx.outline_circle(ctx, c, c, r + 1, "#8a5200", 1.6)
    gfx.outline_circle(ctx, c, c, r * 0.72, "#e09a00", max(1.0, d * 0.04))
    gfx.star(ctx, c, c + 0.5, r * 0.45, r * 0.2, 5, round_=0.8)
    set_col(ctx, "#fff3a8")
    ctx.fill_preserve()
    set_col(ctx, "#c27800")
    ctx.set_line_width(1.0)
    ctx.stroke()
    gfx.ellipse(ctx, c - r * 0.35, c - r * 0.45, r * 0.3, r * 0.15, -35)
    set_col(ctx, "#ffffff", 0.75)
    ctx.fill()
    return s


def diamond(w=32, h=28):
    s, ctx = gfx.surface(w, h)
    top, mid = 2, h * 0.36
    pts = [(w * 0.22, top), (w * 0.78, top), (w - 2, mid), (w / 2, h - 2), (2, mid)]
    gfx.polygon(ctx, pts, 1.0)
    ctx.set_source(gfx.linear(0, 0, w, h, [(0, "#b8f4ff"), (0.5, "#4fc3ff"), (1, "#2a6fe0")]))
    ctx.fill_preserve()
    set_col(ctx, "#1b3e8a")
    ctx.set_line_width(1.4)
    ctx.stroke()
    set_col(ctx, "#ffffff", 0.7)
    ctx.set_line_width(1.0)
    ctx.move_to(2, mid)
    ctx.line_to(w - 2, mid)
    ctx.move_to(w * 0.22, top)
    ctx.line_to(w * 0.38, mid)
    ctx.line_to(w / 2, h - 2)
    ctx.line_to(w * 0.62, mid)
    ctx.line_to(w * 0.78, top)
    ctx.stroke()
    gfx.sparkle(ctx, w * 0.3, h * 0.3, 3.5)
    return s


def energy(held, d=54):
    """One unit of energy: a glossy lightning badge, or its empty socket."""
    s, ctx = gfx.surface(d, d)
    c, r = d / 2, d / 2 - 2
    if held:
        gfx.circle(ctx, c, c, r)
        ctx.set_source(gfx.radial(c - r * 0.35, c - r * 0.4, 1, c, c, r, [(0, "#ff9fd0"), (0.6, "#ff4f9a"), (1, "#c41f6a")]))
        ctx.fill()
        gfx.outline_circle(ctx, c, c, r + 1, "#6e0f3b", 2)
        ctx.save()
        gfx.bolt(ctx, c, c, r * 0.68)
        ctx.set_source(gfx.linear(0, c - r, 0, c + r, [(0, "#fffbd0"), (1, "#ffc21a")]))
        ctx.fill_preserve()
        set_col(ctx, "#8a4b00")
        ctx.set_line_width(1.6)
        ctx.stroke()
        ctx.restore()
        gfx.ellipse(ctx, c - r * 0.35, c - r * 0.5, r * 0.35, r * 0.18, -30)
        set_col(ctx, "#ffffff", 0.7)
        ctx.fill()
    else:
        gfx.circle(ctx, c, c, r)
        ctx.set_source(gfx.radial(c, c + r * 0.3, 1, c, c, r, [(0, "#d8d0dc"), (1, "#a89cb0")]))
        ctx.fill()
        gfx.outline_circle(ctx, c, c, r + 1, "#6f6478", 2)
        gfx.bolt(ctx, c, c, r * 0.68)
        set_col(ctx, "#8f8398")
        ctx.fill()
    return s


# ---------------------------------------------------------------- buttons


def slab_button(w, h, colour, label=None, icon_kind=None, pressed=False, dim=False, size=None, sub=None,
                icon_scale=1.0, label_col="#ffffff", radius=None, icon_col="#ffffff"):
    """A pressable candy slab; the pressed state sinks into its lip and darkens a little."""
    s, ctx = gfx.surface(w, h)
    c = col(colour)
    if dim:
        c = grey_of(c)
    depth = 7.0
    r = radius if radius is not None else (h - depth) / 2
    gfx.drop_shadow(ctx, lambda: gfx.rrect(ctx, 3, 4, w - 6, h - 6, r), dy=1, blur=3, a=0.22)
    if pressed:
        # the face sits lower, on a thinner lip
        ctx.save()
        ctx.translate(0, depth * 0.65)
        gfx.glossy_rrect(ctx, 2, 0, w - 4, h - depth * 0.65 - 2, r, darken(c, 0.08), depth=depth * 0.35,
                         border_col=darken(c, 0.62), gloss=0.35)
        ctx.restore()
        oy = depth * 0.65
    else:
        gfx.glossy_rrect(ctx, 2, 0, w - 4, h - 2, r, c, depth=depth, border_col=darken(c, 0.62))
        oy = 0
    face_cy = oy + (h - depth - 2) / 2 + 0.5
    outline_c = darken(c, 0.62)
    content = []
    if icon_kind:
        content.append(("icon", (h - depth) * 0.26 * icon_scale))
    if label:
        content.append(("label", 0))
    # lay out icon then label side by side, centred
    fsize = size or (h - depth) * 0.42
    lw_label = 0
    if label:
        lw_label = min(gfx.text_extents(ctx, label, size=fsize)[0], w - 36 - (h * 0.6 if icon_kind else 0))
    isz = (h - depth) * 0.26 * icon_scale
    gap = 10 if (label and icon_kind) else 0
    total = (2 * isz if icon_kind else 0) + gap + lw_label
    x = w / 2 - total / 2
    label_cy = face_cy - (fsize * 0.3 if sub else 0)
    if icon_kind:
        icon(ctx, icon_kind, x + isz, face_cy, isz, icon_col, outline=outline_c, lw=max(1.5, isz * 0.12))
        x += 2 * isz + gap
    if label:
        gfx.text(ctx, label, x + lw_label / 2, label_cy, size=fsize, fill=label_col, outline=(outline_c, 2.2),
                 shadow=(0, 2, alpha_(outline_c, 0.5)), max_w=w - 36 - (h * 0.6 if icon_kind else 0))
    if sub:
        gfx.text(ctx, sub, w / 2, label_cy + fsize * 0.8, font=gfx.FONT_JP, size=fsize * 0.56, fill="#ffffff",
                 outline=(outline_c, 1.6), max_w=w - 30)
    return s


def alpha_(c, a):
    return gfx.alpha(c, a)


def round_button(d, colour, icon_kind, pressed=False, icon_scale=1.0):
    s, ctx = gfx.surface(d, d + 6)
    c = col(colour)
    depth = 6.0
    oy = depth * 0.6 if pressed else 0
    cx, r = d / 2, d / 2 - 3
    # lip
    gfx.circle(ctx, cx, r + 3 + depth, r)
    set_col(ctx, "#3b1a10", 0.25)
    ctx.fill()
    gfx.circle(ctx, cx, r + 2 + depth, r)
    set_col(ctx, darken(c, 0.4))
    ctx.fill()
    face = darken(c, 0.08) if pressed else c
    cy = r + 2 + oy
    gfx.circle(ctx, cx, cy, r)
    ctx.set_source(gfx.radial(cx - r * 0.3, cy - r * 0.45, 1, cx, cy, r * 1.05,
                              [(0, lighten(face, 0.5)), (0.6, face), (1, darken(face, 0.15))]))
    ctx.fill()
    gfx.ellipse(ctx, cx, cy - r * 0.52, r * 0.62, r * 0.3)
    ctx.set_source(gfx.linear(0, cy - r * 0.85, 0, cy - r * 0.2, [(0, (1, 1, 1, 0.6)), (1, (1, 1, 1, 0.05))]))
    ctx.fill()
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, math.pi, 2 * math.pi)
    ctx.arc(cx, r + 2 + depth, r, 0, math.pi)
    ctx.close_path()
    set_col(ctx, darken(c, 0.62))
    ctx.set_line_width(3)
    ctx.stroke()
    gfx.outline_circle(ctx, cx, cy, r + 1.5, darken(c, 0.62), 3)
    icon(ctx, icon_kind, cx, cy, r * 0.5 * icon_scale, "#ffffff", outline=darken(c, 0.62), lw=max(1.5, r * 0.06))
    return s


def switch_button(label, colour, lit, jp=False):
    """One half of an on/off or language pair: lit when chosen, dim otherwise."""
    w, h = 150, 70
    fnt = gfx.FONT_JP if jp else gfx.FONT_DISPLAY
    s, ctx = gfx.surface(w, h)
    c = col(colour) if lit else col("#c9bfd0")
    depth = 6.0
    if lit:
        gfx.glossy_rrect(ctx, 2, 0, w - 4, h - 2, 22, c, depth=depth, border_col=darken(c, 0.62))
        oc = darken(c, 0.62)
        gfx.text(ctx, label, w / 2, (h - depth) / 2, font=fnt, size=26 if not jp else 25, fill="#ffffff",
                 outline=(oc, 2.2), shadow=(0, 2, alpha_(oc, 0.5)), max_w=w - 24)
    else:
        ctx.save()
        ctx.translate(0, depth * 0.65)
        gfx.glossy_rrect(ctx, 2, 0, w - 4, h - 2 - depth * 0.65, 22, c, depth=depth * 0.35,
                         border_col="#8d8196", gloss=0.25)
        ctx.restore()
        gfx.text(ctx, label, w / 2, (h - depth) / 2 + depth * 0.6, font=fnt, size=26 if not jp else 25,
                 fill="#f4f0f6", outline=("#8d8196", 1.8), max_w=w - 24)
    return s


# ---------------------------------------------------------------- panels and plates


def panel_frame(w=160, h=160, fill="cream", border="pink", r=34, inner=True):
    """A popup frame made for nine-slicing (corners of r + 12 keep their shape)."""
    s, ctx = gfx.surface(w, h)
    gfx.drop_shadow(ctx, lambda: gfx.rrect(ctx, 6, 8, w - 12, h - 14, r), dy=2, blur=5, a=0.35)
    gfx.rrect(ctx, 3, 3, w - 6, h - 9, r)
    ctx.set_source(gfx.linear(0, 0, 0, h, [(0, lighten(border, 0.25)), (1, darken(border, 0.15))]))
    ctx.fill_preserve()
    set_col(ctx, "choco")
    ctx.set_line_width(3)
    ctx.stroke()
    gfx.rrect(ctx, 13, 13, w - 26, h - 29, r - 10)
    ctx.set_source(gfx.linear(0, 13, 0, h - 16, [(0, "#ffffff"), (0.25, col(fill)), (1, darken(fill, 0.05))]))
    ctx.fill_preserve()
    set_col(ctx, darken(border, 0.35))
    ctx.set_line_width(2)
    ctx.stroke()
    if inner:
        # a dotted stitch just inside the border
        ctx.save()
        gfx.rrect(ctx, 8, 8, w - 16, h - 19, r - 5)
        ctx.set_dash([0.1, 7])
        ctx.set_line_width(3)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        set_col(ctx, "#ffffff", 0.85)
        ctx.stroke()
        ctx.restore()
    return s


def plate(w, h, fill="#5a2d1e", a=0.55, r=None, border="#ffffff", ba=0.7):
    """A soft translucent plate for numbers and rows."""
    s, ctx = gfx.surface(w, h)
    r = h / 2 if r is None else r
    gfx.rrect(ctx, 2, 2, w - 4, h - 4, r)
    set_col(ctx, fill, a)
    ctx.fill_preserve()
    set_col(ctx, border, ba)
    ctx.set_line_width(2.5)
    ctx.stroke()
    gfx.rrect(ctx, 6, 5, w - 12, (h - 10) * 0.45, r * 0.7)
    set_col(ctx, "#ffffff", 0.12)
    ctx.fill()
    return s


def ribbon(w=420, h=96, colour="pink"):
    """A title ribbon with folded tails."""
    s, ctx = gfx.surface(w, h)
    c = col(colour)
    tail = 44
    band_top, band_h = 8, h - 30
    for sg in (-1, 1):
        x0 = 0 if sg < 0 else w - tail - 10
        pts = [(x0, band_top + 18), (x0 + tail + 10, band_top + 18), (x0 + tail + 10, band_top + band_h + 16),
               (x0, band_top + band_h + 16), (x0 + (16 if sg < 0 else tail - 6), band_top + band_h / 2 + 17)]
        if sg > 0:
            pts = [(w, band_top + 18), (w - tail - 10, band_top + 18), (w - tail - 10, band_top + band_h + 16),
                   (w, band_top + band_h + 16), (w - 16, band_top + band_h / 2 + 17)]
        gfx.polygon(ctx, pts, 3)
        set_col(ctx, darken(c, 0.3))
        ctx.fill_preserve()
        set_col(ctx, "choco")
        ctx.set_line_width(2.5)
        ctx.stroke()
    gfx.rrect(ctx, tail - 6, band_top, w - 2 * tail + 12, band_h, 16)
    ctx.set_source(gfx.linear(0, band_top, 0, band_top + band_h, [(0, lighten(c, 0.35)), (0.55, c), (1, darken(c, 0.12))]))
    ctx.fill_preserve()
    set_col(ctx, "choco")
    ctx.set_line_width(3)
    ctx.stroke()
    gfx.rrect(ctx, tail + 4, band_top + 5, w - 2 * tail - 8, band_h * 0.38, 10)
    set_col(ctx, "#ffffff", 0.3)
    ctx.fill()
    ctx.save()
    gfx.rrect(ctx, tail, band_top + 4, w - 2 * tail, band_h - 8, 12)
    ctx.set_dash([0.1, 8])
    ctx.set_line_width(2.5)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    set_col(ctx, "#ffffff", 0.8)
    ctx.stroke()
    ctx.restore()
    return s


def candy_plate(w=100, h=70, colour="#e0468a"):
    """A glossy plate for numbers on light panels (nine-sliced, caps of 30 by 22)."""
    s, ctx = gfx.surface(w, h)
    c = col(colour)
    gfx.rrect(ctx, 2, 2, w - 4, h - 4, 24)
    ctx.set_source(gfx.linear(0, 0, 0, h, [(0, darken(c, 0.25)), (0.35, c), (1, lighten(c, 0.15))]))
    ctx.fill_preserve()
    set_col(ctx, "choco")
    ctx.set_line_width(3)
    ctx.stroke()
    gfx.rrect(ctx, 7, 6, w - 14, h * 0.32, 12)
    set_col(ctx, "#000000", 0.12)
    ctx.fill()
    gfx.rrect(ctx, 8, h - 14, w - 16, 6, 3)
    set_col(ctx, "#ffffff", 0.35)
    ctx.fill()
    return s


def framed_tile(d, radius, colours, edge, edge_w, inset, inner_radius, inner, inner_w, dash=None):
    """A d x d rounded tile: a top-to-bottom gradient, an outer edge and an inner line (dashed when
    asked). Returns the surface and its context for more drawing."""
    s, ctx = gfx.surface(d, d)
    gfx.rrect(ctx, 2, 2, d - 4, d - 4, radius)
    ctx.set_source(gfx.linear(0, 0, 0, d, [(0, colours[0]), (1, colours[1])]))
    ctx.fill_preserve()
    set_col(ctx, edge)
    ctx.set_line_width(edge_w)
    ctx.stroke()
    gfx.rrect(ctx, inset, inset, d - 2 * inset, d - 2 * inset, inner_radius)
    set_col(ctx, *inner)
    ctx.set_line_width(inner_w)
    if dash:
        ctx.set_dash(dash)
    ctx.stroke()
    return s, ctx


def prop_tile():
    """The tile a prop icon sits on (icon centred at 46, 46)."""
    s, _ = framed_tile(92, 22, ("#ffffff", "#ffe3ef"), "#ff8fc0", 3.5, 8, 17, ("#ffd0e4", 0.9), 2)
    return s


def prop_slot(d=80):
    """A slot for a prop in the play field's top bar (icon centred at 40, 40)."""
    s, _ = framed_tile(d, 20, ("#fff7fb", "#ffd6e8"), "#5a2d1e", 3, 8, 15, ("#ff9cc8", 0.6), 2, [5, 4])
    return s


def pick_slot():
    """A chosen-prop slot in the prop selection (same footprint as a tile, dashed inside)."""
    s, ctx = framed_tile(92, 22, ("#fff9e6", "#ffe9b0"), "#e0a000", 3.5, 10, 16, ("#e0a000", 0.6), 2.5, [6, 5])
    ctx.set_dash([])
    icon(ctx, "plus", 46, 46, 14, "#f4cd6a")
    return s


def ringed_disc(d, inset, light, stops, ring, ring_gap, ring_width):
    """A disc lit from its top left (`light` sets how far), with a ring around it: surface, context, centre."""
    s, ctx = gfx.surface(d, d)
    c, r = d / 2, d / 2 - inset
    gfx.circle(ctx, c, c, r)
    ctx.set_source(gfx.radial(c - light, c - light * 1.25, light / 4, c, c, r, stops))
    ctx.fill()
    gfx.outline_circle(ctx, c, c, r + ring_gap, ring, ring_width)
    return s, ctx, c


def count_badge(d=36):
    s, _, _ = ringed_disc(d, 1.5, 4, [(0, "#ffffff"), (1, "#ffe27a")], "#c27800", 1, 2.2)
    return s


# ---------------------------------------------------------------- bars


def bar_fill(w, h, stops, stripes=True, r=None):
    s, ctx = gfx.surface(w, h)
    r = h / 2 if r is None else r
    gfx.rrect(ctx, 1, 1, w - 2, h - 2, r)
    ctx.save()
    ctx.clip_preserve()
    ctx.set_source(gfx.linear(0, 0, w, 0, stops))
    ctx.fill()
    if stripes:
        for x in range(-h, w + h, 16):
            ctx.move_to(x, h)
            ctx.line_to(x + 8, h)
            ctx.line_to(x + 8 + h, 0)
            ctx.line_to(x + h, 0)
            ctx.close_path()
        set_col(ctx, "#ffffff", 0.18)
        ctx.fill()
    ctx.rectangle(0, 0, w, h * 0.45)
    ctx.set_source(gfx.linear(0, 0, 0, h * 0.45, [(0, (1, 1, 1, 0.6)), (1, (1, 1, 1, 0.1))]))
    ctx.fill()
    ctx.rectangle(0, h * 0.7, w, h * 0.3)
    set_col(ctx, "#000000", 0.12)
    ctx.fill()
    ctx.restore()
    return s


def bar_trough(w, h, r=None):
    s, ctx = gfx.surface(w, h)
    r = h / 2 if r is None else r
    gfx.rrect(ctx, 1.5, 1.5, w - 3, h - 3, r)
    ctx.set_source(gfx.linear(0, 0, 0, h, [(0, "#3a1d33"), (1, "#6b4060")]))
    ctx.fill_preserve()
    set_col(ctx, "#ffffff", 0.9)
    ctx.set_line_width(3)
    ctx.stroke()
    return s


# ---------------------------------------------------------------- the lucky wheel

WHEEL = 560


def luck_wheel():
    """Twelve segments, a segment's middle every 30 degrees from the top (the prize icons sit at
    radius 225 on those middles, the game adds them)."""
    s, ctx = gfx.surface(WHEEL, WHEEL)
    c = WHEEL / 2
    R = c - 6
    cols = ["#ff6fae", "#ffd84a", "#53b9ff", "#46d6a4", "#9b6bff", "#ff9a3c"]
    gfx.drop_shadow(ctx, lambda: gfx.circle(ctx, c, c, R), dy=4, blur=5, a=0.3)
    gfx.circle(ctx, c, c, R)
    ctx.set_source(gfx.radial(c, c, R * 0.8, c, c, R, [(0, "#ff7fb8"), (1, "#c2306e")]))
    ctx.fill()
    inner = R - 22
    # segment k spans 30 degrees centred on k * 30 degrees clockwise from the top, offset like the icons
    off = 240.38 % 30
    for k in range(12):
        a_mid = math.radians(k * 30 + off - 90)
        a0, a1 = a_mid - math.radians(15), a_mid + math.radians(15)
        ctx.move_to(c, c)
        ctx.arc(c, c, inner, a0, a1)
        ctx.close_path()
        base = col(cols[k % 6])
        ctx.set_source(gfx.radial(c, c, 20, c, c, inner, [(0, lighten(base, 0.7)), (0.6, lighten(base, 0.25)), (1, base)]))
        ctx.fill_preserve()
        set_col(ctx, "#ffffff")
        ctx.set_line_width(4)
        ctx.stroke()
    gfx.outline_circle(ctx, c, c, inner + 3, "#ffffff", 6)
    # light bulbs on the rim
    for k in range(24):
        a = math.radians(k * 15 + off - 90 + 7.5)
        x, y = c + (R - 11) * math.cos(a), c + (R - 11) * math.sin(a)
        gfx.circle(ctx, x, y, 5.5)
        ctx.set_source(gfx.radial(x - 1.5, y - 1.5, 0.5, x, y, 5.5,
                                  [(0, "#ffffff"), (1, "#ffe066" if k % 2 == 0 else "#fff7d0")]))
        ctx.fill()
    gfx.outline_circle(ctx, c, c, R + 1.5, "choco", 3)
    # hub
    gfx.circle(ctx, c, c, 46)
    ctx.set_source(gfx.radial(c - 14, c - 16, 2, c, c, 46, [(0, "#fff6b8"), (0.6, "#ffc93c"), (1, "#d98b00")]))
    ctx.fill()
    gfx.outline_circle(ctx, c, c, 47, "choco", 3)
    gfx.star(ctx, c, c + 2, 30, 13, 5, round_=2)
    set_col(ctx, "#ffffff")
    ctx.fill_preserve()
    set_col(ctx, "#d98b00")
    ctx.set_line_width(2)
    ctx.stroke()
    return s


def luck_pointer():
    """Points up into the wheel at its bottom, where the prize is read."""
    w, h = 76, 96
    s, ctx = gfx.surface(w, h)
    pts = [(w / 2, 3), (w - 6, 52), (w / 2 + 18, h - 16), (w / 2 - 18, h - 16), (6, 52)]
    gfx.drop_shadow(ctx, lambda: gfx.polygon(ctx, pts, 8), dy=3, blur=3, a=0.3)
    gfx.polygon(ctx, pts, 8)
    ctx.set_source(gfx.linear(0, 0, w, 0, [(0, "#ff4b5c"), (0.45, "#ff9aa5"), (0.55, "#ff4b5c"), (1, "#c21f35")]))
    ctx.fill_preserve()
    set_col(ctx, "choco")
    ctx.set_line_width(3)
    ctx.stroke()
    gfx.circle(ctx, w / 2, 58, 12)
    ctx.set_source(gfx.radial(w / 2 - 3, 55, 1, w / 2, 58, 12, [(0, "#ffffff"), (1, "#ffd84a")]))
    ctx.fill_preserve()
    set_col(ctx, "choco")
    ctx.set_line_width(2)
    ctx.stroke()
    return s


def coin_pack(n, pressed=False):
    """The card of a coin pack (1500, 5000, 10000 coins)."""
    amount = {1: "1500", 2: "5000", 3: "10000"}[n]
    w, h = 184, 150
    s, ctx = gfx.surface(w, h)
    c = col(["#ffb84d", "#ff8fc0", "#9b8bff"][n - 1])
    depth = 7.0
    gfx.drop_shadow(ctx, lambda: gfx.rrect(ctx, 4, 5, w - 8, h - 8, 24), dy=1, blur=3, a=0.22)
    if pressed:
        ctx.save()
        ctx.translate(0, depth * 0.65)
        gfx.glossy_rrect(ctx, 2, 0, w - 4, h - 2 - depth * 0.65, 24, darken(c, 0.08), depth=depth * 0.35,
                         border_col=darken(c, 0.62), gloss=0.35)
        ctx.restore()
    else:
        gfx.glossy_rrect(ctx, 2, 0, w - 4, h - 2, 24, c, depth=depth, border_col=darken(c, 0.62), gloss=0.45)
    oy = depth * 0.65 if pressed else 0
    cs = coin(36)
    piles = [[(0, 0)], [(-16, 4), (16, 4), (0, -6)], [(-28, 6), (0, 6), (28, 6), (-14, -8), (14, -8), (0, -22)]][n - 1]
    for dx, dy in piles:
        ctx.set_source_surface(cs, w / 2 - 18 + dx, 46 - 18 + dy + oy)
        ctx.paint()
    gfx.text(ctx, amount, w / 2, 96 + oy, size=30, fill="#ffffff", outline=(darken(c, 0.62), 2.4),
             shadow=(0, 2, alpha_(darken(c, 0.62), 0.5)))
    gfx.text(ctx, "COINS", w / 2, 123 + oy, size=15, fill="#fff4d0", outline=(darken(c, 0.62), 1.6))
    return s


def board(d=160):
    """The cream board the prop tiles sit on (nine-sliced, caps of 40)."""
    s, ctx = gfx.surface(d, d)
    gfx.rrect(ctx, 3, 3, d - 6, d - 6, 30)
    ctx.set_source(gfx.linear(0, 0, 0, d, [(0, (1, 1, 1, 0.88)), (1, (1, 0.94, 0.97, 0.88))]))
    ctx.fill_preserve()
    set_col(ctx, "#ff8fc0")
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.save()
    gfx.rrect(ctx, 11, 11, d - 22, d - 22, 22)
    ctx.set_dash([0.1, 8])
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(3)
    set_col(ctx, "#ffb3d6")
    ctx.stroke()
    ctx.restore()
    return s


def fever_icon(d=44):
    s, ctx = gfx.surface(d, d)
    c = d / 2
    gfx.circle(ctx, c, c, c - 2)
    ctx.set_source(gfx.radial(c - 4, c - 5, 1, c, c, c - 2, [(0, "#fff3a0"), (0.6, "#ff9a1a"), (1, "#e0204a")]))
    ctx.fill()
    gfx.outline_circle(ctx, c, c, c - 1, "#5a0010", 2)
    field.symbol(ctx, "fever", c, c + 1, c * 0.55)
    return s


def glow_strip(w=45, h=36):
    """The glow behind the rich progress bar (caps 19 at the sides, 17 at the top)."""
    s, ctx = gfx.surface(w, h)
    gfx.rrect(ctx, 1, 1, w - 2, h - 2, 16)
    ctx.set_source(gfx.radial(w / 2, h / 2, 2, w / 2, h / 2, w / 2, [(0, (1, 0.9, 0.4, 0.85)), (1, (1, 0.6, 0.2, 0.0))]))
    ctx.fill()
    return s


# ---------------------------------------------------------------- alert, loading and start bars


def tips_panel():
    w, h = 583, 621
    s, ctx = gfx.surface(w, h)
    gfx.drop_shadow(ctx, lambda: gfx.rrect(ctx, 10, 34, w - 20, h - 44, 40), dy=3, blur=6, a=0.35)
    gfx.rrect(ctx, 6, 30, w - 12, h - 40, 40)
    ctx.set_source(gfx.linear(0, 30, 0, h, [(0, "#ff9cc8"), (1, "#ff6fae")]))
    ctx.fill_preserve()
    set_col(ctx, "choco")
    ctx.set_line_width(3.5)
    ctx.stroke()
    gfx.rrect(ctx, 22, 82, w - 44, h - 112, 28)
    ctx.set_source(gfx.linear(0, 82, 0, h - 30, [(0, "#fffdf8"), (1, "#fff0dc")]))
    ctx.fill_preserve()
    set_col(ctx, "#d93d83")
    ctx.set_line_width(2.5)
    ctx.stroke()
    # title band: the title is drawn centred 39 units below the top
    gfx.rrect(ctx, 110, 8, w - 220, 64, 24)
    ctx.set_source(gfx.linear(0, 8, 0, 72, [(0, "#fff3a8"), (1, "#ffc93c")]))
    ctx.fill_preserve()
    set_col(ctx, "choco")
    ctx.set_line_width(3)
    ctx.stroke()
    gfx.rrect(ctx, 124, 14, w - 248, 22, 11)
    set_col(ctx, "#ffffff", 0.45)
    ctx.fill()
    ctx.save()
    gfx.rrect(ctx, 14, 38, w - 28, h - 56, 34)
    ctx.set_dash([0.1, 8])
    ctx.set_line_width(3)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    set_col(ctx, "#ffffff", 0.9)
    ctx.stroke()
    ctx.restore()
    return s


def loading_background(d=180):
    s, ctx = gfx.surface(d, d)
    c, r = d / 2, d / 2 - 4
    gfx.circle(ctx, c, c, r)
    ctx.set_source(gfx.radial(c, c - 20, 10, c, c, r, [(0, "#5a3a7a"), (1, "#2a1640")]))
    ctx.fill()
    gfx.outline_circle(ctx, c, c, r + 2, "#ff9cc8", 4)
    gfx.outline_circle(ctx, c, c, r - 4, "#ffffff", 1.5)
    gfx.ellipse(ctx, c, c - r * 0.6, r * 0.55, r * 0.18)
    set_col(ctx, "#ffffff", 0.12)
    ctx.fill()
    return s


def loading_light(d=150):
    """Eight candy dots of falling brightness: turned by any multiple of 45 degrees it looks the same
    shape, so stepping it an eighth at a time reads as a smooth spin."""
    s, ctx = gfx.surface(d, d)
    c = d / 2
    cols = ["#ff6fae", "#ffd84a", "#53b9ff", "#46d6a4", "#9b6bff", "#ff9a3c", "#ff6fae", "#ffd84a"]
    for k in range(8):
        a = math.radians(-90 + k * 45)
        x, y = c + d * 0.34 * math.cos(a), c + d * 0.34 * math.sin(a)
        rr = d * (0.105 - k * 0.008)
        fade = 1.0 - k * 0.1
        gfx.circle(ctx, x, y, rr)
        ctx.set_source(gfx.radial(x - rr * 0.3, y - rr * 0.35, 0.5, x, y, rr,
                                  [(0, (1, 1, 1, fade)), (1, gfx.alpha(cols[k], fade))]))
        ctx.fill()
    return s


def loading_panel():
    """The message strip (640 x 88, stretched through rows 40 to 48 and columns 315 to 325)."""
    w, h = 640, 88
    s, ctx = gfx.surface(w, h)
    fade = gfx.linear(0, 0, w, 0, [(0, (0.16, 0.07, 0.2, 0.0)), (0.16, (0.16, 0.07, 0.2, 0.86)),
                                   (0.84, (0.16, 0.07, 0.2, 0.86)), (1, (0.16, 0.07, 0.2, 0.0))])
    ctx.rectangle(0, 6, w, h - 12)
    ctx.set_source(fade)
    ctx.fill()
    for y in (3, h - 6):
        ctx.rectangle(0, y, w, 3)
        ctx.set_source(gfx.linear(0, 0, w, 0, [(0, (1, 0.44, 0.68, 0)), (0.2, (1, 0.44, 0.68, 1)), (0.8, (1, 0.44, 0.68, 1)),
                                               (1, (1, 0.44, 0.68, 0))]))
        ctx.fill()
    # sparkles only in the fixed corners, away from the stretched rows and columns
    for x, y in [(110, 22), (530, 66), (150, 70), (490, 20)]:
        gfx.sparkle(ctx, x, y, 5, "#ffe9f4", 0.8)
    return s


def arrow_right(w=44, h=52):
    s, ctx = gfx.surface(w, h)
    pts = [(4, h * 0.32), (w * 0.5, h * 0.32), (w * 0.5, 4), (w - 4, h / 2), (w * 0.5, h - 4), (w * 0.5, h * 0.68),
           (4, h * 0.68)]
    gfx.polygon(ctx, pts, 3)
    ctx.set_source(gfx.linear(0, 0, 0, h, [(0, "#ffb3d6"), (1, "#ff5fa2")]))
    ctx.fill_preserve()
    set_col(ctx, "choco")
    ctx.set_line_width(2.5)
    ctx.stroke()
    return s


def start_bar(bg):
    """The loading bar pieces: 84 x 28 with caps of 25 (sides) and 9 (top and bottom)."""
    w, h = 84, 28
    s, ctx = gfx.surface(w, h)
    if bg:
        gfx.rrect(ctx, 1.5, 1.5, w - 3, h - 3, 12)
        ctx.set_source(gfx.linear(0, 0, 0, h, [(0, "#f6d8e6"), (1, "#ffeef6")]))
        ctx.fill_preserve()
        set_col(ctx, "#d93d83")
        ctx.set_line_width(2.5)
        ctx.stroke()
    else:
        gfx.rrect(ctx, 1, 1, w - 2, h - 2, 12)
        ctx.set_source(gfx.linear(0, 0, 0, h, [(0, "#ffb3d6"), (0.5, "#ff5fa2"), (1, "#e0468a")]))
        ctx.fill()
        gfx.rrect(ctx, 6, 4, w - 12, 7, 4)
        set_col(ctx, "#ffffff", 0.55)
        ctx.fill()
    return s


def debug_button(d=64):
    s, ctx, c = ringed_disc(d, 3, 8, [(0, "#8a8a9a"), (1, "#33333f")], "#ffd84a", 1.5, 3)
    # a little bug
    gfx.ellipse(ctx, c, c + 4, 10, 13)
    set_col(ctx, "#ffd84a")
    ctx.fill()
    gfx.circle(ctx, c, c - 11, 6)
    ctx.fill()
    set_col(ctx, "#ffd84a")
    ctx.set_line_width(2)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for sg in (-1, 1):
        for k in range(3):
            y = c - 2 + k * 7
            ctx.move_to(c + sg * 9, y)
            ctx.line_to(c + sg * 17, y - 4 + k * 3)
        ctx.move_to(c + sg * 3, c - 16)
        ctx.line_to(c + sg * 8, c - 22)
    ctx.stroke()
    ctx.move_to(c, c - 6)
    ctx.line_to(c, c + 16)
    set_col(ctx, "#33333f")
    ctx.stroke()
    return s


def crate(d=64):
    """The box of the physics test scene."""
    s, ctx = gfx.surface(d, d)
    gfx.rrect(ctx, 1.5, 1.5, d - 3, d - 3, 8)
    ctx.set_source(gfx.linear(0, 0, 0, d, [(0, "#ffd89a"), (1, "#e8a24a")]))
    ctx.fill_preserve()
    set_col(ctx, "#7a4016")
    ctx.set_line_width(3)
    ctx.stroke()
    gfx.rrect(ctx, 9, 9, d - 18, d - 18, 4)
    set_col(ctx, "#b86a22")
    ctx.set_line_width(3)
    ctx.stroke()
    ctx.move_to(11, 11)
    ctx.line_to(d - 11, d - 11)
    ctx.move_to(d - 11, 11)
    ctx.line_to(11, d - 11)
    ctx.stroke()
    return s


# ---------------------------------------------------------------- prop icons (80 x 80 files)

PROP_COLOURS = {1: "#3a2470", 2: "#22b3c4", 3: "#22b3c4", 4: "#22b3c4", 5: "#ffb21a", 6: "#ff7a1a",
                7: "#2e8ae8", 8: "#1f5fc0", 9: "#ff5fa8", 10: "#a05cf0", 11: "#3cbf5a", 12: "#ff6f6f"}


def prop_icon(n):
    """Prop n's icon: a candy badge showing what the prop does in the game."""
    d = 80
    s, ctx = gfx.surface(d, d)
    c = col(PROP_COLOURS[n])
    cx = cy = d / 2
    r = d / 2 - 3
    gfx.circle(ctx, cx, cy + 1.5, r)
    set_col(ctx, darken(c, 0.55))
    ctx.fill()
    gfx.circle(ctx, cx, cy, r)
    ctx.set_source(gfx.radial(cx - r * 0.3, cy - r * 0.4, 2, cx, cy, r, [(0, lighten(c, 0.55)), (0.7, c), (1, darken(c, 0.2))]))
    ctx.fill()
    gfx.outline_circle(ctx, cx, cy, r - 3, "#ffffff", 2.5)
    ctx.save()
    gfx.circle(ctx, cx, cy, r - 4)
    ctx.clip()
    dark = "#2b123a"
    if n == 1:
        field.symbol(ctx, "blackhole", cx, cy, 24)
    elif n in (2, 3, 4):
        # the field as a little box; the walls the prop raises as thick candy sticks
        gfx.rrect(ctx, cx - 22, cy - 18, 44, 42, 6)
        set_col(ctx, "#ffffff", 0.45)
        ctx.fill()
        gfx.circle(ctx, cx, cy + 8, 8)
        ctx.set_source(gfx.radial(cx - 2, cy + 5, 1, cx, cy + 8, 8, [(0, "#fff3a0"), (1, "#ff8a1f")]))
        ctx.fill_preserve()
        set_col(ctx, dark)
        ctx.set_line_width(1.5)
        ctx.stroke()
        walls = {2: ("L", "R", "T"), 3: ("L", "R"), 4: ("T",)}[n]
        for wname in walls:
            if wname == "T":
                gfx.rrect(ctx, cx - 27, cy - 29, 54, 12, 6)
            else:
                x = cx - 29 if wname == "L" else cx + 17
                gfx.rrect(ctx, x, cy - 18, 12, 44, 6)
            ctx.save()
            ctx.clip_preserve()
            set_col(ctx, "#ffffff")
            ctx.fill_preserve()
            for k in range(-10, 12):
                ctx.move_to(cx - 40 + k * 7, cy + 40)
                ctx.line_to(cx - 40 + k * 7 + 80, cy - 40)
            set_col(ctx, "#ff3f86")
            ctx.set_line_width(3.2)
            ctx.stroke()
            ctx.restore()
            set_col(ctx, dark)
            ctx.set_line_width(2)
            ctx.stroke()
    elif n in (5, 6):
        gfx.text(ctx, "×%d" % (n - 3), cx, cy + 1, size=38, fill=("#fffbe0", "#ffd21f"), outline=(dark, 2.6),
                 shadow=(0, 2, (0, 0, 0, 0.35)), spacing=-1)
    elif n in (7, 8):
        count = 2 if n == 7 else 3
        pos = [(-13, 4), (13, -4)] if count == 2 else [(-17, 7), (17, 7), (0, -10)]
        for px, py in pos:
            ctx.save()
            ctx.translate(cx + px - 15, cy + py - 15)
            ctx.scale(30 / 90.0, 30 / 90.0)
            ctx.set_source_surface(field.whirlpool(), 0, 0)
            ctx.paint()
            ctx.restore()
        gfx.text(ctx, "+%d" % (count - 1), cx + 18, cy + 20, size=20, fill="#ffffff", outline=(dark, 2.2))
    elif n == 9:
        field.symbol(ctx, "quick", cx - 6, cy, 22)
        for k in range(3):
            ctx.move_to(cx + 8 + k * 2, cy - 14 + k * 12)
            ctx.line_to(cx + 22 + k * 2, cy - 14 + k * 12)
        set_col(ctx, "#ffffff")
        ctx.set_line_width(3.5)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke()
    elif n == 10:
        field.symbol(ctx, "colour", cx, cy + 2, 25)
    elif n == 11:
        field.symbol(ctx, "levelup", cx, cy, 24)
    elif n == 12:
        field.symbol(ctx, "time", cx, cy, 25)
    ctx.restore()
    gfx.ellipse(ctx, cx - 12, cy - 22, 13, 6, -25)
    set_col(ctx, "#ffffff", 0.45)
    ctx.fill()
    gfx.outline_circle(ctx, cx, cy, r + 1, darken(c, 0.62), 2.4)
    return s
