"""Text in pictures: the title logos, panel titles and captions, the per-language picture messages
and the bitmap digit fonts."""
import math
import random

import gfx
import ui
from gfx import col, darken, lighten, set_col

LETTER_COLOURS = ["#ff5fa8", "#ffb21a", "#46d6a4", "#53b9ff", "#9b6bff", "#ff7a3c", "#ff4b5c"]


def _bubble_letters(ctx, s, x, y, size, font, spacing, bold_px=None, colours=LETTER_COLOURS, max_w=None):
    """Each letter in its own candy colour with a white and a chocolate outline; returns the width."""
    widths = [gfx.text_extents(ctx, ch, font=font, size=size)[0] for ch in s]
    total = sum(widths) + spacing * (len(s) - 1)
    scale = 1.0
    if max_w and total > max_w:
        scale = max_w / total
    xx = x - total * scale / 2
    boxes = []
    for i, ch in enumerate(s):
        w = widths[i] * scale
        boxes.append((ch, xx + w / 2, colours[i % len(colours)], w))
        xx += w + spacing * scale
    # outlines of all letters first so they merge into one shape
    for ch, cx, c, w in boxes:
        gfx.text(ctx, ch, cx, y + 6, font=font, size=size, fill="#3b1a10", outline=("#3b1a10", 9), bold_px=bold_px,
                 max_w=w + 1)
    for ch, cx, c, w in boxes:
        gfx.text(ctx, ch, cx, y, font=font, size=size, fill="#ffffff", outline=("#5a2d1e", 9), outline2=None,
                 bold_px=bold_px, max_w=w + 1)
    for ch, cx, c, w in boxes:
        gfx.text(ctx, ch, cx, y, font=font, size=size, fill="#ffffff", outline=("#ffffff", 5), bold_px=bold_px,
                 max_w=w + 1)
    for k, (ch, cx, c, w) in enumerate(boxes):
        gfx.text(ctx, ch, cx, y + (3 if k % 2 else -3) * 0, font=font, size=size, fill=(lighten(c, 0.35), darken(c, 0.12)),
                 bold_px=bold_px, max_w=w + 1, gloss=True)
    return total * scale


def title_logo(lang):
    """The game's title: "PIPPALO" in English, ピッパロ in Japanese (with the Latin name beneath)."""
    w, h = 580, 260
    s, ctx = gfx.surface(w, h)
    rnd = random.Random(7 if lang == "en" else 8)
    # a soft cloud of light behind the word
    ctx.set_source(gfx.radial(w / 2, h / 2, 10, w / 2, h / 2, w / 2, [(0, (1, 1, 1, 0.75)), (0.6, (1, 0.9, 0.96, 0.35)),
                                                                   (1, (1, 1, 1, 0))]))
    ctx.paint()
    if lang == "en":
        _bubble_letters(ctx, "PIPPALO", w / 2, h / 2 - 6, 118, gfx.FONT_DISPLAY, 2, max_w=w - 50)
        sub = "キャンディ・キャッチ"
        gfx.text(ctx, "CANDY CATCH ARCADE", w / 2, h - 30, size=24, fill="#ffffff", outline=("#d93d83", 4),
                 outline2=("#5a2d1e", 2.5), spacing=3)
    else:
        _bubble_letters(ctx, "ピッパロ", w / 2, h / 2 - 14, 124, gfx.FONT_JP, 4, bold_px=3.0, max_w=w - 60)
        gfx.text(ctx, "PIPPALO", w / 2, h - 30, size=30, fill="#ffffff", outline=("#d93d83", 4),
                 outline2=("#5a2d1e", 2.5), spacing=6)
    for k in range(7):
        x, y = rnd.uniform(30, w - 30), rnd.uniform(20, h - 60)
        gfx.sparkle(ctx, x, y, rnd.uniform(6, 12), "#ffffff", 0.95)
    # two candy balls tucked at the ends
    import field
    for t, (x, y, sc) in ((5, (28, 48, 0.9)), (2, (w - 62, h - 92, 0.8))):
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(sc, sc)
        ctx.set_source_surface(field.ball(t), 0, 0)
        ctx.paint()
        ctx.restore()
    return s


