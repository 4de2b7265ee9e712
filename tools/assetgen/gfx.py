"""Drawing helpers shared by every piece of art: colours, shapes, candy shading and text."""
import math

import cairo
import gi

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
gi.require_foreign("cairo")
from gi.repository import Pango, PangoCairo  # noqa: E402

# Latin display text uses a rounded face; kana and kanji fall back to a rounded Japanese face, and
# anything either lacks to the CJK fallback the system has.
FONT_DISPLAY = "Comfortaa, MotoyaLMaru, Droid Sans Fallback"
FONT_JP = "MotoyaLMaru, Droid Sans Fallback"
FONT_PLAIN = "DejaVu Sans, Droid Sans Fallback"

# The sweet-shop palette.
PALETTE = {
    "choco": "#5a2d1e",
    "choco_dark": "#3b1a10",
    "cream": "#fff6e6",
    "cream_dark": "#f3dcc0",
    "pink": "#ff6fae",
    "pink_light": "#ffc2dc",
    "pink_dark": "#d93d83",
    "mint": "#46d6a4",
    "mint_dark": "#1f9e72",
    "lemon": "#ffd84a",
    "lemon_dark": "#e0a800",
    "sky": "#53b9ff",
    "sky_dark": "#1f7fd0",
    "grape": "#9b6bff",
    "grape_dark": "#6438d0",
    "orange": "#ff9a3c",
    "orange_dark": "#db6a10",
    "cherry": "#ff4b5c",
    "cherry_dark": "#c21f35",
    "white": "#ffffff",
    "grey": "#b9b2bd",
    "grey_dark": "#7d7583",
    "night": "#2a2160",
    "gold": "#ffc93c",
    "gold_dark": "#c98a00",
}


def col(c, a=1.0):
    """A colour as (r, g, b, a) floats from "#rrggbb", a palette name or a tuple."""
    if isinstance(c, str):
        c = PALETTE.get(c, c)
        c = c.lstrip("#")
        return (int(c[0:2], 16) / 255.0, int(c[2:4], 16) / 255.0, int(c[4:6], 16) / 255.0, a)
    if len(c) == 3:
        return (c[0], c[1], c[2], a)
    return tuple(c)


def mix(a, b, t):
    a, b = col(a), col(b)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    c = col(c)
    return (c[0] * (1 - t), c[1] * (1 - t), c[2] * (1 - t), c[3])


def alpha(c, a):
    c = col(c)
    return (c[0], c[1], c[2], a)


def hsv(h, s, v, a=1.0):
    h = (h % 360) / 60.0
    i = int(h)
    f = h - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]
    return (r, g, b, a)


def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    ctx = cairo.Context(s)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    return s, ctx


def set_col(ctx, c, a=None):
    c = col(c)
    ctx.set_source_rgba(c[0], c[1], c[2], c[3] if a is None else a)


def linear(x0, y0, x1, y1, stops):
    p = cairo.LinearGradient(x0, y0, x1, y1)
    for off, c in stops:
        p.add_color_stop_rgba(off, *col(c))
    return p


def radial(cx0, cy0, r0, cx1, cy1, r1, stops):
    p = cairo.RadialGradient(cx0, cy0, r0, cx1, cy1, r1)
    for off, c in stops:
        p.add_color_stop_rgba(off, *col(c))
    return p


# ---------------------------------------------------------------- shapes


def rrect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry, rot=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(rot))
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.close_path()
    ctx.restore()


