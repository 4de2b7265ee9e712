"""Full-screen pictures: the play field (normal and fever, both heights), the menu backdrops, the
studio logo."""
import math
import random

import cairo

import field
import gfx
from gfx import col, darken, lighten, set_col

W = 640
HUD = 180  # the displays above the play field
GROUND = 40  # below the bottom edge, where the cannons stand


def _bokeh(ctx, rnd, h, n, cols, amin, amax, rmin, rmax, y0=0, y1=None):
    y1 = h if y1 is None else y1
    for _ in range(n):
        x, y = rnd.uniform(0, W), rnd.uniform(y0, y1)
        r = rnd.uniform(rmin, rmax)
        c = col(rnd.choice(cols))
        a = rnd.uniform(amin, amax)
        ctx.set_source(gfx.radial(x, y, 0, x, y, r, [(0, gfx.alpha(c, a)), (0.7, gfx.alpha(c, a * 0.6)), (1, gfx.alpha(c, 0))]))
        gfx.circle(ctx, x, y, r)
        ctx.fill()


def _sprinkles(ctx, rnd, n, y0, y1, cols, a):
    for _ in range(n):
        x, y = rnd.uniform(6, W - 6), rnd.uniform(y0, y1)
        ang = rnd.uniform(0, math.pi)
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(ang)
        gfx.rrect(ctx, -6, -2, 12, 4, 2)
        set_col(ctx, rnd.choice(cols), a)
        ctx.fill()
        ctx.restore()