def title_ribbon(en, jp, colour="pink", w=420):
    """A popup's title: an English word on a ribbon with its Japanese under it."""
    h = 110
    s, ctx = gfx.surface(w, h)
    r = ui.ribbon(w, 96, colour)
    ctx.set_source_surface(r, 0, 0)
    ctx.paint()
    oc = darken(colour, 0.6)
    gfx.text(ctx, en, w / 2, 40, size=38, fill="#ffffff", outline=(oc, 3), shadow=(0, 3, gfx.alpha(oc, 0.5)),
             max_w=w - 120, spacing=2)
    if jp:
        gfx.text(ctx, jp, w / 2, 92, font=gfx.FONT_JP, size=20, fill="#5a2d1e", outline=("#ffffff", 3.5), )
    return s


def caption(en, jp=None, size=26, fill=("#ffffff", "#ffe3f0"), outline="#d93d83", w=None):
    """A short caption over a plate or a panel; Japanese in smaller type beside it."""
    probe, pctx = gfx.surface(10, 10)
    tw = gfx.text_extents(pctx, en, size=size)[0]
    jw = gfx.text_extents(pctx, jp, font=gfx.FONT_JP, size=size * 0.62)[0] + 14 if jp else 0
    W = w or int(tw + jw + 20)
    H = int(size * 1.55)
    s, ctx = gfx.surface(W, H)
    x = W / 2 - (tw + jw) / 2
    gfx.text(ctx, en, x + tw / 2, H / 2, size=size, fill=fill, outline=(outline, 2.8), outline2=("#5a2d1e", 1.6),
             max_w=W - 16 - jw)
    if jp:
        gfx.text(ctx, jp, x + tw + 14 + (jw - 14) / 2, H / 2 + size * 0.08, font=gfx.FONT_JP, size=size * 0.62,
                 fill="#ffffff", outline=(outline, 2.2), outline2=("#5a2d1e", 1.2))
    return s


def picture_message(lang, kind):
    """Per-language picture messages: "not enough coins" (02) and the buy-energy title (05)."""
    if kind == "coins":
        w, h = 500, 150
        s, ctx = gfx.surface(w, h)
        gfx.drop_shadow(ctx, lambda: gfx.rrect(ctx, 8, 12, w - 16, h - 22, 40), dy=2, blur=5, a=0.35)
        gfx.rrect(ctx, 6, 8, w - 12, h - 20, 40)
        ctx.set_source(gfx.linear(0, 8, 0, h - 12, [(0, "#fff7fb"), (1, "#ffd6e8")]))
        ctx.fill_preserve()
        set_col(ctx, "#d93d83")
        ctx.set_line_width(5)
        ctx.stroke()
        gfx.rrect(ctx, 6, 8, w - 12, h - 20, 40)
        set_col(ctx, "#5a2d1e")
        ctx.set_line_width(2)
        ctx.stroke()
        c = ui.coin(64)
        ctx.set_source_surface(c, 28, h / 2 - 38)
        ctx.paint()
        # a little "no" slash over the coin
        ctx.set_line_width(6)
        ctx.set_line_cap(1)
        set_col(ctx, "#ff3b4a")
        gfx.circle(ctx, 60, h / 2 - 6, 36)
        ctx.stroke()
        ctx.move_to(60 - 25, h / 2 - 6 + 25)
        ctx.line_to(60 + 25, h / 2 - 6 - 25)
        ctx.stroke()
        if lang == "jp":
            gfx.text(ctx, "コインが足りません！", 290, h / 2 - 6, font=gfx.FONT_JP, size=38, fill=("#ff6fae", "#d93d83"),
                     outline=("#ffffff", 3), outline2=("#5a2d1e", 2), max_w=380)
        else:
            gfx.text(ctx, "Not enough coins!", 290, h / 2 - 6, size=38, fill=("#ff6fae", "#d93d83"),
                     outline=("#ffffff", 3), outline2=("#5a2d1e", 2), max_w=380)
        return s
    # the buy-energy title
    w, h = 440, 100
    s, ctx = gfx.surface(w, h)
    r = ui.ribbon(w, 96, "orange")
    ctx.set_source_surface(r, 0, 0)
    ctx.paint()
    oc = darken("orange", 0.6)
    if lang == "jp":
        gfx.text(ctx, "エネルギー回復", w / 2, 40, font=gfx.FONT_JP, size=36, fill="#ffffff", outline=(oc, 3),
                 shadow=(0, 3, gfx.alpha(oc, 0.5)), max_w=w - 120)
    else:
        gfx.text(ctx, "REFILL ENERGY", w / 2, 40, size=34, fill="#ffffff", outline=(oc, 3),
                 shadow=(0, 3, gfx.alpha(oc, 0.5)), max_w=w - 120, spacing=1)
    return s


