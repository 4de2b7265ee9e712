"""The UI panels (engine/widgets/PANELS.md): widget trees laid out around what the scenes fill in."""

CHOCO = "#5a2d1e"
DIGITS_FONT = "DejaVu Sans:bold"


def frame(name):
    return {"kind": "frame", "name": name}


def file_(name):
    return {"kind": "file", "name": name}


def image(name, pos, frame_name=None, file_name=None, **kw):
    w = {"type": "ImageView", "name": name, "position": list(pos)}
    w["image"] = frame(frame_name) if frame_name else file_(file_name)
    w.update(kw)
    return w


def nine(name, pos, frame_name, size, insets, **kw):
    w = image(name, pos, frame_name, scale9=True, size=list(size), capInsets=list(insets))
    w.update(kw)
    return w


def button(name, pos, base, pressed=True, **kw):
    """A button whose pressed image is the frame base + "_p" (it sinks into its lip)."""
    w = {"type": "Button", "name": name, "position": list(pos), "normal": frame(base + ".png")}
    if pressed:
        w["pressed"] = frame(base + "_p.png")
    w.update(kw)
    return w


def label(name, pos, text, size, colour=CHOCO, outline=None, anchor=None, font=DIGITS_FONT, **kw):
    w = {"type": "Text", "name": name, "position": list(pos), "text": text, "fontSize": size, "textColor": colour,
         "font": font}
    if outline:
        w["outline"] = {"color": outline[0], "width": outline[1]}
    if anchor:
        w["anchor"] = list(anchor)
    w.update(kw)
    return w


def root(name, size, children, **kw):
    r = {"type": "Layout", "name": name, "size": list(size), "children": children}
    r.update(kw)
    return r


def panel(design, root_widget):
    return {"version": 1, "designSize": list(design), "root": root_widget}


PANEL_INSETS = [48, 48, 64, 56]  # main_panel_bg.png is 160 x 160


def popup(name, w, h, title_frame, children):
    """A popup: a candy frame of w x h with its title ribbon over the top edge."""
    kids = [nine("img_bg", (w / 2, h / 2), "main_panel_bg.png", (w, h), PANEL_INSETS)]
    if title_frame:
        kids.append(image("img_title", (w / 2, h - 4), title_frame, zOrder=5))
    return root(name, (w, h), kids + children)


# ---------------------------------------------------------------- the play scene


def fight_panel(H):
    top = H
    bg = "res/images/main_bg_1136.jpg" if H == 1136 else "res/images/main_bg.jpg"
    kids = [
        # the clock picture with the seconds on its face
        image("Image_5", (68, top - 88), "main_item_2.png", zOrder=1),
        label("label_time", (68, top - 93), "60", 38, CHOCO, ("#ffffff", 2.5), zOrder=2),
        # the score
        nine("img_scoreplate", (330, top - 50), "main_plate.png", (340, 62), [30, 20, 40, 22]),
        image("img_scorecap", (225, top - 50), "font_cap_hud_score.png", zOrder=1),
        label("label_score", (484, top - 51), "0", 36, "#ffffff", ("#5a1a3a", 3), anchor=(1, 0.5), zOrder=1),
        # the fever gauge; the fever drain bar is laid over it at the same place
        image("img_fevertrough", (305, top - 128), "main_bar_2.png"),
        {"type": "LoadingBar", "name": "bar_fever", "position": [305, top - 128], "image": frame("main_bar_1.png"),
         "percent": 0, "zOrder": 1},
        image("img_fevericon", (156, top - 128), "main_icon_fever.png", zOrder=4),
        button("btn_Pause", (598, top - 48), "main_btn_pause"),
        image("prop_bg1", (515, top - 130), "main_prop_img_03.png"),
        image("prop_bg2", (597, top - 130), "main_prop_img_03.png"),
    ]
    return panel((640, H), root("Fight_Panel", (640, H), kids, backgroundImage=file_(bg)))


# ---------------------------------------------------------------- title


