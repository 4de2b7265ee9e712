"""The game's application icon: a candy tile with a whirlpool and a glossy ball flying into it.

One vector drawing serves every size; the smallest sizes leave out the fine detail that would only
blur. The desktop icons go to dist/icons (installed into the hicolor theme), and one copy goes to
res/images so the window shows the same icon.
"""
import math

import cairo

import gfx
from gfx import set_col

# The usual sizes of the hicolor theme.
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
WINDOW_SIZE = 128


def icon(size):
    """The icon drawn at size x size pixels (drawn on a 256-unit grid)."""
    s, ctx = gfx.surface(size, size)
    k = size / 256.0
    ctx.scale(k, k)
    fine = size >= 48
    # the tile: a rounded square in the game's pink-to-grape candy gradient, with a thin dark rim
    m = 8 if size >= 32 else 2
    gfx.rrect(ctx, m, m, 256 - 2 * m, 256 - 2 * m, 52)
    ctx.set_source(gfx.linear(0, m, 0, 256 - m, [(0, "#ff8cc2"), (0.55, "#d94fb0"), (1, "#6a3fd6")]))
    ctx.fill_preserve()
    set_col(ctx, "#4a1a5e")
    ctx.set_line_width(6 if fine else 10)
    ctx.stroke()
    # the whirlpool, lower right
    cx, cy, r = 150, 152, 82
    gfx.circle(ctx, cx, cy, r)
    ctx.set_source(gfx.radial(cx, cy, 0, cx, cy, r, [(0, "#080214"), (0.3, "#3a0f6e"), (0.65, "#a3208c"),
                                                     (0.9, "#ff4fa6"), (1, "#ffb0da")]))
    ctx.fill()
    ctx.save()
    gfx.circle(ctx, cx, cy, r)
    ctx.clip()
    gfx.spiral(ctx, cx, cy, r * 1.05, turns=1.1, width=0.07 if fine else 0.1, arms=3)
    set_col(ctx, "#ffffff", 0.8)
    ctx.fill()
    if fine:
        gfx.spiral(ctx, cx, cy, r * 1.05, turns=1.1, width=0.04, arms=3, rot=60)
        set_col(ctx, "#7fe8ff", 0.75)
        ctx.fill()
    ctx.set_source(gfx.radial(cx, cy, 0, cx, cy, r * 0.42, [(0, (0.02, 0, 0.06, 1)), (1, (0.1, 0, 0.2, 0))]))
    ctx.paint()
    ctx.restore()
    gfx.outline_circle(ctx, cx, cy, r + 2, "#ffe6f4", 6 if fine else 10)
    # the ball, upper left, with speed lines behind it
    bx, by, br = 90, 90, 48
    if fine:
        ctx.save()
        gfx.rrect(ctx, m + 6, m + 6, 256 - 2 * m - 12, 256 - 2 * m - 12, 46)
        ctx.clip()
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        for off, ln, a in ((-22, 30, 0.85), (0, 40, 0.95), (22, 30, 0.85)):
            ux, uy = -math.sqrt(0.5), -math.sqrt(0.5)
            px, py = -uy * off, ux * off
            x0, y0 = bx + px + ux * (br + 6), by + py + uy * (br + 6)
            ctx.move_to(x0, y0)
            ctx.line_to(x0 + ux * ln, y0 + uy * ln)
            set_col(ctx, "#ffffff", a)
            ctx.set_line_width(8)
            ctx.stroke()
        ctx.restore()
    gfx.candy_sphere(ctx, bx, by, br, "#ffd21f")
    gfx.sphere_gloss(ctx, bx, by, br)
    gfx.outline_circle(ctx, bx, by, br + 2, "#7a4a00", 5 if fine else 9)
    if fine:
        gfx.sparkle(ctx, 204, 54, 20)
        gfx.sparkle(ctx, 40, 196, 12, a=0.9)
    return s


def write(out):
    """Writes the desktop icons at every size and the window's copy."""
    for n in SIZES:
        out.png("dist/icons/%dx%d.png" % (n, n), icon(n))
    out.png("res/images/app_icon.png", icon(WINDOW_SIZE))