def star(ctx, cx, cy, ro, ri, n=5, rot=-90.0, round_=0.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    polygon(ctx, pts, round_)


def polygon(ctx, pts, round_=0.0):
    """A closed polygon; round_ > 0 rounds every corner with that radius."""
    ctx.new_sub_path()
    if round_ <= 0:
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.close_path()
        return
    n = len(pts)
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        d0 = math.hypot(p1[0] - p0[0], p1[1] - p0[1])
        d2 = math.hypot(p2[0] - p1[0], p2[1] - p1[1])
        r = min(round_, d0 / 2, d2 / 2)
        a = (p1[0] + (p0[0] - p1[0]) * r / d0, p1[1] + (p0[1] - p1[1]) * r / d0)
        b = (p1[0] + (p2[0] - p1[0]) * r / d2, p1[1] + (p2[1] - p1[1]) * r / d2)
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        ctx.curve_to(p1[0], p1[1], p1[0], p1[1], b[0], b[1])
    ctx.close_path()


def heart(ctx, cx, cy, s):
    ctx.new_sub_path()
    ctx.move_to(cx, cy + s * 0.85)
    ctx.curve_to(cx - s * 1.25, cy + s * 0.05, cx - s * 0.75, cy - s * 0.95, cx, cy - s * 0.4)
    ctx.curve_to(cx + s * 0.75, cy - s * 0.95, cx + s * 1.25, cy + s * 0.05, cx, cy + s * 0.85)
    ctx.close_path()


def bolt(ctx, cx, cy, s):
    """A lightning bolt about 2s high."""
    pts = [(0.15, -1.0), (-0.55, 0.12), (-0.05, 0.12), (-0.25, 1.0), (0.6, -0.2), (0.08, -0.2), (0.35, -1.0)]
    polygon(ctx, [(cx + x * s, cy + y * s) for x, y in pts], s * 0.06)


def arrow_up(ctx, cx, cy, s):
    pts = [(0, -1), (0.85, -0.05), (0.38, -0.05), (0.38, 0.95), (-0.38, 0.95), (-0.38, -0.05), (-0.85, -0.05)]
    polygon(ctx, [(cx + x * s, cy + y * s) for x, y in pts], s * 0.12)


def drop(ctx, cx, cy, s):
    ctx.new_sub_path()
    ctx.move_to(cx, cy - s)
    ctx.curve_to(cx + s * 0.25, cy - s * 0.55, cx + s * 0.8, cy - s * 0.05, cx + s * 0.8, cy + s * 0.35)
    ctx.arc(cx, cy + s * 0.35, s * 0.8, 0, math.pi)
    ctx.curve_to(cx - s * 0.8, cy - s * 0.05, cx - s * 0.25, cy - s * 0.55, cx, cy - s)
    ctx.close_path()


def flame(ctx, cx, cy, s):
    ctx.new_sub_path()
    ctx.move_to(cx, cy - s)
    ctx.curve_to(cx + s * 0.2, cy - s * 0.55, cx + s * 0.85, cy - s * 0.25, cx + s * 0.75, cy + s * 0.35)
    ctx.curve_to(cx + s * 0.68, cy + s * 0.8, cx + s * 0.3, cy + s * 1.0, cx, cy + s * 1.0)
    ctx.curve_to(cx - s * 0.3, cy + s * 1.0, cx - s * 0.68, cy + s * 0.8, cx - s * 0.75, cy + s * 0.35)
    ctx.curve_to(cx - s * 0.8, cy - s * 0.05, cx - s * 0.45, cy - s * 0.25, cx - s * 0.35, cy - s * 0.5)
    ctx.curve_to(cx - s * 0.2, cy - s * 0.2, cx - s * 0.1, cy - s * 0.2, cx, cy - s)
    ctx.close_path()


def spiral(ctx, cx, cy, r, turns=2.0, width=0.18, arms=1, rot=0.0):
    """Spiral arms as filled bands from the centre outwards."""
    for arm in range(arms):
        base = math.radians(rot) + arm * 2 * math.pi / arms
        steps = 80
        outer, inner = [], []
        for i in range(steps + 1):
            t = i / steps
            a = base + t * turns * 2 * math.pi
            rr = r * t
            w = r * width * t * (1 - 0.5 * t) * 2
            outer.append((cx + (rr + w) * math.cos(a), cy + (rr + w) * math.sin(a)))
            inner.append((cx + max(0, rr - w) * math.cos(a), cy + max(0, rr - w) * math.sin(a)))
        ctx.new_sub_path()
        ctx.move_to(*outer[0])
        for p in outer[1:]:
            ctx.line_to(*p)
        for p in reversed(inner):
            ctx.line_to(*p)
        ctx.close_path()


def sparkle(ctx, cx, cy, s, c="#ffffff", a=1.0):
    """A four-pointed twinkle."""
    ctx.save()
    set_col(ctx, c, a)
    ctx.new_sub_path()
    ctx.move_to(cx, cy - s)
    ctx.curve_to(cx + s * 0.12, cy - s * 0.12, cx + s * 0.12, cy - s * 0.12, cx + s, cy)
    ctx.curve_to(cx + s * 0.12, cy + s * 0.12, cx + s * 0.12, cy + s * 0.12, cx, cy + s)
    ctx.curve_to(cx - s * 0.12, cy + s * 0.12, cx - s * 0.12, cy + s * 0.12, cx - s, cy)
    ctx.curve_to(cx - s * 0.12, cy - s * 0.12, cx - s * 0.12, cy - s * 0.12, cx, cy - s)
    ctx.close_path()
    ctx.fill()
    ctx.restore()


# ---------------------------------------------------------------- candy shading


def candy_sphere(ctx, cx, cy, r, c, outline=True, rim=0.35):
    """A glossy sphere of colour c: soft body shading, reflected light below, outline."""
    base = col(c)
    ctx.save()
    circle(ctx, cx, cy, r)
    ctx.set_source(radial(cx - r * 0.35, cy - r * 0.45, r * 0.05, cx, cy, r * 1.08,
                          [(0, lighten(base, 0.55)), (0.45, base), (0.85, darken(base, rim * 0.6)),
                           (1, darken(base, rim))]))
    ctx.fill()
    ctx.restore()


def sphere_gloss(ctx, cx, cy, r, strength=1.0):
    """The highlights that make a sphere look like hard candy."""
    ctx.save()
    circle(ctx, cx, cy, r)
    ctx.clip()
    # reflected light along the bottom edge
    ctx.set_source(radial(cx, cy - r * 0.25, r * 0.75, cx, cy - r * 0.25, r * 1.3,
                          [(0, (1, 1, 1, 0)), (0.65, (1, 1, 1, 0.0)), (1, (1, 1, 1, 0.35 * strength))]))
    circle(ctx, cx, cy, r)
    ctx.fill()
    # the main highlight
    ctx.save()
    ctx.translate(cx - r * 0.3, cy - r * 0.48)
    ctx.rotate(math.radians(-28))
    ctx.scale(r * 0.5, r * 0.3)
    ctx.set_source(radial(0, 0, 0, 0, 0, 1, [(0, (1, 1, 1, 0.95 * strength)), (0.55, (1, 1, 1, 0.55 * strength)),
                                             (1, (1, 1, 1, 0))]))
    circle(ctx, 0, 0, 1)
    ctx.fill()
    ctx.restore()
    ctx.restore()


def outline_circle(ctx, cx, cy, r, c, w):
    ctx.save()
    circle(ctx, cx, cy, r - w / 2)
    set_col(ctx, c)
    ctx.set_line_width(w)
    ctx.stroke()
    ctx.restore()


def drop_shadow(ctx, path_fn, dx=0, dy=4, blur=6, a=0.35, c="#3b1a10"):
    """A soft shadow under a shape, faked with a few widening strokes."""
    ctx.save()
    ctx.translate(dx, dy)
    for i in range(blur, 0, -1):
        path_fn()
        set_col(ctx, c, a / blur)
        ctx.set_line_width(i * 2)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
        ctx.fill()
    ctx.restore()


def glossy_rrect(ctx, x, y, w, h, r, c, border="choco", bw=3.0, depth=6.0, gloss=0.55, border_col=None):
    """A pressable candy slab: dark lip under it, shaded body, top shine, outline."""
    c = col(c)
    bc = col(border_col) if border_col is not None else col(border)
    # lip (the side of the slab) below the face
    rrect(ctx, x + bw / 2, y + bw / 2 + depth, w - bw, h - bw - depth, r)
    set_col(ctx, darken(c, 0.38))
    ctx.fill()
    face_h = h - depth
    rrect(ctx, x + bw / 2, y + bw / 2, w - bw, face_h - bw, r)
    ctx.set_source(linear(0, y, 0, y + face_h, [(0, lighten(c, 0.35)), (0.5, c), (1, darken(c, 0.12))]))
    ctx.fill()
    # shine across the top half
    ctx.save()
    rrect(ctx, x + bw / 2, y + bw / 2, w - bw, face_h - bw, r)
    ctx.clip()
    rrect(ctx, x + bw + r * 0.35, y + bw + 2, w - 2 * bw - r * 0.7, (face_h - bw) * 0.42, r * 0.7)
    ctx.set_source(linear(0, y, 0, y + face_h * 0.5, [(0, (1, 1, 1, gloss)), (1, (1, 1, 1, 0.05))]))
    ctx.fill()
    ctx.restore()
    # outline around face and lip
    rrect(ctx, x + bw / 2, y + bw / 2, w - bw, h - bw, r)
    set_col(ctx, bc)
    ctx.set_line_width(bw)
    ctx.stroke()


# ---------------------------------------------------------------- text


def _layout(ctx, text, font, size, weight=Pango.Weight.BOLD, spacing=0, width=None, align="center"):
    layout = PangoCairo.create_layout(ctx)
    # fixed font options keep text rendering the same from run to run
    fo = cairo.FontOptions()
    fo.set_antialias(cairo.ANTIALIAS_GRAY)
    fo.set_hint_style(cairo.HINT_STYLE_NONE)
    fo.set_hint_metrics(cairo.HINT_METRICS_OFF)
    PangoCairo.context_set_font_options(layout.get_context(), fo)
    desc = Pango.FontDescription.from_string(font)
    desc.set_absolute_size(size * Pango.SCALE)
    desc.set_weight(weight)
    layout.set_font_description(desc)
    if spacing:
        attrs = Pango.AttrList()
        attrs.insert(Pango.attr_letter_spacing_new(int(spacing * Pango.SCALE)))
        layout.set_attributes(attrs)
    if width:
        layout.set_width(int(width * Pango.SCALE))
        layout.set_wrap(Pango.WrapMode.WORD_CHAR)
    layout.set_alignment({"left": Pango.Alignment.LEFT, "center": Pango.Alignment.CENTER,
                          "right": Pango.Alignment.RIGHT}[align])
    layout.set_text(text, -1)
    return layout


def text_extents(ctx, text, font=FONT_DISPLAY, size=32, weight=Pango.Weight.BOLD, spacing=0):
    layout = _layout(ctx, text, font, size, weight, spacing)
    ink, logical = layout.get_pixel_extents()
    return ink.width, ink.height


def text(ctx, s, x, y, font=FONT_DISPLAY, size=32, fill="#ffffff", outline=None, outline2=None,
         shadow=None, anchor="center", weight=Pango.Weight.BOLD, spacing=0, bold_px=None,
         width=None, align="center", max_w=None, gloss=False):
    """Draws text with its ink box placed by anchor at (x, y).

    fill is a colour or a (top, bottom) pair for a vertical gradient; outline and outline2 are
    (colour, width) pairs, outline2 drawn outside outline; shadow is (dx, dy, colour);
    bold_px thickens thin faces (None: a default that suits the font) with a stroke of the fill colour; max_w squeezes wide text.
    Returns the ink box (x, y, w, h) as drawn."""
    if bold_px is None:
        # the rounded Latin face is light for display sizes; the Japanese face is emboldened by
        # the font machinery already, and more would close the counters of kanji
        bold_px = size * 0.035 if (font == FONT_DISPLAY and weight == Pango.Weight.BOLD) else 0.0
    layout = _layout(ctx, s, font, size, weight, spacing, width, align)
    ink, logical = layout.get_pixel_extents()
    sx = 1.0
    if max_w and ink.width > max_w:
        sx = max_w / ink.width
    w, h = ink.width * sx, ink.height
    ax = {"center": 0.5, "left": 0.0, "right": 1.0}
    hx = ax.get(anchor if anchor in ax else "center", 0.5)
    if anchor in ("top", "bottom"):
        hx = 0.5
    vy = 0.5
    if anchor == "top":
        vy = 0.0
    elif anchor == "bottom":
        vy = 1.0
    ox = x - w * hx - ink.x * sx
    oy = y - h * vy - ink.y

    def path():
        ctx.save()
        ctx.translate(ox, oy)
        ctx.scale(sx, 1.0)
        ctx.move_to(0, 0)
        PangoCairo.layout_path(ctx, layout)
        ctx.restore()

    ctx.save()
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    top = y - h * vy
    if shadow:
        dx, dy, sc = shadow
        ctx.save()
        ctx.translate(dx, dy)
        path()
        wsh = (outline2[1] if outline2 else 0) + (outline[1] if outline else 0) + bold_px
        set_col(ctx, sc)
        if wsh > 0:
            ctx.set_line_width(wsh * 2)
            ctx.stroke_preserve()
        ctx.fill()
        ctx.restore()
    if outline2:
        path()
        set_col(ctx, outline2[0])
        ctx.set_line_width(2 * (outline2[1] + (outline[1] if outline else 0) + bold_px))
        ctx.stroke()
    if outline:
        path()
        set_col(ctx, outline[0])
        ctx.set_line_width(2 * (outline[1] + bold_px))
        ctx.stroke()
    if isinstance(fill, (list, tuple)) and len(fill) == 2 and not isinstance(fill[0], float):
        src = linear(0, top, 0, top + h, [(0, fill[0]), (1, fill[1])])
    else:
        src = None
    path()
    if bold_px > 0:
        if src is not None:
            ctx.set_source(src)
        else:
            set_col(ctx, fill)
        ctx.set_line_width(2 * bold_px)
        ctx.stroke_preserve()
    if src is not None:
        ctx.set_source(src)
    else:
        set_col(ctx, fill)
    ctx.fill()
    if gloss:
        ctx.save()
        path()
        ctx.clip()
        ctx.rectangle(ox - 10, top - 10, w + 20, h * 0.45 + 10)
        ctx.set_source(linear(0, top, 0, top + h * 0.5, [(0, (1, 1, 1, 0.65)), (1, (1, 1, 1, 0.1))]))
        ctx.fill()
        ctx.restore()
    ctx.restore()
    return (x - w * hx, top, w, h)