def begin_panel(H):
    tall = H == 1136
    bg = "res/images/title_bg_1136.jpg" if tall else "res/images/title_bg.jpg"
    logo_y = H - (250 if not tall else 300)
    play_y = 430 if not tall else 520
    row_y = 250 if not tall else 290
    kids = [
        image("img_deco_1", (88, logo_y + 150), "main_ball_5.png", rotation=-12, scale=1.2),
        image("img_deco_2", (560, logo_y + 140), "main_ball_8.png", rotation=10, scale=1.3),
        image("img_deco_3", (590, logo_y - 150), "main_ball_2.png", rotation=20),
        image("img_deco_4", (54, logo_y - 170), "main_ball_10.png", rotation=-8),
        image("Image_1", (320, logo_y), "font_28.png", zOrder=2),
        button("btn_play", (320, play_y), "main_btn_play", zOrder=2),
        button("btn_act", (150, row_y), "main_btn_rank", zOrder=2),
        image("img_cap_rank", (150, row_y - 66), "font_cap_ranking.png", zOrder=2),
        button("btn_install", (320, row_y), "main_btn_option", zOrder=2),
        image("img_cap_option", (320, row_y - 66), "font_cap_option.png", zOrder=2),
        button("btn_moreGame", (490, row_y), "main_btn_more", zOrder=2),
        image("img_cap_more", (490, row_y - 66), "font_cap_more.png", zOrder=2),
    ]
    if tall:
        kids.append(image("img_deco_5", (330, logo_y - 200), "main_ball_13.png", rotation=15, scale=0.9))
    return panel((640, H), root("Begin_Panel", (640, H), kids, backgroundImage=file_(bg)))


# ---------------------------------------------------------------- prop selection


def prop_panel(H):
    tall = H == 1136
    bg = "res/images/menu_bg_1136.jpg" if tall else "res/images/menu_bg.jpg"
    gap = 160 if tall else 100
    rows = [H - 310 - gap * L for L in range(3)]
    board_top, board_bottom = rows[0] + 66, rows[2] - 66
    getitem_y = (board_bottom + 150) / 2 + (10 if tall else 0)
    kids = [
        # top bar: back, best score, coins
        button("btn_back", (50, H - 55), "main_btn_back"),
        nine("img_bestplate", (254, H - 55), "main_plate.png", (260, 62), [30, 20, 40, 22]),
        image("img_bestcap", (168, H - 55), "font_cap_best.png", zOrder=1),
        label("label_score", (372, H - 56), "0", 26, "#ffffff", ("#5a1a3a", 3), anchor=(1, 0.5), zOrder=1),
        nine("img_coinplate", (512, H - 55), "main_plate.png", (220, 62), [30, 20, 40, 22]),
        image("img_coin", (430, H - 55), "main_icon_coin.png", zOrder=1),
        label("label_coin", (606, H - 56), "0", 30, "#ffe27a", ("#5a1a3a", 3), anchor=(1, 0.5), zOrder=1),
        # energy: the five units are placed by the scene at x = 180 .. 372
        nine("img_energyplate", (370, H - 140), "main_plate.png", (470, 66), [30, 20, 40, 22]),
        button("btn_addPower", (421, H - 140), "main_btn_plus", zOrder=1),
        label("label_powertime", (452, H - 141), "LAST 0m0s", 22, "#ffffff", ("#5a1a3a", 2.5), anchor=(0, 0.5), zOrder=1),
        # the prop board; the twelve tiles are placed by the scene
        nine("img_board", (320, (board_top + board_bottom) / 2), "main_board.png", (616, board_top - board_bottom),
             [40, 40, 80, 80]),
        image("img_itemscap", (320, board_top + 2), "font_cap_items.png", zOrder=1),
        button("btn_getitem", (320, getitem_y), "main_btn_lucky"),
        # the two chosen props sit at (80, 80) and (242, 80)
        nine("img_slotplate", (161, 84), "main_plate.png", (306, 132), [30, 20, 40, 22]),
        image("img_slotcap", (161, 163), "font_cap_selected.png", zOrder=1),
        button("btn_play", (478, 84), "main_btn_start"),
    ]
    return panel((640, H), root("Prop_Panel", (640, H), kids, backgroundImage=file_(bg)))


# ---------------------------------------------------------------- lucky draw