def _awning(ctx, top_cols, bottom_y, shade):
    """Striped shop awning across the top with a scalloped edge."""
    stripe = 40
    for i in range(W // stripe + 1):
        ctx.rectangle(i * stripe, 0, stripe, bottom_y)
        c = col(top_cols[i % 2])
        ctx.set_source(gfx.linear(0, 0, 0, bottom_y, [(0, darken(c, 0.18)), (0.3, c), (1, lighten(c, 0.12))]))
        ctx.fill()
    # scallops
    for i in range(W // stripe + 1):
        cx = i * stripe + stripe / 2
        ctx.new_sub_path()
        ctx.arc(cx, bottom_y, stripe / 2, 0, math.pi)
        ctx.close_path()
        c = col(top_cols[i % 2])
        ctx.set_source(gfx.linear(0, bottom_y, 0, bottom_y + stripe / 2, [(0, lighten(c, 0.12)), (1, darken(c, 0.12))]))
        ctx.fill_preserve()
        set_col(ctx, shade, 0.55)
        ctx.set_line_width(2)
        ctx.stroke()
    # a rail the awning hangs from
    ctx.rectangle(0, 0, W, 10)
    ctx.set_source(gfx.linear(0, 0, 0, 10, [(0, darken(shade, 0.2)), (1, shade)]))
    ctx.fill()
    # soft shadow the awning throws on the field
    ctx.rectangle(0, bottom_y, W, 60)
    ctx.set_source(gfx.linear(0, bottom_y, 0, bottom_y + 60, [(0, gfx.alpha(shade, 0.28)), (1, gfx.alpha(shade, 0))]))
    ctx.fill()


def _hud_glaze(ctx, top, bottom, c, a):
    # darkens the awning a little where the displays sit so their numbers read clearly
    ctx.rectangle(0, top, W, bottom - top)
    ctx.set_source(gfx.linear(0, top, 0, bottom, [(0, gfx.alpha(c, a)), (1, gfx.alpha(c, a * 0.6))]))
    ctx.fill()


def _ground(ctx, h, fever):
    y = h - GROUND
    c = col("#7a3a1e") if not fever else col("#5a1010")
    ctx.rectangle(0, y, W, GROUND)
    ctx.set_source(gfx.linear(0, y, 0, h, [(0, lighten(c, 0.15)), (1, darken(c, 0.35))]))
    ctx.fill()
    # wafer grid
    set_col(ctx, darken(c, 0.35), 0.6)
    ctx.set_line_width(2)
    for x in range(-20, W + 40, 26):
        ctx.move_to(x, y + 6)
        ctx.line_to(x + 20, h)
        ctx.move_to(x + 20, y + 6)
        ctx.line_to(x, h)
    ctx.stroke()
    # cream icing along the edge with drips
    ctx.new_path()
    ctx.move_to(0, y - 3)
    ctx.line_to(W, y - 3)
    ctx.line_to(W, y + 6)
    rnd = random.Random(31 if not fever else 32)
    x = W
    while x > 0:
        dw = rnd.uniform(26, 46)
        depth = rnd.uniform(4, 13)
        ctx.curve_to(x - dw * 0.2, y + 6, x - dw * 0.3, y + 6 + depth, x - dw * 0.5, y + 6 + depth)
        ctx.curve_to(x - dw * 0.7, y + 6 + depth, x - dw * 0.8, y + 6, x - dw, y + 6)
        x -= dw
    ctx.line_to(0, y + 6)
    ctx.close_path()
    icing = col("#fff4f8") if not fever else col("#ffd84a")
    set_col(ctx, icing)
    ctx.fill_preserve()
    set_col(ctx, darken(icing, 0.3), 0.6)
    ctx.set_line_width(1.2)
    ctx.stroke()


def play_field(h, fever):
    """The play scene's background, h = 960 or 1136. The field runs from 40 units above the bottom to
    180 below the top; the whirlpool's home is 370 below the top."""
    s, ctx = gfx.surface(W, h)
    rnd = random.Random(h * 10 + (1 if fever else 0))
    fy0, fy1 = HUD, h - GROUND
    wx, wy = 320, 370
    if not fever:
        ctx.rectangle(0, 0, W, h)
        ctx.set_source(gfx.linear(0, fy0, 0, fy1, [(0, "#bfe3ff"), (0.45, "#e9dcff"), (0.8, "#ffdcee"), (1, "#ffe9d6")]))
        ctx.fill()
        # a soft glow where the whirlpool waits
        ctx.set_source(gfx.radial(wx, wy, 0, wx, wy, 260, [(0, (1, 1, 1, 0.55)), (1, (1, 1, 1, 0))]))
        ctx.paint()
        # candy-dot wallpaper
        for yy in range(fy0 + 20, fy1, 64):
            for xx in range(0 if (yy // 64) % 2 else 32, W + 32, 64):
                gfx.circle(ctx, xx, yy, 5)
                set_col(ctx, "#ffffff", 0.45)
                ctx.fill()
        _bokeh(ctx, rnd, h, 26, ["#ffffff", "#ffd0ea", "#d0ecff", "#fff2b0"], 0.25, 0.5, 18, 60, fy0, fy1)
        _sprinkles(ctx, rnd, 70, fy0 + 20, fy1 - 20, ["#ff6fae", "#53b9ff", "#ffd84a", "#46d6a4", "#9b6bff"], 0.35)
        _awning(ctx, ["#ff6fae", "#fff4f8"], HUD - 26, "#8a1f52")
        _hud_glaze(ctx, 0, HUD - 26, "#5a1a3a", 0.18)
    else:
        ctx.rectangle(0, 0, W, h)
        ctx.set_source(gfx.radial(wx, wy, 20, wx, wy, h * 0.9, [(0, "#ffef7a"), (0.18, "#ff8a2a"), (0.45, "#e0204a"),
                                                               (0.8, "#7a0a4a"), (1, "#3a0530")]))
        ctx.fill()
        # sunburst rays from the whirlpool
        for k in range(24):
            a0 = math.radians(k * 15)
            ctx.move_to(wx, wy)
            ctx.arc(wx, wy, h * 1.2, a0, a0 + math.radians(7.5))
            ctx.close_path()
            set_col(ctx, "#ffd84a", 0.13)
            ctx.fill()
        # flames rising from the bottom
        for layer, (c, a, hmax) in enumerate([("#ff3b1f", 0.55, 260), ("#ff8a1f", 0.55, 170), ("#ffd84a", 0.55, 90)]):
            ctx.new_path()
            ctx.move_to(0, fy1)
            x = 0
            rl = random.Random(900 + layer + h)
            while x < W:
                dw = rl.uniform(40, 80)
                peak = rl.uniform(0.45, 1.0) * hmax
                ctx.curve_to(x + dw * 0.2, fy1 - peak * 0.3, x + dw * 0.35, fy1 - peak * 0.85, x + dw * 0.5, fy1 - peak)
                ctx.curve_to(x + dw * 0.55, fy1 - peak * 0.6, x + dw * 0.8, fy1 - peak * 0.25, x + dw, fy1)
                x += dw
            ctx.line_to(W, fy1)
            ctx.close_path()
            ctx.set_source(gfx.linear(0, fy1 - hmax, 0, fy1, [(0, gfx.alpha(c, 0)), (0.5, gfx.alpha(c, a * 0.7)), (1, gfx.alpha(c, a))]))
            ctx.fill()
        # embers
        for _ in range(90):
            x, y = rnd.uniform(0, W), rnd.uniform(fy0, fy1)
            r = rnd.uniform(1.5, 4)
            ctx.set_source(gfx.radial(x, y, 0, x, y, r * 2.5, [(0, (1, 0.95, 0.6, 0.9)), (1, (1, 0.5, 0.1, 0))]))
            gfx.circle(ctx, x, y, r * 2.5)
            ctx.fill()
        _awning(ctx, ["#ff2a3c", "#ffc21a"], HUD - 26, "#5a0010")
        _hud_glaze(ctx, 0, HUD - 26, "#3a0010", 0.22)
        # the word FEVER faintly behind the field
        gfx.text(ctx, "FEVER!", W / 2, (fy0 + fy1) / 2 + 160, size=120, fill=(1, 1, 1, 0.1),
                 outline=((1, 0.9, 0.4, 0.18), 4), spacing=4)
    # soft vignette on the side edges, where balls leave the field
    for x0, x1 in ((0, 36), (W, W - 36)):
        ctx.rectangle(min(x0, x1), fy0, 36, fy1 - fy0)
        ctx.set_source(gfx.linear(x0, 0, x1, 0, [(0, (0.2, 0, 0.2, 0.22 if not fever else 0.35)), (1, (0, 0, 0, 0))]))
        ctx.fill()
    _ground(ctx, h, fever)
    return s


def menu_backdrop(h, variant):
    """Backdrops of the title ("title"), prop selection and lucky draw ("menu") and of windows ("plain")."""
    s, ctx = gfx.surface(W, h)
    rnd = random.Random(h + {"title": 1, "menu": 2, "plain": 3}[variant])
    ctx.rectangle(0, 0, W, h)
    ctx.set_source(gfx.linear(0, 0, 0, h, [(0, "#ff9ccc"), (0.5, "#ffc6e2"), (1, "#c9b6ff")]))
    ctx.fill()
    cx, cy = W / 2, (h * 0.3 if variant == "title" else h * 0.22)
    rays = 20
    for k in range(rays):
        a0 = math.radians(k * 360 / rays)
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, h * 1.3, a0, a0 + math.radians(180 / rays))
        ctx.close_path()
        set_col(ctx, "#ffffff", 0.16 if variant == "title" else 0.09)
        ctx.fill()
    ctx.set_source(gfx.radial(cx, cy, 0, cx, cy, 340, [(0, (1, 1, 1, 0.7 if variant == "title" else 0.35)), (1, (1, 1, 1, 0))]))
    ctx.paint()
    # big soft polka dots
    for yy in range(30, h, 90):
        for xx in range(0 if (yy // 90) % 2 else 45, W + 45, 90):
            gfx.circle(ctx, xx, yy, 14)
            set_col(ctx, "#ffffff", 0.18)
            ctx.fill()
    _bokeh(ctx, rnd, h, 18, ["#ffffff", "#fff2b0", "#d0ecff"], 0.25, 0.5, 20, 70)
    # candy hills along the bottom: swirl lollipops and round candies
    base = h - 120
    for layer, c in enumerate(["#ff7fbf", "#ff5fa2"]):
        ctx.new_path()
        ctx.move_to(0, h)
        rl = random.Random(70 + layer + h)
        x = -30
        ctx.line_to(x, base + 40 + layer * 30)
        while x < W + 30:
            dw = rl.uniform(110, 170)
            ctx.curve_to(x + dw * 0.3, base + layer * 30 - rl.uniform(0, 50), x + dw * 0.7, base + layer * 30 - rl.uniform(0, 50),
                         x + dw, base + 40 + layer * 30)
            x += dw
        ctx.line_to(W + 30, h)
        ctx.close_path()
        ctx.set_source(gfx.linear(0, base, 0, h, [(0, lighten(c, 0.2)), (1, darken(c, 0.15))]))
        ctx.fill()
    # lollipops planted in the hills, low enough to stay clear of the buttons above them
    pops = [(46, 46, 34), (598, 60, 34), (176, 20, 24), (470, 30, 26)] if variant == "title" else \
        [(30, 10, 26), (612, 22, 26)]
    for k, (x, stick, r) in enumerate(pops):
        y = base + 40 - stick
        ctx.rectangle(x - 4, y, 8, h - y)
        set_col(ctx, "#fff4f8")
        ctx.fill()
        gfx.circle(ctx, x, y, r)
        set_col(ctx, ["#53b9ff", "#ffd84a", "#46d6a4", "#9b6bff"][k])
        ctx.fill()
        gfx.spiral(ctx, x, y, r, turns=2.2, width=0.11, arms=1, rot=k * 40)
        set_col(ctx, "#ffffff", 0.85)
        ctx.fill()
        gfx.outline_circle(ctx, x, y, r + 1, "#5a2d1e", 2.5)
        gfx.ellipse(ctx, x - r * 0.35, y - r * 0.45, r * 0.3, r * 0.16, -30)
        set_col(ctx, "#ffffff", 0.6)
        ctx.fill()
    # candy balls resting in the hills
    for t, (x, yoff) in zip((1, 3, 6, 8, 2), ((130, 66), (300, 80), (390, 62), (520, 86), (250, 100))):
        ctx.set_source_surface(field.ball(t), x - 28, base + yoff - 28)
        ctx.paint()
    return s


def studio_logo():
    """The studio logo of the loading screen (drawn at twice its shown size)."""
    w, h = 600, 300
    s, ctx = gfx.surface(w, h)
    cx, cy = w / 2, 112
    # a wrapped candy as the studio's mark
    for sg in (-1, 1):
        pts = [(cx + sg * 52, cy), (cx + sg * 110, cy - 44), (cx + sg * 100, cy), (cx + sg * 110, cy + 44)]
        gfx.polygon(ctx, pts, 8)
        ctx.set_source(gfx.linear(cx, 0, cx + sg * 110, 0, [(0, "#ff4f9a"), (1, "#ffa3cf")]))
        ctx.fill_preserve()
        set_col(ctx, "#5a2d1e")
        ctx.set_line_width(4)
        ctx.stroke()
    gfx.circle(ctx, cx, cy, 62)
    ctx.set_source(gfx.radial(cx - 20, cy - 24, 4, cx, cy, 62, [(0, "#ffb3d6"), (0.6, "#ff5fa2"), (1, "#c8306e")]))
    ctx.fill()
    gfx.spiral(ctx, cx, cy, 60, turns=2.0, width=0.1, arms=1)
    set_col(ctx, "#ffffff", 0.9)
    ctx.fill()
    gfx.outline_circle(ctx, cx, cy, 63, "#5a2d1e", 4)
    gfx.ellipse(ctx, cx - 20, cy - 32, 20, 9, -30)
    set_col(ctx, "#ffffff", 0.7)
    ctx.fill()
    gfx.text(ctx, "Tolvane", cx, 230, size=76, fill=("#ff6fae", "#d93d83"), outline=("#5a2d1e", 4), spacing=2)
    gfx.text(ctx, "GAMES", cx, 280, size=26, fill="#5a2d1e", spacing=12)
    return s
