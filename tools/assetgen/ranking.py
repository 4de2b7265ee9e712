"""The desktop's score ranking: its atlas (title ribbons in both languages, row plates, medals, the
mark of the newest entry, the trophy of an empty ranking) and its pop-up panel.

Self-contained: assetgen.py only adds atlas() to its atlases and panels() to its panels."""
import math

import gfx
import panels
import ui
from gfx import col, darken, lighten, set_col
from output import Atlas

ATLAS = "res/images/ranking"
PANEL_W, PANEL_H = 560, 720
LIST_X, LIST_Y, LIST_W, LIST_H = 30, 40, 500, 600
ROW_W, ROW_H = 500, 56
MEDALS = {1: ("#ffc93c", "#c98a00"), 2: ("#dfe6ee", "#8d9aa8"), 3: ("#f0a46a", "#a65a2a")}


def title(text, jp):
    """The panel's title: the word on the candy ribbon, in one language."""
    w, h = 420, 110
    s, ctx = gfx.surface(w, h)
    ctx.set_source_surface(ui.ribbon(w, 96, "lemon"), 0, 0)
    ctx.paint()
    oc = darken("lemon", 0.6)
    gfx.text(ctx, text, w / 2, 40, font=gfx.FONT_JP if jp else gfx.FONT_DISPLAY, size=34 if jp else 38,
             fill="#ffffff", outline=(oc, 3), shadow=(0, 3, gfx.alpha(oc, 0.5)), max_w=w - 120,
             spacing=0 if jp else 2)
    return s


def row(newest):
    """A row plate made for nine-slicing: cream, or glowing lemon for the newest entry."""
    w, h = 100, ROW_H
    s, ctx = gfx.surface(w, h)
    fill, border = ("#fff3b0", "#ffb21a") if newest else ("#ffffff", "#ff9cc8")
    gfx.rrect(ctx, 2, 2, w - 4, h - 5, 18)
    ctx.set_source(gfx.linear(0, 2, 0, h - 3, [(0, lighten(fill, 0.4)), (1, col(fill))]))
    ctx.fill_preserve()
    set_col(ctx, border)
    ctx.set_line_width(3 if newest else 2.5)
    ctx.stroke()
    gfx.rrect(ctx, 8, 6, w - 16, (h - 12) * 0.4, 10)
    set_col(ctx, "#ffffff", 0.45)
    ctx.fill()
    return s


def medal(place):
    """A ribbon-tailed medal with the place on its face (gold, silver, bronze)."""
    d = 52
    s, ctx = gfx.surface(d, d)
    face, edge = MEDALS[place]
    cx, cy, r = d / 2, d / 2 - 1, d / 2 - 5
    gfx.star(ctx, cx, cy, r + 4, r + 0.5, n=12, rot=-90, round_=1.0)
    set_col(ctx, darken(edge, 0.1))
    ctx.fill()
    gfx.circle(ctx, cx, cy, r - 1)
    ctx.set_source(gfx.radial(cx - r * 0.35, cy - r * 0.4, 1, cx, cy, r, [(0, lighten(face, 0.55)), (0.7, face),
                                                                          (1, darken(face, 0.1))]))
    ctx.fill_preserve()
    set_col(ctx, darken(edge, 0.35))
    ctx.set_line_width(2)
    ctx.stroke()
    gfx.text(ctx, str(place), cx, cy + 1, font=gfx.FONT_PLAIN, size=24, fill="#ffffff",
             outline=(darken(edge, 0.45), 3))
    return s


def newest_badge(text, jp):
    """The mark of the newest entry: a tilted cherry tag."""
    w, h = 76, 40
    s, ctx = gfx.surface(w, h)
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(math.radians(-8))
    gfx.rrect(ctx, -32, -14, 64, 28, 12)
    ctx.set_source(gfx.linear(0, -14, 0, 14, [(0, lighten("cherry", 0.3)), (1, darken("cherry", 0.1))]))
    ctx.fill_preserve()
    set_col(ctx, "#ffffff")
    ctx.set_line_width(2.5)
    ctx.stroke()
    gfx.text(ctx, text, 0, 0, font=gfx.FONT_JP if jp else gfx.FONT_PLAIN, size=17 if jp else 18, fill="#ffffff",
             outline=(darken("cherry", 0.5), 2.5), max_w=54)
    ctx.restore()
    return s