def luck_panel(H):
    tall = H == 1136
    bg = "res/images/menu_bg_1136.jpg" if tall else "res/images/menu_bg.jpg"
    if tall:
        wheel_y, wheel_scale, pointer_y, start_y, cards_y, card_scale = 715, 1.0, 416, 300, 112, 1.0
    else:
        wheel_y, wheel_scale, pointer_y, start_y, cards_y, card_scale = 604, 0.84, 352, 258, 92, 0.9
    kids = [
        button("btn_back", (50, H - 55), "main_btn_back"),
        image("img_luckcap", (260, H - 55), "font_cap_lucky.png"),
        nine("img_coinplate", (530, H - 55), "main_plate.png", (190, 62), [30, 20, 40, 22]),
        image("img_coin", (462, H - 55), "main_icon_coin.png", zOrder=1),
        label("label_coin", (614, H - 56), "0", 30, "#ffe27a", ("#5a1a3a", 3), anchor=(1, 0.5), zOrder=1),
        # the wheel turns in steps of 30 degrees from this rotation; the prize is read at the bottom
        image("img_luck", (320, wheel_y), "main_luck_wheel.png", rotation=0, scale=wheel_scale),
        image("img_pointer", (320, pointer_y), "main_luck_pointer.png", zOrder=3),
        image("img_pricecap", (320, start_y - 68), "font_cap_price.png", zOrder=1),
        {"type": "Button", "name": "btn_start", "position": [320, start_y], "normal": frame("main_btn_26.png"),
         "pressed": frame("main_btn_26_p.png"), "disabled": frame("main_btn_27.png"), "zOrder": 2},
        button("btn_buy1", (112, cards_y), "main_btn_buy1", scale=card_scale),
        button("btn_buy2", (320, cards_y), "main_btn_buy2", scale=card_scale),
        button("btn_buy3", (528, cards_y), "main_btn_buy3", scale=card_scale),
    ]
    return panel((640, H), root("luckPanel", (640, H), kids, backgroundImage=file_(bg)))


# ---------------------------------------------------------------- pop-up views


def _switch_row(y, cap, on, off, on_frame, off_frame, w=520):
    return [
        nine("img_row_" + on, (w / 2, y), "main_row.png", (w - 60, 92), [30, 30, 40, 32]),
        image("img_cap_" + on, (114, y), cap, zOrder=1),
        button(on, (268, y), on_frame, pressed=False, zOrder=1, pressedZoom=True, zoomScale=0.06),
        button(off, (412, y), off_frame, pressed=False, zOrder=1, pressedZoom=True, zoomScale=0.06),
    ]


def pause_panel():
    w, h = 520, 620
    kids = (_switch_row(460, "font_cap_bgm.png", "btn_bgmon", "btn_bgmoff", "main_btn_28", "main_btn_29")
            + _switch_row(350, "font_cap_se.png", "btn_seon", "btn_seoff", "main_btn_28", "main_btn_29")
            + [button("btn_close", (w / 2, 205), "main_btn_resume"),
               button("btn_retire", (w / 2, 90), "main_btn_retire")])
    return panel((640, 960), popup("Pause_Panel", w, h, "font_title_pause.png", kids))


def option_panel():
    w, h = 520, 560
    kids = (_switch_row(410, "font_cap_bgm.png", "btn_bgmon", "btn_bgmoff", "main_btn_28", "main_btn_29")
            + _switch_row(300, "font_cap_se.png", "btn_seon", "btn_seoff", "main_btn_28", "main_btn_29")
            + _switch_row(190, "font_cap_language.png", "btn_jp", "btn_en", "main_btn_24", "main_btn_25")
            + [image("img_footer", (w / 2, 84), "font_cap_thanks.png"),
               button("btn_close", (w - 20, h - 20), "main_btn_close", zOrder=6)])
    return panel((640, 960), popup("Option_Panel", w, h, "font_title_option.png", kids))


def result_panel():
    w, h = 540, 660
    kids = [
        image("img_cap_score", (w / 2, 530), "font_cap_score.png"),
        nine("img_scoreplate", (w / 2, 462), "main_plate_pink.png", (440, 90), [30, 22, 40, 26]),
        label("label_score", (w / 2, 462), "0", 58, "#ffe27a", ("#5a1a3a", 4)),
        nine("img_row_combo", (w / 2, 350), "main_row.png", (460, 84), [30, 30, 40, 32]),
        image("img_cap_combo", (150, 350), "font_cap_combo.png", zOrder=1),
        label("label_combo", (446, 350), "0", 40, CHOCO, ("#ffffff", 3), anchor=(1, 0.5), zOrder=1),
        nine("img_row_coin", (w / 2, 252), "main_row.png", (460, 84), [30, 30, 40, 32]),
        image("img_cap_coin", (150, 252), "font_cap_coins.png", zOrder=1),
        image("img_coin", (300, 252), "main_icon_coin.png", zOrder=1),
        label("label_coin", (446, 252), "0", 40, "#b86a00", ("#ffffff", 3), anchor=(1, 0.5), zOrder=1),
        button("btn_tw", (148, 106), "main_btn_share"),
        button("btn_ok", (372, 106), "main_btn_ok"),
    ]
    return panel((640, 960), popup("Result_Panel", w, h, "font_title_result.png", kids))


