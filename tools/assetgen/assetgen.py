#!/usr/bin/env python3
"""Generates every asset under res/ (and the debug button of the framework): atlases, images, bitmap
fonts, the black-hole armature, music and sound effects, and the UI panels; and the desktop icons
under dist/icons.

Everything is drawn from fixed seeds, so a second run writes the same bytes and changes nothing.
A contact sheet of every frame and image is written to the build folder for review.

    assetgen.py --root <repository> --build <build folder> [--no-sound]
"""
import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import appicon  # noqa: E402
import audio  # noqa: E402
import backgrounds  # noqa: E402
import field  # noqa: E402
import gfx  # noqa: E402
import panels  # noqa: E402
import ranking  # noqa: E402
import textart  # noqa: E402
import ui  # noqa: E402
from output import Atlas, Output, contact_sheet  # noqa: E402

RES_LIMIT = 15 * 1024 * 1024


def step(msg):
    print("assetgen: " + msg, flush=True)


def both(atlas, base, make):
    """A button frame and its pressed state (base.png and base_p.png)."""
    atlas.add(base + ".png", make(False))
    atlas.add(base + "_p.png", make(True))


def main_atlas():
    a = Atlas("res/images/main")
    for t in range(1, 17):
        a.add("main_ball_%d.png" % t, field.ball(t))
    for i in range(1, 5):
        # turned every frame: only the drawn part is packed
        a.add("main_gun_%d_down.png" % i, field.cannon(i, True), trim=True)
        a.add("main_gun_%d_top.png" % i, field.cannon(i, False), trim=True)
    a.add("main_item_8.png", field.whirlpool())
    a.add("main_item_2.png", field.clock(False))
    a.add("main_item_22.png", field.clock(True))
    a.add("main_item_11.png", field.wall())
    # fever gauge: fill, trough, and the hot drain bar shown during a fever
    a.add("main_bar_1.png", ui.bar_fill(300, 22, [(0, "#ffb3d6"), (0.5, "#ff5fa8"), (1, "#d93d83")]))
    a.add("main_bar_2.png", ui.bar_trough(316, 34))
    a.add("main_bar_3.png", ui.bar_fill(300, 22, [(0, "#ffe23d"), (0.35, "#ff9a1a"), (0.7, "#ff3b3b"), (1, "#ff2ad0")]))
    # switch pairs: on/off of music and effects, the two languages
    a.add("main_btn_28.png", ui.switch_button("ON", "#46d6a4", True))
    a.add("main_btn_15.png", ui.switch_button("ON", "#46d6a4", False))
    a.add("main_btn_14.png", ui.switch_button("OFF", "#ff6fae", True))
    a.add("main_btn_29.png", ui.switch_button("OFF", "#ff6fae", False))
    a.add("main_btn_24.png", ui.switch_button("日本語", "#ff9a3c", True, jp=True))
    a.add("main_btn_30.png", ui.switch_button("日本語", "#ff9a3c", False, jp=True))
    a.add("main_btn_31.png", ui.switch_button("English", "#53b9ff", True))
    a.add("main_btn_25.png", ui.switch_button("English", "#53b9ff", False))
    # the lucky wheel's start button: ready (and pressed), and while the wheel turns
    both(a, "main_btn_26", lambda p: ui.slab_button(260, 100, "#ff6fae", "SPIN!", "play", pressed=p, size=40))
    a.add("main_btn_27.png", ui.slab_button(260, 100, "#ff6fae", "SPINNING", dim=True, size=32, pressed=True))
    # text buttons
    slabs = {
        "main_btn_play": (300, 110, "#46d6a4", "PLAY", "play", None, 48),
        "main_btn_start": (270, 104, "#46d6a4", "START", "play", "スタート", 40),
        "main_btn_lucky": (330, 96, "#9b6bff", "LUCKY WHEEL", None, "ラッキールーレット", 32),
        "main_btn_ok": (210, 90, "#46d6a4", "OK", "check", None, 40),
        "main_btn_resume": (300, 96, "#46d6a4", "RESUME", "play", "つづける", 36),
        "main_btn_retire": (300, 96, "#ff6fae", "RETIRE", None, "リタイア", 36),
        "main_btn_buy": (210, 90, "#ff9a3c", "BUY", None, "回復する", 36),
        "main_btn_cancel": (210, 90, "#b9a9c6", "CANCEL", None, "やめる", 32),
        "main_btn_share": (210, 90, "#53b9ff", "SHARE", "share", None, 32),
        "main_btn_read": (250, 90, "#53b9ff", "READ ALL", "doc", "全文を読む", 30),
        "main_btn_agree": (250, 90, "#46d6a4", "AGREE", "check", "同意する", 32),
    }
    for base, (w, h, c, lbl, ic, sub, size) in slabs.items():
        both(a, base, lambda p, w=w, h=h, c=c, lbl=lbl, ic=ic, sub=sub, size=size:
             ui.slab_button(w, h, c, lbl, ic, pressed=p, sub=sub, size=size))
    rounds = {
        "main_btn_back": (84, "#53b9ff", "back"),
        "main_btn_close": (72, "#ff4b5c", "close"),
        "main_btn_option": (96, "#9b6bff", "gear"),
        "main_btn_rank": (96, "#ffb21a", "crown"),
        "main_btn_more": (96, "#53b9ff", "bag"),
        "main_btn_pause": (76, "#9b6bff", "pause"),
        "main_btn_plus": (46, "#46d6a4", "plus"),
    }
    for base, (d, c, ic) in rounds.items():
        both(a, base, lambda p, d=d, c=c, ic=ic: ui.round_button(d, c, ic, pressed=p))
    for n in (1, 2, 3):
        both(a, "main_btn_buy%d" % n, lambda p, n=n: ui.coin_pack(n, pressed=p))
    # prop selection: tile, count badge, the play field's prop slot, energy held and missing
    a.add("main_prop_img_01.png", ui.prop_tile())
    a.add("main_prop_img_02.png", ui.count_badge())
    a.add("main_prop_img_03.png", ui.prop_slot())
    a.add("main_prop_img_06.png", ui.energy(True))
    a.add("main_prop_img_07.png", ui.energy(False))
    # panel pieces
    a.add("main_panel_bg.png", ui.panel_frame())
    a.add("main_row.png", ui.plate(100, 92, fill="#ffffff", a=0.6, r=26, border="#ff9cc8", ba=0.9))
    a.add("main_plate.png", ui.plate(100, 62, fill="#4a1230", a=0.68))
    a.add("main_plate_pink.png", ui.candy_plate())
    a.add("main_board.png", ui.board())
    a.add("main_icon_coin.png", ui.coin(44))
    a.add("main_icon_fever.png", ui.fever_icon())
    a.add("main_luck_wheel.png", ui.luck_wheel())
    a.add("main_luck_pointer.png", ui.luck_pointer())
    # the framework's progress bars
    a.add("v.png", ui.bar_fill(32, 22, [(0, "#7fe6c0"), (1, "#1fb07a")], stripes=False, r=9))
    a.add("progress_energy.png", ui.bar_fill(16, 4, [(0, "#ffe23d"), (1, "#ffb21a")], stripes=False, r=2))
    a.add("progress_statu_bg.png", ui.bar_trough(16, 4, r=2))
    a.add("progress_energy_bg_light.png", ui.glow_strip())
    a.add("public_icon_diamond_01.png", ui.diamond())
    return a