def trophy():
    """The empty ranking's picture: a golden cup waiting for a first score."""
    w, h = 150, 160
    s, ctx = gfx.surface(w, h)
    gold, dark = col("gold"), darken("gold_dark", 0.2)
    cx = w / 2
    # handles
    for sg in (-1, 1):
        ctx.new_sub_path()
        ctx.arc(cx + sg * 46, 52, 20, 0, 2 * math.pi)
        set_col(ctx, dark)
        ctx.set_line_width(9)
        ctx.stroke()
    # cup
    ctx.move_to(cx - 50, 20)
    ctx.line_to(cx + 50, 20)
    ctx.curve_to(cx + 50, 80, cx + 30, 100, cx, 104)
    ctx.curve_to(cx - 30, 100, cx - 50, 80, cx - 50, 20)
    ctx.close_path()
    ctx.set_source(gfx.linear(cx - 50, 0, cx + 50, 0, [(0, lighten(gold, 0.5)), (0.45, gold), (1, darken(gold, 0.2))]))
    ctx.fill_preserve()
    set_col(ctx, dark)
    ctx.set_line_width(3)
    ctx.stroke()
    # stem and foot
    gfx.rrect(ctx, cx - 9, 100, 18, 24, 4)
    set_col(ctx, gold)
    ctx.fill_preserve()
    set_col(ctx, dark)
    ctx.stroke()
    gfx.rrect(ctx, cx - 38, 122, 76, 26, 8)
    ctx.set_source(gfx.linear(0, 122, 0, 148, [(0, col("choco")), (1, col("choco_dark"))]))
    ctx.fill_preserve()
    set_col(ctx, dark)
    ctx.stroke()
    gfx.star(ctx, cx, 56, 20, 9, n=5, round_=1.5)
    set_col(ctx, "#ffffff", 0.9)
    ctx.fill()
    gfx.sparkle(ctx, cx + 62, 14, 9, "#ffffff", 0.95)
    gfx.sparkle(ctx, cx - 44, 96, 6, "#ffffff", 0.9)
    return s


def atlas():
    a = Atlas(ATLAS)
    a.add("rank_title_en.png", title("RANKING", False))
    a.add("rank_title_jp.png", title("ランキング", True))
    a.add("rank_row.png", row(False))
    a.add("rank_row_new.png", row(True))
    for place in MEDALS:
        a.add("rank_medal_%d.png" % place, medal(place))
    a.add("rank_new_en.png", newest_badge("NEW", False))
    a.add("rank_new_jp.png", newest_badge("最新", True))
    a.add("rank_trophy.png", trophy())
    return a


def ranking_panel():
    """The pop-up: the title over the frame, the list's area, the empty-ranking message, the close
    button. The view fills the list and picks the title and texts for the player's language."""
    w, h = PANEL_W, PANEL_H
    kids = [
        panels.nine("img_listbg", (w / 2, LIST_Y + LIST_H / 2), "main_row.png", (LIST_W + 16, LIST_H + 16),
                    [30, 30, 40, 32]),
        {"type": "Layout", "name": "panel_list", "position": [LIST_X, LIST_Y], "size": [LIST_W, LIST_H],
         "touchEnabled": False, "zOrder": 1},
        panels.image("img_empty", (w / 2, LIST_Y + LIST_H / 2 + 60), "rank_trophy.png", zOrder=1),
        panels.label("label_empty", (w / 2, LIST_Y + LIST_H / 2 - 60), "no games yet", 30, panels.CHOCO,
                     ("#ffffff", 3), font="DejaVu Sans:bold", zOrder=1),
        panels.button("btn_close", (w - 20, h - 20), "main_btn_close", zOrder=6),
    ]
    return panels.panel((640, 960), panels.popup("Ranking_Panel", w, h, "rank_title_en.png", kids))


def ranking_panels():
    """File name (under res/) to panel."""
    return {"Ranking_Panel.json": ranking_panel()}