def buy_power_panel():
    w, h = 520, 520
    kids = [
        # the title picture is swapped for the player's language when the view opens
        image("img_title", (w / 2, h - 4), file_name="res/images/language/jp/la_font_05.png", zOrder=5),
        nine("img_row_energy", (w / 2, 380), "main_row.png", (440, 100), [30, 30, 40, 32]),
    ]
    for k in range(5):
        kids.append(image("img_energy_%d" % (k + 1), (w / 2 - 160 + 80 * k, 380), "main_prop_img_06.png", zOrder=1))
    kids += [
        image("img_cap_refill", (w / 2, 296), "font_cap_refill.png"),
        nine("img_priceplate", (w / 2, 226), "main_plate_pink.png", (240, 70), [30, 22, 40, 26]),
        image("img_coin", (w / 2 - 62, 226), "main_icon_coin.png", zOrder=1),
        label("label_price", (w / 2 + 20, 225), "1000", 36, "#ffe27a", ("#5a1a3a", 3), zOrder=1),
        button("btn_close", (140, 96), "main_btn_cancel"),
        button("btn_ok", (380, 96), "main_btn_buy"),
    ]
    return panel((640, 960), root("buyPower_Panel", (w, h),
                                  [nine("img_bg", (w / 2, h / 2), "main_panel_bg.png", (w, h), PANEL_INSETS)] + kids))


TERMS_JP = ("ご利用の前に、必ずお読みください。\n\n"
            "1. 本ゲームは無料でお楽しみいただけます。一部のアイテムはゲーム内コインで入手できます。\n"
            "2. コインの購入は、お使いのストアの規約に従います。購入後の返金はできません。\n"
            "3. スコアはランキングに送信されることがあります。\n"
            "4. ゲームの内容は予告なく変更されることがあります。\n\n"
            "詳しくは「全文を読む」からご確認ください。")
TERMS_EN = ("Please read before you play.\n\n"
            "1. The game is free to play. Some items are bought with in-game coins.\n"
            "2. Coin purchases follow the terms of your app store and cannot be refunded.\n"
            "3. Your score may be sent to the online ranking.\n"
            "4. The game may change without notice.\n\n"
            "Tap READ ALL for the full terms.")


def treaty_panel():
    w, h = 560, 780
    inner_h = 900
    body = [
        label("label_terms_jp", (14, inner_h - 10), TERMS_JP, 21, CHOCO, anchor=(0, 1), font="Droid Sans Fallback",
              textAreaSize=[452, 470], hAlign="left", vAlign="top"),
        label("label_terms_en", (14, inner_h - 480), TERMS_EN, 20, "#7a4a3a", anchor=(0, 1), font="DejaVu Sans",
              textAreaSize=[452, 410], hAlign="left", vAlign="top"),
    ]
    kids = [
        nine("img_textbg", (w / 2, 420), "main_row.png", (496, 500), [30, 30, 40, 32]),
        {"type": "ScrollView", "name": "scroll_terms", "position": [40, 180], "size": [480, 480], "direction": 1,
         "innerSize": [480, inner_h], "bounce": True, "zOrder": 1, "children": body},
        button("btn_lookgy", (148, 92), "main_btn_read"),
        button("btn_ok", (412, 92), "main_btn_agree"),
    ]
    return panel((640, 960), popup("treatyPanel", w, h, "font_title_terms.png", kids))


def all_panels():
    """File name (under res/) to panel."""
    out = {}
    for H, suffix in ((960, ""), (1136, "_1136")):
        out["Begin_Panel%s.json" % suffix] = begin_panel(H)
        out["Prop_Panel%s.json" % suffix] = prop_panel(H)
        out["Fight_Panel%s.json" % suffix] = fight_panel(H)
        out["luckPanel%s.json" % suffix] = luck_panel(H)
    out["Pause_Panel.json"] = pause_panel()
    out["Result_Panel.json"] = result_panel()
    out["buyPower_Panel.json"] = buy_power_panel()
    out["Option_Panel.json"] = option_panel()
    out["treatyPanel.json"] = treaty_panel()
    return out


def referenced_images(node, frames, files):
    """Collects every frame and file a panel names, so the generator can check they exist."""
    if isinstance(node, dict):
        if node.get("kind") == "frame":
            frames.add(node["name"])
        elif node.get("kind") == "file":
            files.add(node["name"])
        for v in node.values():
            referenced_images(v, frames, files)
    elif isinstance(node, list):
        for v in node:
            referenced_images(v, frames, files)