def font_atlas():
    a = Atlas("res/images/font")
    a.add("font_06.png", textart.title_logo("en"))
    a.add("font_28.png", textart.title_logo("jp"))
    a.add("font_title_pause.png", textart.title_ribbon("PAUSE", "ポーズ"))
    a.add("font_title_option.png", textart.title_ribbon("OPTION", "オプション", "sky"))
    a.add("font_title_result.png", textart.title_ribbon("RESULT", "リザルト", "lemon"))
    a.add("font_title_terms.png", textart.title_ribbon("TERMS OF USE", "利用規約", "mint", w=460))
    caps = {
        "font_cap_hud_score": ("SCORE", None, 22),
        "font_cap_best": ("BEST", "ハイスコア", 22),
        "font_cap_items": ("ITEMS", "アイテム", 28),
        "font_cap_selected": ("TAKE ALONG", "持っていく", 20),
        "font_cap_ranking": ("RANKING", None, 20),
        "font_cap_option": ("OPTION", None, 20),
        "font_cap_more": ("MORE", None, 20),
        "font_cap_lucky": ("LUCKY WHEEL", None, 30),
        "font_cap_bgm": ("BGM", "音楽", 26),
        "font_cap_se": ("SE", "効果音", 26),
        "font_cap_language": ("LANG", "言語", 26),
        "font_cap_score": ("SCORE", "スコア", 30),
        "font_cap_combo": ("MAX COMBO", None, 24),
        "font_cap_coins": ("COINS", None, 24),
        "font_cap_refill": ("REFILL ALL ENERGY", "満タンにする", 22),
        "font_cap_price": ("1 SPIN = 500 COINS", "1回500コイン", 18),
        "font_cap_thanks": ("THANKS FOR PLAYING!", "遊んでくれてありがとう", 18),
    }
    for name, (en, jp, size) in caps.items():
        a.add(name + ".png", textart.caption(en, jp, size))
    return a