# ---------------------------------------------------------------- bitmap fonts

# six ever hotter styles: (fill top, fill bottom, outline, outer glow or None)
COMBO_STYLES = [
    ("#f0fbff", "#38a8ff", "#0c3f7a", None),
    ("#f6ffd8", "#3fd46a", "#0b5026", None),
    ("#fffbd8", "#ffc21a", "#7a4200", None),
    ("#fff2d8", "#ff7a1a", "#6e2400", "#ffd84a"),
    ("#ffe8e8", "#ff2a3c", "#4e000c", "#ff9a3c"),
    ("#ffffff", "#ff3fd0", "#35004a", "#ffe23d"),
]

DIGIT_W, DIGIT_H = 55, 74


def _styled_glyph(ctx, ch, cx, cy, size, style, max_w, spacing=0):
    top, bottom, oc, glow = style
    if glow:
        gfx.text(ctx, ch, cx, cy, size=size, fill=glow, outline=(gfx.alpha(glow, 0.55), 6.5), max_w=max_w,
                 spacing=spacing)
    gfx.text(ctx, ch, cx, cy + 2.5, size=size, fill=oc, outline=(oc, 4.2), max_w=max_w, spacing=spacing)
    gfx.text(ctx, ch, cx, cy, size=size, fill=(top, bottom), outline=(oc, 3.2), max_w=max_w, gloss=True,
             spacing=spacing)


def digit_strip(style_index, chars="0123456789", cw=DIGIT_W, ch_h=DIGIT_H, size=74):
    style = COMBO_STYLES[style_index - 1]
    s, ctx = gfx.surface(cw * len(chars), ch_h)
    for i, c in enumerate(chars):
        _styled_glyph(ctx, c, i * cw + cw / 2, ch_h / 2, size, style, cw - 12)
    if style_index == 6:
        rnd = random.Random(66)
        for i in range(len(chars)):
            gfx.sparkle(ctx, i * cw + rnd.uniform(8, cw - 8), rnd.uniform(8, 20), rnd.uniform(3, 5), "#ffffff")
    return s


def combo_word(style_index):
    style = COMBO_STYLES[style_index - 1]
    w, h = 260, 84
    s, ctx = gfx.surface(w, h)
    _styled_glyph(ctx, "COMBO", w / 2, h / 2, 58, style, w - 24, spacing=1)
    if style_index >= 5:
        rnd = random.Random(50 + style_index)
        for k in range(4 if style_index == 5 else 7):
            gfx.sparkle(ctx, rnd.uniform(10, w - 10), rnd.uniform(6, h - 6), rnd.uniform(3, 6), "#ffffff", 0.95)
    return s


def plus_sign():
    s, ctx = gfx.surface(DIGIT_W, DIGIT_H)
    _styled_glyph(ctx, "+", DIGIT_W / 2, DIGIT_H / 2, 74, COMBO_STYLES[1], DIGIT_W - 10)
    return s


def small_digits():
    """Digits of 28 x 34 for the prop countdown: white on a dark outline, readable over grey."""
    cw, chh = 28, 34
    s, ctx = gfx.surface(cw * 10, chh)
    for i in range(10):
        gfx.text(ctx, str(i), i * cw + cw / 2, chh / 2 + 1, size=32, fill=("#ffffff", "#ffe9a8"),
                 outline=("#2b123a", 2.6), max_w=cw - 6)
    return s
