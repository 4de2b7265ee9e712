"""Art of the play field: the sixteen balls, cannons, whirlpool, walls, clock, muzzle flash and the
black-hole vortex pieces."""
import math
import random

import cairo

import gfx
from gfx import col, darken, lighten, set_col

BALL = 56  # ball images stay narrower than 60 units so a fired ball clears the bottom edge

# Ball levels 1 to 8: one clear hue each, decorations richer with every level.
LEVEL_COLOURS = ["#3fd46a", "#38a8ff", "#ffd21f", "#ff8a1f", "#ff5fa8", "#9d5cff", "#f2263f", "#ffc21a"]


def _ball_base(ctx, c, r=BALL / 2):
    cx = cy = BALL / 2
    gfx.candy_sphere(ctx, cx, cy, r - 1, c)
    return cx, cy, r - 1


def _clip_ball(ctx, cx, cy, r):
    gfx.circle(ctx, cx, cy, r)
    ctx.clip()


def _band(ctx, cx, cy, r, ang, width, c, a=1.0):
    """A stripe around the sphere, drawn as a slanted ellipse band."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(ang))
    ctx.scale(1.0, 0.42)
    ctx.new_sub_path()
    ctx.arc(0, 0, r * 1.02, 0, 2 * math.pi)
    ctx.restore()
    ctx.save()
    ctx.set_line_width(width)
    set_col(ctx, c, a)
    ctx.stroke()
    ctx.restore()


def _pinwheel(ctx, cx, cy, r, n, c, a=1.0, twist=0.6, rot=0.0):
    set_col(ctx, c, a)
    for i in range(n):
        a0 = math.radians(rot) + i * 2 * math.pi / n
        a1 = a0 + math.pi / n
        ctx.move_to(cx, cy)
        steps = 12
        for k in range(steps + 1):
            t = k / steps
            ang = a0 + twist * t
            ctx.line_to(cx + r * 1.1 * t * math.cos(ang), cy + r * 1.1 * t * math.sin(ang))
        for k in range(steps, -1, -1):
            t = k / steps
            ang = a1 + twist * t
            ctx.line_to(cx + r * 1.1 * t * math.cos(ang), cy + r * 1.1 * t * math.sin(ang))
        ctx.close_path()
        ctx.fill()


def _finish(ctx, cx, cy, r, c, rim_col=None, rim_w=1.6):
    gfx.sphere_gloss(ctx, cx, cy, r)
    gfx.outline_circle(ctx, cx, cy, r + 1, rim_col or darken(c, 0.55), rim_w)


def level_ball(level):
    s, ctx = gfx.surface(BALL, BALL)
    c = col(LEVEL_COLOURS[level - 1])
    cx, cy, r = _ball_base(ctx, c)
    ctx.save()
    _clip_ball(ctx, cx, cy, r)
    if level == 2:
        _band(ctx, cx, cy, r, -20, 6, "#ffffff", 0.85)
    elif level == 3:
        _band(ctx, cx, cy, r, -20, 5, "#ffffff", 0.9)
        _band(ctx, cx, cy + 11, r * 0.92, -20, 3, "#ffffff", 0.7)
        _band(ctx, cx, cy - 11, r * 0.92, -20, 3, "#ffffff", 0.7)
    elif level == 4:
        _pinwheel(ctx, cx, cy, r, 6, "#ffffff", 0.8, twist=0.9)
        gfx.circle(ctx, cx, cy, r * 0.3)
        set_col(ctx, c)
        ctx.fill()
    elif level == 5:
        _pinwheel(ctx, cx, cy, r, 8, lighten(c, 0.55), 0.8, twist=1.2)
        gfx.star(ctx, cx, cy + 1, r * 0.55, r * 0.25, 5, round_=1.5)
        set_col(ctx, "#ffffff")
        ctx.fill_preserve()
        set_col(ctx, darken(c, 0.35))
        ctx.set_line_width(1.5)
        ctx.stroke()
    elif level == 6:
        ctx.set_source(gfx.radial(cx, cy, 0, cx, cy, r, [(0, lighten(c, 0.3)), (1, (1, 1, 1, 0))]))
        ctx.paint_with_alpha(0.6)
        _pinwheel(ctx, cx, cy, r, 5, "#ffe6ff", 0.85, twist=2.2)
        for ang, d, sz in [(30, 0.62, 4.5), (160, 0.55, 3.5), (260, 0.6, 4)]:
            gfx.sparkle(ctx, cx + r * d * math.cos(math.radians(ang)), cy + r * d * math.sin(math.radians(ang)), sz)
    elif level == 7:
        # a cut gem: facets around a table
        pts = [(cx + r * 0.52 * math.cos(math.radians(a)), cy + r * 0.52 * math.sin(math.radians(a)))
               for a in range(-90, 270, 45)]
        for i in range(8):
            p0, p1 = pts[i], pts[(i + 1) % 8]
            a = math.radians(-90 + i * 45 + 22.5)
            q0 = (cx + r * 1.2 * math.cos(a - 0.4), cy + r * 1.2 * math.sin(a - 0.4))
            q1 = (cx + r * 1.2 * math.cos(a + 0.4), cy + r * 1.2 * math.sin(a + 0.4))
            ctx.move_to(*p0)
            ctx.line_to(*q0)
            ctx.line_to(*q1)
            ctx.line_to(*p1)
            ctx.close_path()
            set_col(ctx, lighten(c, 0.45) if i % 2 == 0 else darken(c, 0.2), 0.55)
            ctx.fill()
        gfx.polygon(ctx, pts)
        set_col(ctx, lighten(c, 0.3), 0.9)
        ctx.fill_preserve()
        set_col(ctx, "#ffffff", 0.8)
        ctx.set_line_width(1.2)
        ctx.stroke()
    elif level == 8:
        # rainbow swirl under a golden crown
        for i in range(7):
            ctx.move_to(cx, cy)
            a0 = math.radians(i * 360 / 7 - 90)
            ctx.arc(cx, cy, r * 1.1, a0, a0 + 2 * math.pi / 7)
            ctx.close_path()
            set_col(ctx, gfx.hsv(i * 360 / 7, 0.6, 1.0), 0.55)
            ctx.fill()
        ctx.set_source(gfx.radial(cx, cy, 0, cx, cy, r * 0.9, [(0, (1, 0.95, 0.7, 0.9)), (1, (1, 0.9, 0.5, 0))]))
        ctx.paint()
        # crown
        w = r * 1.1
        x0, y0 = cx - w / 2, cy + r * 0.22
        pts = [(x0, y0), (x0 - 2, y0 - r * 0.62), (x0 + w * 0.27, y0 - r * 0.3), (cx, y0 - r * 0.8),
               (x0 + w * 0.73, y0 - r * 0.3), (x0 + w + 2, y0 - r * 0.62), (x0 + w, y0)]
        gfx.polygon(ctx, pts, 1.5)
        ctx.set_source(gfx.linear(0, y0 - r * 0.8, 0, y0, [(0, "#fff4b0"), (1, "#f0a000")]))
        ctx.fill_preserve()
        set_col(ctx, "#8a4b00")
        ctx.set_line_width(1.4)
        ctx.stroke()
        for px, py in [(x0 - 2, y0 - r * 0.62), (cx, y0 - r * 0.8), (x0 + w + 2, y0 - r * 0.62)]:
            gfx.circle(ctx, px, py, 2.3)
            set_col(ctx, "#ff3d7f")
            ctx.fill()
        gfx.sparkle(ctx, cx + r * 0.55, cy - r * 0.55, 5)
        gfx.sparkle(ctx, cx - r * 0.5, cy + r * 0.55, 3.5)
    ctx.restore()
    if level >= 6:
        gfx.sphere_gloss(ctx, cx, cy, r)
        ring = "#ffd34a" if level >= 7 else lighten(c, 0.6)
        gfx.outline_circle(ctx, cx, cy, r + 1, darken(c, 0.6), 1.6)
        gfx.outline_circle(ctx, cx, cy, r - 0.6, ring, 2.2)
    else:
        _finish(ctx, cx, cy, r, c)
    return s


# ---------------------------------------------------------------- special balls


def symbol(ctx, kind, cx, cy, s):
    """The skill symbols, drawn at size s (about half the symbol's width). Shared by balls and icons."""
    ctx.save()
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    dark = "#2b123a"
    lw = max(1.3, s * 0.1)

    def finish(fill, outline=dark):
        ctx.set_source(fill) if isinstance(fill, cairo.Pattern) else set_col(ctx, fill)
        ctx.fill_preserve()
        set_col(ctx, outline)
        ctx.set_line_width(lw)
        ctx.stroke()

    if kind == "fever":
        gfx.flame(ctx, cx, cy, s)
        finish(gfx.linear(0, cy - s, 0, cy + s, [(0, "#ffe23d"), (0.5, "#ff8a1a"), (1, "#ff2e3c")]))
        gfx.flame(ctx, cx, cy + s * 0.35, s * 0.5)
        set_col(ctx, "#fff6b0")
        ctx.fill()
    elif kind == "colour":
        gfx.drop(ctx, cx, cy, s)
        ctx.save()
        ctx.clip_preserve()
        for i in range(6):
            ctx.rectangle(cx - s, cy - s + i * s * 2 / 6, 2 * s, s * 2 / 6 + 0.5)
            set_col(ctx, gfx.hsv(i * 55, 0.75, 1.0))
            ctx.fill()
        ctx.restore()
        set_col(ctx, dark)
        ctx.set_line_width(lw)
        ctx.stroke()
        gfx.ellipse(ctx, cx - s * 0.3, cy + s * 0.1, s * 0.16, s * 0.3, 20)
        set_col(ctx, "#ffffff", 0.7)
        ctx.fill()
    elif kind == "levelup":
        gfx.arrow_up(ctx, cx, cy, s)
        finish(gfx.linear(0, cy - s, 0, cy + s, [(0, "#b6ff8a"), (1, "#22b04a")]))
    elif kind == "quick":
        gfx.bolt(ctx, cx, cy, s)
        finish(gfx.linear(0, cy - s, 0, cy + s, [(0, "#fff7a0"), (1, "#ffb400")]))
    elif kind == "blackhole":
        gfx.circle(ctx, cx, cy, s * 0.95)
        ctx.set_source(gfx.radial(cx, cy, 0, cx, cy, s, [(0, "#000000"), (0.5, "#3a0f5e"), (1, "#b05cff")]))
        ctx.fill()
        gfx.spiral(ctx, cx, cy, s * 0.95, turns=1.2, width=0.16, arms=3)
        set_col(ctx, "#f0c8ff", 0.9)
        ctx.fill()
        gfx.circle(ctx, cx, cy, s * 0.22)
        set_col(ctx, "#000000")
        ctx.fill()
        gfx.outline_circle(ctx, cx, cy, s * 0.95 + lw / 2, dark, lw)
    elif kind == "whirl":
        gfx.circle(ctx, cx - s * 0.1, cy + s * 0.1, s * 0.85)
        ctx.set_source(gfx.radial(cx, cy, 0, cx, cy, s, [(0, "#1a4a9a"), (1, "#6fe0ff")]))
        ctx.fill()
        gfx.spiral(ctx, cx - s * 0.1, cy + s * 0.1, s * 0.85, turns=1.3, width=0.16, arms=2)
        set_col(ctx, "#ffffff", 0.9)
        ctx.fill()
        gfx.outline_circle(ctx, cx - s * 0.1, cy + s * 0.1, s * 0.85 + lw / 2, dark, lw)
        _plus(ctx, cx + s * 0.62, cy - s * 0.6, s * 0.42, "#5cff7a", dark, lw)
    elif kind == "walls":
        for dx in (-0.5, 0.5):
            gfx.rrect(ctx, cx + dx * s - s * 0.2, cy - s, s * 0.4, s * 2, s * 0.2)
            ctx.save()
            ctx.clip_preserve()
            set_col(ctx, "#ffffff")
            ctx.fill_preserve()
            for k in range(-3, 5):
                y = cy - s + k * s * 0.45
                ctx.move_to(cx + dx * s - s * 0.3, y)
                ctx.line_to(cx + dx * s + s * 0.3, y - s * 0.3)
            set_col(ctx, "#ff4f8f")
            ctx.set_line_width(s * 0.16)
            ctx.stroke()
            ctx.restore()
            set_col(ctx, dark)
            ctx.set_line_width(lw)
            ctx.stroke()
    elif kind == "time":
        gfx.circle(ctx, cx, cy + s * 0.05, s * 0.9)
        finish("#ffffff")
        for i in range(12):
            a = math.radians(i * 30)
            r0 = s * (0.68 if i % 3 else 0.58)
            ctx.move_to(cx + r0 * math.cos(a), cy + s * 0.05 + r0 * math.sin(a))
            ctx.line_to(cx + s * 0.78 * math.cos(a), cy + s * 0.05 + s * 0.78 * math.sin(a))
        set_col(ctx, "#7a6a80")
        ctx.set_line_width(max(1.0, s * 0.06))
        ctx.stroke()
        gfx.text(ctx, "+5", cx, cy + s * 0.08, size=s * 1.05, fill="#17a84a", outline=("#ffffff", s * 0.06),
                 spacing=-s * 0.05)
    ctx.restore()


def _plus(ctx, cx, cy, s, fill, outline, lw):
    w = s * 0.36
    pts = [(-w, -s), (w, -s), (w, -w), (s, -w), (s, w), (w, w), (w, s), (-w, s), (-w, w), (-s, w), (-s, -w), (-w, -w)]
    gfx.polygon(ctx, [(cx + x, cy + y) for x, y in pts], w * 0.5)
    set_col(ctx, fill)
    ctx.fill_preserve()
    set_col(ctx, outline)
    ctx.set_line_width(lw)
    ctx.stroke()


# types 9 to 16 and the skill each carries
SPECIALS = {9: "fever", 10: "colour", 11: "levelup", 12: "quick", 13: "blackhole", 14: "whirl", 15: "walls", 16: "time"}


def special_ball(t):
    s, ctx = gfx.surface(BALL, BALL)
    cx = cy = BALL / 2
    r = BALL / 2 - 1
    night = col("#2a1f66")
    gfx.circle(ctx, cx, cy, r)
    ctx.set_source(gfx.radial(cx - r * 0.3, cy - r * 0.4, r * 0.05, cx, cy, r * 1.05,
                              [(0, "#6a5cd8"), (0.5, night), (1, "#120b33")]))
    ctx.fill()
    # a rainbow ring marks every special ball
    ctx.save()
    ctx.set_line_width(3.4)
    for i in range(24):
        a0 = math.radians(i * 15 - 90)
        ctx.new_sub_path()
        ctx.arc(cx, cy, r - 2.4, a0, a0 + math.radians(15.5))
        set_col(ctx, gfx.hsv(i * 15, 0.55, 1.0))
        ctx.stroke()
    ctx.restore()
    symbol(ctx, SPECIALS[t], cx, cy + 0.5, r * 0.56)
    gfx.sphere_gloss(ctx, cx, cy, r, 0.75)
    gfx.outline_circle(ctx, cx, cy, r + 1, "#0d0724", 1.6)
    return s


def ball(t):
    return level_ball(t) if t <= 8 else special_ball(t)


# ---------------------------------------------------------------- cannons

GUN_W, GUN_H = 80, 160
GUN_COLOURS = ["#ff6fae", "#46d6a4", "#ffc93c", "#53b9ff"]
MUZZLE_Y = 16  # image rows from the top; the ball leaves through the muzzle here


def _barrel_path(ctx, top, bottom, w_top, w_bottom):
    cx = GUN_W / 2
    ctx.new_sub_path()
    ctx.move_to(cx - w_top / 2, top)
    ctx.line_to(cx + w_top / 2, top)
    ctx.curve_to(cx + w_top / 2, top + 30, cx + w_bottom / 2, bottom - 30, cx + w_bottom / 2, bottom)
    ctx.line_to(cx - w_bottom / 2, bottom)
    ctx.curve_to(cx - w_bottom / 2, bottom - 30, cx - w_top / 2, top + 30, cx - w_top / 2, top)
    ctx.close_path()


def _barrel_fill(c):
    cx = GUN_W / 2
    return gfx.linear(cx - 38, 0, cx + 38, 0, [(0, darken(c, 0.35)), (0.25, lighten(c, 0.25)), (0.42, lighten(c, 0.6)),
                                               (0.6, c), (1, darken(c, 0.4))])


def cannon(index, lower):
    """Two halves of one cannon drawn at the same point: the lower half is the bore and the back of
    the muzzle, the upper half the barrel's front, which hides a ball until it leaves the muzzle."""
    c = col(GUN_COLOURS[index - 1])
    s, ctx = gfx.surface(GUN_W, GUN_H)
    cx = GUN_W / 2
    rx, ry = 36.5, 10.5
    outline = darken(c, 0.65)
    if lower:
        # back of the barrel, the dark bore and the back half of the muzzle ring
        _barrel_path(ctx, MUZZLE_Y, 120, 73, 60)
        ctx.set_source(_barrel_fill(c))
        ctx.fill()
        gfx.ellipse(ctx, cx, MUZZLE_Y, rx, ry)
        set_col(ctx, darken(c, 0.45))
        ctx.fill()
        gfx.ellipse(ctx, cx, MUZZLE_Y + 1.5, rx - 5.5, ry - 3.5)
        ctx.set_source(gfx.radial(cx, MUZZLE_Y + 4, 2, cx, MUZZLE_Y + 2, rx, [(0, "#140612"), (1, "#3b1a2a")]))
        ctx.fill()
        ctx.save()
        ctx.new_sub_path()
        ctx.save()
        ctx.translate(cx, MUZZLE_Y)
        ctx.scale(rx, ry)
        ctx.arc(0, 0, 1, math.pi, 2 * math.pi)
        ctx.restore()
        set_col(ctx, outline)
        ctx.set_line_width(2.2)
        ctx.stroke()
        ctx.restore()
        return s
    # front of the barrel: from below the muzzle lip down to the base
    ctx.save()
    _barrel_path(ctx, MUZZLE_Y, 120, 73, 60)
    ctx.rectangle(0, MUZZLE_Y, GUN_W, GUN_H)
    ctx.clip()
    _barrel_path(ctx, MUZZLE_Y, 120, 73, 60)
    ctx.set_source(_barrel_fill(c))
    ctx.fill_preserve()
    set_col(ctx, outline)
    ctx.set_line_width(2.2)
    ctx.stroke()
    ctx.restore()
    # the front lip of the muzzle ring covers the top of the barrel body
    ctx.save()
    ctx.rectangle(0, MUZZLE_Y, GUN_W, 40)
    ctx.clip()
    gfx.ellipse(ctx, cx, MUZZLE_Y, rx + 1.5, ry + 4)
    ctx.set_source(gfx.linear(cx - rx, 0, cx + rx, 0, [(0, darken(c, 0.2)), (0.4, lighten(c, 0.7)), (1, darken(c, 0.25))]))
    ctx.fill_preserve()
    set_col(ctx, outline)
    ctx.set_line_width(2.2)
    ctx.stroke()
    gfx.ellipse(ctx, cx, MUZZLE_Y, rx - 3.5, ry - 1.5)
    set_col(ctx, (0, 0, 0, 1))
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.fill()
    ctx.restore()
    # candy stripes round the barrel
    for y0 in (44, 70):
        ctx.save()
        _barrel_path(ctx, MUZZLE_Y, 120, 73, 60)
        ctx.clip()
        ctx.rectangle(0, y0, GUN_W, 9)
        set_col(ctx, "#ffffff", 0.85)
        ctx.fill()
        ctx.rectangle(0, y0 + 9, GUN_W, 2)
        set_col(ctx, darken(c, 0.3), 0.5)
        ctx.fill()
        ctx.restore()
    # the hub the barrel turns on, with a star
    gfx.circle(ctx, cx, 100, 30)
    ctx.set_source(gfx.radial(cx - 10, 88, 3, cx, 100, 32, [(0, lighten(c, 0.6)), (0.6, c), (1, darken(c, 0.4))]))
    ctx.fill_preserve()
    set_col(ctx, outline)
    ctx.set_line_width(2.2)
    ctx.stroke()
    gfx.star(ctx, cx, 101, 15, 7, 5, round_=1.5)
    ctx.set_source(gfx.linear(0, 86, 0, 116, [(0, "#ffffff"), (1, "#ffe9a8")]))
    ctx.fill_preserve()
    set_col(ctx, outline, 0.8)
    ctx.set_line_width(1.4)
    ctx.stroke()
    gfx.ellipse(ctx, cx - 12, 86, 8, 4, -30)
    set_col(ctx, "#ffffff", 0.6)
    ctx.fill()
    return s


# ---------------------------------------------------------------- muzzle flash

FIRE_W, FIRE_H = 100, 110


def fire_frame(i):
    """Frame i (1 to 6) of the muzzle flash; the burst starts at the bottom centre, where the
    muzzle sits when the sprite is placed 40 units above the cannon's top."""
    s, ctx = gfx.surface(FIRE_W, FIRE_H)
    cx, oy = FIRE_W / 2, FIRE_H - 8
    t = (i - 1) / 5.0
    size = [0.45, 0.85, 1.0, 0.95, 0.8, 0.6][i - 1]
    fade = [1.0, 1.0, 0.95, 0.75, 0.5, 0.25][i - 1]
    rnd = random.Random(1000 + i)
    # glow
    ctx.set_source(gfx.radial(cx, oy - 30 * size, 0, cx, oy - 30 * size, 52 * size,
                              [(0, (1, 1, 0.85, 0.9 * fade)), (0.4, (1, 0.6, 0.75, 0.5 * fade)), (1, (1, 0.4, 0.7, 0))]))
    ctx.paint()
    # rays in a cone pointing up: thin tapering spikes
    if i <= 4:
        bx, by = cx, oy - 10 * size
        for k in range(11):
            a = math.radians(-90 + (k - 5) * 11 + rnd.uniform(-3, 3))
            L = (40 + rnd.uniform(0, 16)) * size * (1.15 if k % 2 == 0 else 0.75)
            half = 4.2 if k % 2 == 0 else 3.0
            nx, ny = -math.sin(a), math.cos(a)
            ctx.move_to(bx + nx * half, by + ny * half)
            ctx.line_to(bx + L * math.cos(a), by + L * math.sin(a))
            ctx.line_to(bx - nx * half, by - ny * half)
            ctx.close_path()
            ctx.set_source(gfx.linear(bx, by, bx + L * math.cos(a), by + L * math.sin(a),
                                      [(0, (1, 1, 0.9, 0.95 * fade)),
                                       (1, gfx.alpha(["#ffd05a", "#ff8fc8", "#8fe8ff"][k % 3], 0.0))]))
            ctx.fill()
    # puffs of candy smoke
    if i >= 3:
        for k in range(6):
            a = math.radians(-90 + (k - 2.5) * 28)
            d = 18 + 30 * t
            pr = (9 + 7 * t) * (1.0 if k % 2 else 0.85)
            px, py = cx + d * math.cos(a), oy - 18 + d * math.sin(a)
            gfx.circle(ctx, px, py, pr)
            ctx.set_source(gfx.radial(px - pr * 0.3, py - pr * 0.3, 1, px, py, pr,
                                      [(0, (1, 1, 1, 0.9 * fade)), (1, (1, 0.85, 0.93, 0.55 * fade))]))
            ctx.fill()
    # bright core
    if i <= 3:
        gfx.star(ctx, cx, oy - 16 * size, 26 * size, 10 * size, 8, rot=-90 + i * 10)
        ctx.set_source(gfx.radial(cx, oy - 16 * size, 0, cx, oy - 16 * size, 26 * size,
                                  [(0, (1, 1, 1, 1)), (0.6, (1, 0.97, 0.6, 0.95)), (1, (1, 0.7, 0.3, 0.6))]))
        ctx.fill()
    # confetti sparkles
    for k in range(5 + i):
        a = math.radians(-90 + rnd.uniform(-55, 55))
        d = rnd.uniform(20, 50) * (0.6 + t)
        px, py = cx + d * math.cos(a), oy - 12 + d * math.sin(a)
        if 2 < px < FIRE_W - 2 and 2 < py < FIRE_H - 2:
            gfx.sparkle(ctx, px, py, rnd.uniform(3, 6), ["#ffffff", "#fff0a0", "#ffb3e0", "#b3f0ff"][k % 4], fade)
    return s


# ---------------------------------------------------------------- whirlpool, walls, clock

WHIRL = 90


def whirlpool():
    """The whirlpool, 90 x 90: a candy swirl sinking to a dark centre at (45, 45)."""
    s, ctx = gfx.surface(WHIRL, WHIRL)
    c = WHIRL / 2
    r = WHIRL / 2 - 2
    gfx.circle(ctx, c, c, r)
    ctx.set_source(gfx.radial(c, c, 0, c, c, r, [(0, "#080214"), (0.28, "#3a0f6e"), (0.6, "#a3208c"), (0.86, "#ff4fa6"),
                                                  (1, "#ff9fd2")]))
    ctx.fill()
    ctx.save()
    gfx.circle(ctx, c, c, r)
    ctx.clip()
    gfx.spiral(ctx, c, c, r * 1.05, turns=1.1, width=0.06, arms=3)
    set_col(ctx, "#ffffff", 0.8)
    ctx.fill()
    gfx.spiral(ctx, c, c, r * 1.05, turns=1.1, width=0.035, arms=3, rot=60)
    set_col(ctx, "#7fe8ff", 0.75)
    ctx.fill()
    ctx.set_source(gfx.radial(c, c, 0, c, c, r * 0.4, [(0, (0.02, 0, 0.06, 1)), (1, (0.1, 0, 0.2, 0))]))
    ctx.paint()
    # glossy upper rim
    gfx.ellipse(ctx, c - r * 0.2, c - r * 0.62, r * 0.5, r * 0.2, -18)
    ctx.set_source(gfx.linear(0, c - r * 0.85, 0, c - r * 0.4, [(0, (1, 1, 1, 0.55)), (1, (1, 1, 1, 0))]))
    ctx.fill()
    ctx.restore()
    gfx.outline_circle(ctx, c, c, r + 1, "#ffe6f4", 3.2)
    gfx.outline_circle(ctx, c, c, r + 2, "#8a1458", 1.5)
    for a in (200, 20):
        gfx.sparkle(ctx, c + r * 0.72 * math.cos(math.radians(a)), c + r * 0.72 * math.sin(math.radians(a)), 4)
    return s


WALL_W, WALL_H = 12, 600


def wall():
    """An upright candy stick; turned 90 degrees it closes the top."""
    s, ctx = gfx.surface(WALL_W, WALL_H)
    w = WALL_W
    gfx.rrect(ctx, 0.5, 0.5, w - 1, WALL_H - 1, w / 2)
    ctx.save()
    ctx.clip_preserve()
    set_col(ctx, "#ffffff")
    ctx.fill()
    for k in range(-1, WALL_H // 14 + 2):
        y = k * 14
        ctx.move_to(-2, y)
        ctx.line_to(w + 2, y - 10)
        ctx.line_to(w + 2, y - 3)
        ctx.line_to(-2, y + 7)
        ctx.close_path()
    set_col(ctx, "#ff3f86")
    ctx.fill()
    ctx.rectangle(0, 0, w, WALL_H)
    ctx.set_source(gfx.linear(0, 0, w, 0, [(0, (0, 0, 0, 0.25)), (0.35, (1, 1, 1, 0.5)), (0.55, (1, 1, 1, 0)),
                                           (1, (0, 0, 0, 0.3))]))
    ctx.fill()
    ctx.restore()
    gfx.rrect(ctx, 0.5, 0.5, w - 1, WALL_H - 1, w / 2)
    set_col(ctx, "#9a1447")
    ctx.set_line_width(1.2)
    ctx.stroke()
    return s


CLOCK = 104


def clock(red):
    """The stopwatch whose face carries the time left; red when ten seconds or fewer remain."""
    s, ctx = gfx.surface(CLOCK, CLOCK)
    cx, cy, r = CLOCK / 2, CLOCK / 2 + 5, 44
    rim = col("#ff3b3b") if red else col("#ff6fae")
    # crown and side buttons
    gfx.rrect(ctx, cx - 9, 2, 18, 12, 4)
    gfx.rrect(ctx, cx - 4, 10, 8, 8, 2)
    ctx.set_source(gfx.linear(0, 0, 0, 16, [(0, lighten(rim, 0.4)), (1, darken(rim, 0.2))]))
    ctx.fill_preserve()
    set_col(ctx, darken(rim, 0.6))
    ctx.set_line_width(1.6)
    ctx.stroke()
    for sgn in (-1, 1):
        ctx.save()
        ctx.translate(cx + sgn * 33, cy - 33)
        ctx.rotate(math.radians(sgn * 45))
        gfx.rrect(ctx, -6, -6, 12, 10, 3)
        ctx.restore()
        set_col(ctx, darken(rim, 0.15))
        ctx.fill_preserve()
        set_col(ctx, darken(rim, 0.6))
        ctx.set_line_width(1.5)
        ctx.stroke()
    gfx.circle(ctx, cx, cy, r)
    ctx.set_source(gfx.radial(cx - 12, cy - 14, 4, cx, cy, r, [(0, lighten(rim, 0.5)), (0.7, rim), (1, darken(rim, 0.35))]))
    ctx.fill()
    face = col("#ffe5e5") if red else col("#fffaf0")
    gfx.circle(ctx, cx, cy, r - 7)
    ctx.set_source(gfx.radial(cx, cy - 10, 4, cx, cy, r - 7, [(0, "#ffffff"), (1, face)]))
    ctx.fill()
    for i in range(12):
        a = math.radians(i * 30)
        ctx.move_to(cx + (r - 10) * math.cos(a), cy + (r - 10) * math.sin(a))
        ctx.line_to(cx + (r - 14 if i % 3 == 0 else r - 12) * math.cos(a), cy + (r - 14 if i % 3 == 0 else r - 12) * math.sin(a))
    set_col(ctx, darken(rim, 0.3))
    ctx.set_line_width(2.2)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()
    gfx.outline_circle(ctx, cx, cy, r + 1, darken(rim, 0.65), 2.2)
    gfx.ellipse(ctx, cx - 16, cy - 24, 12, 6, -30)
    set_col(ctx, "#ffffff", 0.6)
    ctx.fill()
    if red:
        for a in (-40, 220):
            x = cx + (r + 4) * math.cos(math.radians(a))
            y = cy + (r + 4) * math.sin(math.radians(a))
            ctx.move_to(x, y)
        # alarm strokes beside the watch
        for sgn in (-1, 1):
            for k in range(2):
                x0 = cx + sgn * (r + 2 + k * 4)
                ctx.move_to(x0, cy - 8 - k * 3)
                ctx.line_to(x0 + sgn * 5, cy - 14 - k * 3)
        set_col(ctx, "#ff2020")
        ctx.set_line_width(2.4)
        ctx.stroke()
    return s


# ---------------------------------------------------------------- black-hole vortex pieces

VORTEX = 136
# The glow and the turning arms are drawn at this many times their size and the armature scales them
# back: the whirlpool is shown larger than its 136 units, and pieces with the detail to spare are
# never enlarged (the small core is, filtered, at no loss).
VORTEX_DETAIL = 2


def vortex_surface(size, detail=1):
    """A surface for a vortex piece of `size` units, drawn at `detail` times that."""
    s, ctx = gfx.surface(size * detail, size * detail)
    ctx.scale(detail, detail)
    return s, ctx


def vortex_glow():
    s, ctx = vortex_surface(VORTEX, VORTEX_DETAIL)
    c = VORTEX / 2
    ctx.set_source(gfx.radial(c, c, 0, c, c, c, [(0, (0, 0, 0, 1)), (0.5, (0.06, 0.01, 0.14, 0.98)),
                                                  (0.74, (0.2, 0.04, 0.38, 0.9)), (0.88, (0.5, 0.15, 0.8, 0.5)),
                                                  (1, (0.8, 0.4, 1, 0))]))
    ctx.paint()
    return s


def vortex_arms(n, colour, width, turns, seed):
    s, ctx = vortex_surface(VORTEX, VORTEX_DETAIL)
    c = VORTEX / 2
    ctx.save()
    gfx.circle(ctx, c, c, c - 2)
    ctx.clip()
    gfx.spiral(ctx, c, c, c * 0.98, turns=turns, width=width, arms=n)
    ctx.set_source(gfx.radial(c, c, 0, c, c, c, [(0, alpha_(colour, 0.0)), (0.3, alpha_(colour, 0.5)),
                                                  (0.75, alpha_(colour, 0.6)), (1, alpha_(colour, 0.0))]))
    ctx.fill()
    rnd = random.Random(seed)
    for k in range(10):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(0.3, 0.85) * c
        gfx.sparkle(ctx, c + d * math.cos(a), c + d * math.sin(a), rnd.uniform(2, 4), "#f4e0ff", 0.7)
    ctx.restore()
    return s


def alpha_(c, a):
    return gfx.alpha(c, a)


def vortex_core():
    s, ctx = vortex_surface(48)
    ctx.set_source(gfx.radial(24, 24, 0, 24, 24, 24, [(0, (0, 0, 0, 1)), (0.55, (0.03, 0, 0.08, 1)),
                                                      (0.8, (0.5, 0.1, 0.8, 0.6)), (1, (0.9, 0.5, 1, 0))]))
    ctx.paint()
    return s