def small_atlases():
    fire = Atlas("res/images/actionfire")
    for i in range(1, 7):
        fire.add("action_fire_%02d.png" % i, field.fire_frame(i))
    start = Atlas("res/images/start")
    start.add("start_progress_bar.png", ui.start_bar(False))
    start.add("start_progress_bg.png", ui.start_bar(True))
    tips = Atlas("res/images/tips")
    tips.add("tips_panel_1.png", ui.tips_panel())
    tips.add("tips_closebutton_1.png", ui.round_button(64, "#ff4b5c", "close"))
    tips.add("tips_button_1.png", ui.slab_button(200, 76, "#ff6fae"))
    tips.add("tips_button_2.png", ui.slab_button(200, 76, "#46d6a4"))
    tips.add("tips_button_3.png", ui.slab_button(200, 76, "#ffb21a", pressed=True))
    loading = Atlas("res/images/loading")
    loading.add("public_loading_background.png", ui.loading_background())
    loading.add("public_loading_light.png", ui.loading_light())
    loading.add("public_loading_panel.png", ui.loading_panel())
    loading.add("public_arrow.png", ui.arrow_right())
    # the three large pieces side by side: little of the texture (and of its decoding) left empty
    vortex = Atlas("res/images/xuanzhuan", widths=(876,))
    vortex.add("xuanzhuan_glow.png", field.vortex_glow())
    vortex.add("xuanzhuan_arms_a.png", field.vortex_arms(4, "#9a4dff", 0.12, 1.2, 1))
    vortex.add("xuanzhuan_arms_b.png", field.vortex_arms(3, "#d050c0", 0.08, 0.9, 2))
    vortex.add("xuanzhuan_core.png", field.vortex_core())
    return [fire, start, tips, loading, vortex]


def armature():
    """The black hole: a dark glow with two sets of spiral arms turning against each other around a
    pulsing core. Its first movement loops every two seconds. The glow's and the arms' scales are
    divided by the detail they are drawn with."""
    k = 1.0 / field.VORTEX_DETAIL

    def scaled(s, k=k):
        return {"scaleX": s * k, "scaleY": s * k}


    return {
        "format": "pippalo-armature",
        "version": 1,
        "frameRate": 30,
        "atlases": ["xuanzhuan.plist"],
        "armatures": [{
            "name": "xuanzhuan",
            "bones": [
                dict({"name": "glow", "display": {"frame": "xuanzhuan_glow.png"}, "z": 0}, **scaled(1.0)),
                dict({"name": "arms_a", "display": {"frame": "xuanzhuan_arms_a.png"}, "z": 1, "blend": "additive",
                      "opacity": 220}, **scaled(1.0)),
                dict({"name": "arms_b", "display": {"frame": "xuanzhuan_arms_b.png"}, "z": 2, "opacity": 200,
                      "blend": "additive"}, **scaled(0.72)),
                {"name": "core", "display": {"frame": "xuanzhuan_core.png"}, "z": 3},
            ],
            "movements": [
                {"name": "turn", "duration": 60, "loop": True, "bones": {
                    "arms_a": [{"frame": 0, "rotation": 0}, {"frame": 60, "rotation": 360}],
                    "arms_b": [{"frame": 0, "rotation": 0}, {"frame": 60, "rotation": -240}],
                    "glow": [dict({"frame": 0, "opacity": 230}, **scaled(1.0)),
                             dict({"frame": 30, "opacity": 255, "tween": "easeInOut"}, **scaled(1.06)),
                             dict({"frame": 60, "opacity": 230}, **scaled(1.0))],
                    "core": [{"frame": 0, "scaleX": 1.0, "scaleY": 1.0, "tween": "easeInOut"},
                             {"frame": 30, "scaleX": 0.82, "scaleY": 0.82, "tween": "easeInOut"},
                             {"frame": 60, "scaleX": 1.0, "scaleY": 1.0}],
                }},
                {"name": "collapse", "duration": 15, "loop": False, "bones": {
                    "glow": [dict({"frame": 0, "opacity": 255}, **scaled(1.0)),
                             dict({"frame": 15, "opacity": 0, "tween": "easeIn"}, **scaled(0.2))],
                    "arms_a": [{"frame": 0, "rotation": 0}, {"frame": 15, "rotation": 180}],
                }},
            ],
        }],
    }


def images(out):
    for H, suffix in ((960, ""), (1136, "_1136")):
        out.jpeg("res/images/main_bg%s.jpg" % suffix, backgrounds.play_field(H, False))
        out.jpeg("res/images/main_fever_bg%s.jpg" % suffix, backgrounds.play_field(H, True))
        out.jpeg("res/images/title_bg%s.jpg" % suffix, backgrounds.menu_backdrop(H, "title"))
        out.jpeg("res/images/menu_bg%s.jpg" % suffix, backgrounds.menu_backdrop(H, "menu"))
    out.jpeg("res/images/Background.jpg", backgrounds.menu_backdrop(960, "plain"))
    out.png("res/images/logo.png", backgrounds.studio_logo())
    out.png("res/images/item1.png", ui.crate())
    for n in range(1, 13):
        out.png("res/images/icon/prop_%d.png" % n, ui.prop_icon(n))
    for lang in ("jp", "en"):
        out.png("res/images/language/%s/la_font_02.png" % lang, textart.picture_message(lang, "coins"))
        out.png("res/images/language/%s/la_font_05.png" % lang, textart.picture_message(lang, "title"))
    for i in range(1, 7):
        out.png("res/images/bmpfont/font_combo_num_%02d.png" % i, textart.digit_strip(i))
        out.png("res/images/bmpfont/font_combo_text_%02d.png" % i, textart.combo_word(i))
    out.png("res/images/bmpfont/font_bmg_01.png", textart.small_digits())
    out.png("res/images/bmpfont/font_fh_add_01.png", textart.plus_sign())
    # Looked up as "src/framework/debug/...": the "res" search path finds it here, with the other assets.
    out.png("res/src/framework/debug/brenqist_debugbutton.png", ui.debug_button())


def sounds(out):
    for name in ("background", "fight", "fever"):
        out.write_bytes("res/sound/%s.mp3" % name, audio.mp3_bytes(audio.music(name), 112))
    out.write_bytes("res/sound/result.mp3", audio.mp3_bytes(audio.jingle(), 112))
    for name, make in audio.EFFECTS.items():
        out.write_bytes("res/sound/%s.mp3" % name, audio.mp3_bytes(audio.peak_normalise(make(), 0.8), 80))


def check_panels(all_panels, atlases, out):
    frames = set()
    for a in atlases:
        frames |= set(a.frames)
    for fname, p in sorted(all_panels.items()):
        used_frames, used_files = set(), set()
        panels.referenced_images(p, used_frames, used_files)
        missing = sorted(f for f in used_frames if f not in frames)
        missing += sorted(f for f in used_files if not os.path.exists(out.path(f)))
        if missing:
            raise SystemExit("assetgen: %s names images that are not generated: %s" % (fname, ", ".join(missing)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    ap.add_argument("--build", default=None, help="folder for the contact sheet (default: <root>/build/assets)")
    ap.add_argument("--no-sound", action="store_true", help="skip the (slow) music and effects")
    args = ap.parse_args()
    build = args.build or os.path.join(args.root, "build", "assets")
    out = Output(args.root)
    t0 = time.time()

    step("atlases")
    atlases = [main_atlas(), font_atlas()] + small_atlases() + [ranking.atlas()]
    for a in atlases:
        a.write(out)
    step("images")
    images(out)
    step("application icon")
    appicon.write(out)
    step("armature and panels")
    out.json("res/images/xuanzhuan.ExportJson", armature())
    all_panels = panels.all_panels()
    all_panels.update(ranking.ranking_panels())
    check_panels(all_panels, atlases, out)
    for fname, p in sorted(all_panels.items()):
        out.json("res/" + fname, p)
    if not args.no_sound:
        step("music and sound effects (this takes a minute)")
        sounds(out)

    sheet = os.path.join(build, "contact_sheet.png")
    contact_sheet(out.sheet, sheet)
    total = 0
    for dirpath, _, files in os.walk(out.path("res")):
        for f in files:
            total += os.path.getsize(os.path.join(dirpath, f))
    changed = [p for p, c in out.written if c]
    step("%d files, %d changed, res/ holds %.1f MB, %.0f s; contact sheet: %s"
         % (len(out.written), len(changed), total / 1048576.0, time.time() - t0, sheet))
    if total > RES_LIMIT:
        raise SystemExit("assetgen: res/ is %.1f MB, above the %d MB limit" % (total / 1048576.0, RES_LIMIT // 1048576))


if __name__ == "__main__":
    main()
