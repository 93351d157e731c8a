"""Playing cards: the 52 faces, one back per table and the lift shadow."""

import math
import os
import random

import cairo

import draw
from draw import BLACK, CREAM, GOLD, GOLD_DARK, GOLD_LIGHT, RED, ROYAL_BLUE

# Drawn at about 2.4 times the card's 101.5 x 141.2 content units, so it stays sharp on 2x screens.
W, H = 248, 345
RADIUS = 14

RANKS = {11: "A", 12: "J", 13: "Q", 14: "K"}

# Pip places: column (-1 left, 0 middle, 1 right) and row (0 top .. 1 bottom).
PIP_LAYOUT = {
    2: [(0, 0), (0, 1)],
    3: [(0, 0), (0, 0.5), (0, 1)],
    4: [(-1, 0), (1, 0), (-1, 1), (1, 1)],
    5: [(-1, 0), (1, 0), (0, 0.5), (-1, 1), (1, 1)],
    6: [(-1, 0), (1, 0), (-1, 0.5), (1, 0.5), (-1, 1), (1, 1)],
    7: [(-1, 0), (1, 0), (0, 0.25), (-1, 0.5), (1, 0.5), (-1, 1), (1, 1)],
    8: [(-1, 0), (1, 0), (0, 0.25), (-1, 0.5), (1, 0.5), (0, 0.75), (-1, 1), (1, 1)],
    9: [(-1, 0), (1, 0), (-1, 1 / 3), (1, 1 / 3), (0, 0.5), (-1, 2 / 3), (1, 2 / 3), (-1, 1), (1, 1)],
    10: [(-1, 0), (1, 0), (0, 1 / 6), (-1, 1 / 3), (1, 1 / 3), (-1, 2 / 3), (1, 2 / 3), (0, 5 / 6),
         (-1, 1), (1, 1)],
}
PIP_SIZE = 48
PIP_X = {-1: 84, 0: W / 2, 1: W - 84}
PIP_TOP, PIP_BOTTOM = 64, H - 64


def card_outline(ctx, inset=0.0):
    draw.rounded_rect(ctx, inset, inset, W - 2 * inset, H - 2 * inset, RADIUS - inset)


def paper(ctx):
    card_outline(ctx, 0.5)
    ctx.set_source(draw.linear(0, 0, W, H, (0, (1, 1, 1)), (1, (0.95, 0.94, 0.91))))
    ctx.fill_preserve()
    ctx.set_source_rgb(0.52, 0.52, 0.55)
    ctx.set_line_width(1.6)
    ctx.stroke()


def rank_text(value):
    return RANKS.get(value, str(value))


def corner_index(ctx, suit, value):
    """Rank and suit in the top-left corner, and the same turned round in the bottom-right."""
    colour = draw.suit_colour(suit)
    text = rank_text(value)
    for turn in (0, math.pi):
        ctx.save()
        ctx.translate(W / 2, H / 2)
        ctx.rotate(turn)
        ctx.translate(-W / 2, -H / 2)
        condense = 0.78 if len(text) > 1 else 1.0
        draw.text_path(ctx, text, draw.SERIF, 58, 30, 36, condense=condense, max_width=50)
        ctx.set_source_rgb(*colour)
        ctx.fill()
        draw.fill_suit(ctx, suit, 30, 84, 34)
        ctx.restore()


def pips(ctx, suit, value):
    for column, row in PIP_LAYOUT[value]:
        x = PIP_X[column]
        y = PIP_TOP + row * (PIP_BOTTOM - PIP_TOP)
        draw.fill_suit(ctx, suit, x, y, PIP_SIZE, angle=math.pi if row > 0.5 else 0.0)


def ace(ctx, suit):
    cx, cy = W / 2, H / 2
    if suit == 1:
        # The ace of spades carries the maker's flourish: a ringed, larger pip.
        ctx.arc(cx, cy, 78, 0, 2 * math.pi)
        ctx.set_source_rgb(*GOLD)
        ctx.set_line_width(3)
        ctx.stroke()
        ctx.arc(cx, cy, 71, 0, 2 * math.pi)
        ctx.set_source_rgba(*GOLD_DARK, 0.8)
        ctx.set_line_width(1.2)
        ctx.stroke()
        for i in range(24):
            a = i * math.pi / 12
            ctx.arc(cx + 74.5 * math.cos(a), cy + 74.5 * math.sin(a), 1.8, 0, 2 * math.pi)
            ctx.fill()
        draw.fill_suit(ctx, suit, cx, cy, 120)
    else:
        draw.fill_suit(ctx, suit, cx, cy, 112)


# Court figures: drawn as the upper half of a double-headed portrait and turned round below.
COURT_FRAME = (54, 22, W - 108, H - 44)
SKIN = (1.0, 0.87, 0.74)
OUTLINE = (0.08, 0.08, 0.1)


def _outline_fill(ctx, colour, width=1.6):
    ctx.set_source_rgb(*colour)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def _robe(ctx, suit, value, cx, top, bottom):
    main = draw.suit_colour(suit) if value != 12 else ROYAL_BLUE
    second = ROYAL_BLUE if main != ROYAL_BLUE else RED
    # Shoulders and robe.
    ctx.move_to(cx - 24, top)
    ctx.curve_to(cx - 48, top + 4, cx - 62, top + 18, cx - 64, bottom)
    ctx.line_to(cx + 64, bottom)
    ctx.curve_to(cx + 62, top + 18, cx + 48, top + 4, cx + 24, top)
    ctx.close_path()
    _outline_fill(ctx, main)
    # Side panels in the second colour with gold trim.
    for side in (-1, 1):
        ctx.move_to(cx + side * 34, top + 6)
        ctx.curve_to(cx + side * 50, top + 14, cx + side * 58, top + 30, cx + side * 60, bottom)
        ctx.line_to(cx + side * 40, bottom)
        ctx.curve_to(cx + side * 40, top + 34, cx + side * 36, top + 18, cx + side * 30, top + 8)
        ctx.close_path()
        _outline_fill(ctx, second, 1.2)
        ctx.move_to(cx + side * 40, bottom)
        ctx.curve_to(cx + side * 40, top + 34, cx + side * 36, top + 18, cx + side * 30, top + 8)
        ctx.set_source_rgb(*GOLD)
        ctx.set_line_width(3.2)
        ctx.stroke()
    # Gold front band with buttons.
    ctx.rectangle(cx - 7, top + 10, 14, bottom - top - 10)
    _outline_fill(ctx, GOLD, 1.2)
    for i in range(3):
        ctx.arc(cx, top + 22 + i * 14, 2.6, 0, 2 * math.pi)
        _outline_fill(ctx, RED if suit in (1, 4) else BLACK, 0.8)
    # Collar.
    ctx.move_to(cx - 30, top - 2)
    ctx.curve_to(cx - 20, top + 14, cx + 20, top + 14, cx + 30, top - 2)
    ctx.curve_to(cx + 16, top + 4, cx - 16, top + 4, cx - 30, top - 2)
    ctx.close_path()
    _outline_fill(ctx, (1, 1, 1), 1.2)
    # A suit medallion on the chest.
    ctx.arc(cx - 30, top + 36, 13, 0, 2 * math.pi)
    _outline_fill(ctx, GOLD_LIGHT, 1.2)
    draw.fill_suit(ctx, suit, cx - 30, top + 36, 15)


def _face(ctx, cx, cy, r):
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    _outline_fill(ctx, SKIN, 1.4)
    ctx.set_source_rgb(*OUTLINE)
    for side in (-1, 1):
        ctx.arc(cx + side * r * 0.38, cy - r * 0.08, 1.9, 0, 2 * math.pi)
        ctx.fill()
        ctx.move_to(cx + side * r * 0.6, cy - r * 0.3)
        ctx.curve_to(cx + side * r * 0.5, cy - r * 0.42, cx + side * r * 0.26, cy - r * 0.42,
                     cx + side * r * 0.16, cy - r * 0.32)
        ctx.set_line_width(1.2)
        ctx.stroke()
    ctx.move_to(cx, cy - r * 0.02)
    ctx.line_to(cx - r * 0.12, cy + r * 0.28)
    ctx.line_to(cx + r * 0.04, cy + r * 0.3)
    ctx.set_line_width(1.0)
    ctx.stroke()
    for side in (-1, 1):
        ctx.arc(cx + side * r * 0.55, cy + r * 0.3, r * 0.16, 0, 2 * math.pi)
        ctx.set_source_rgba(0.95, 0.45, 0.45, 0.45)
        ctx.fill()
    ctx.move_to(cx - r * 0.24, cy + r * 0.46)
    ctx.curve_to(cx - r * 0.1, cy + r * 0.6, cx + r * 0.1, cy + r * 0.6, cx + r * 0.24, cy + r * 0.46)
    ctx.set_source_rgb(*RED)
    ctx.set_line_width(1.8)
    ctx.stroke()


def _king(ctx, suit, cx, top):
    head_y, r = top + 62, 21
    # Beard under the face.
    ctx.move_to(cx - r, head_y)
    ctx.curve_to(cx - r - 4, head_y + 34, cx - 6, head_y + 42, cx, head_y + 44)
    ctx.curve_to(cx + 6, head_y + 42, cx + r + 4, head_y + 34, cx + r, head_y)
    ctx.close_path()
    _outline_fill(ctx, (0.82, 0.8, 0.76))
    _face(ctx, cx, head_y, r)
    for side in (-1, 1):
        ctx.move_to(cx, head_y + 7)
        ctx.curve_to(cx + side * 5, head_y + 5, cx + side * 11, head_y + 8, cx + side * 14, head_y + 4)
        ctx.curve_to(cx + side * 11, head_y + 12, cx + side * 5, head_y + 11, cx, head_y + 9)
        ctx.close_path()
        _outline_fill(ctx, (0.82, 0.8, 0.76), 1.0)
    # Crown with three points and jewels.
    base = head_y - r + 4
    ctx.move_to(cx - 25, base)
    ctx.line_to(cx - 28, base - 30)
    ctx.line_to(cx - 13, base - 16)
    ctx.line_to(cx, base - 36)
    ctx.line_to(cx + 13, base - 16)
    ctx.line_to(cx + 28, base - 30)
    ctx.line_to(cx + 25, base)
    ctx.close_path()
    _outline_fill(ctx, GOLD)
    ctx.rectangle(cx - 26, base - 8, 52, 9)
    _outline_fill(ctx, GOLD_LIGHT, 1.2)
    for x, colour in ((-15, RED), (0, ROYAL_BLUE), (15, RED)):
        ctx.arc(cx + x, base - 3.5, 2.8, 0, 2 * math.pi)
        _outline_fill(ctx, colour, 0.8)
    for x, y in ((-28, -30), (0, -36), (28, -30)):
        ctx.arc(cx + x, base + y, 3.2, 0, 2 * math.pi)
        _outline_fill(ctx, (1, 1, 1), 0.8)
    # Sceptre over the shoulder.
    ctx.move_to(cx + 50, top + 150)
    ctx.line_to(cx + 52, top + 38)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(5.5)
    ctx.stroke()
    ctx.move_to(cx + 50, top + 150)
    ctx.line_to(cx + 52, top + 38)
    ctx.set_source_rgb(*GOLD)
    ctx.set_line_width(3)
    ctx.stroke()
    draw.suit_path(ctx, suit, cx + 52, top + 30, 20)
    _outline_fill(ctx, GOLD, 1.2)


def _queen(ctx, suit, cx, top):
    head_y, r = top + 64, 20
    # Long hair behind the face.
    ctx.move_to(cx - r - 2, head_y - 8)
    ctx.curve_to(cx - r - 14, head_y + 20, cx - r - 10, head_y + 40, cx - r - 4, head_y + 50)
    ctx.line_to(cx + r + 4, head_y + 50)
    ctx.curve_to(cx + r + 10, head_y + 40, cx + r + 14, head_y + 20, cx + r + 2, head_y - 8)
    ctx.close_path()
    _outline_fill(ctx, (0.93, 0.72, 0.25))
    _face(ctx, cx, head_y, r)
    ctx.move_to(cx - r, head_y - 6)
    ctx.curve_to(cx - r + 4, head_y - r - 6, cx + r - 4, head_y - r - 6, cx + r, head_y - 6)
    ctx.curve_to(cx + 6, head_y - 14, cx - 6, head_y - 14, cx - r, head_y - 6)
    ctx.close_path()
    _outline_fill(ctx, (0.93, 0.72, 0.25), 1.2)
    # Tiara with round tips.
    base = head_y - r + 1
    ctx.move_to(cx - 20, base)
    for i, x in enumerate(range(-20, 21, 10)):
        ctx.line_to(cx + x, base - (20 if i % 2 == 0 else 12))
    ctx.line_to(cx + 20, base)
    ctx.close_path()
    _outline_fill(ctx, GOLD)
    for i, x in enumerate(range(-20, 21, 10)):
        ctx.arc(cx + x, base - (20 if i % 2 == 0 else 12) - 2, 2.6, 0, 2 * math.pi)
        _outline_fill(ctx, RED if i == 2 else (1, 1, 1), 0.8)
    # A flower held up beside the face.
    fx, fy = cx + 46, top + 58
    ctx.move_to(fx - 2, top + 140)
    ctx.curve_to(fx + 6, top + 110, fx - 6, top + 80, fx, fy)
    ctx.set_source_rgb(0.1, 0.45, 0.2)
    ctx.set_line_width(3)
    ctx.stroke()
    for i in range(6):
        a = i * math.pi / 3
        ctx.arc(fx + 7 * math.cos(a), fy + 7 * math.sin(a), 5.5, 0, 2 * math.pi)
        _outline_fill(ctx, draw.suit_colour(suit) if suit in (2, 3) else ROYAL_BLUE, 1.0)
    ctx.arc(fx, fy, 4, 0, 2 * math.pi)
    _outline_fill(ctx, GOLD_LIGHT, 1.0)


def _jack(ctx, suit, cx, top):
    head_y, r = top + 66, 20
    _face(ctx, cx, head_y, r)
    # Curly hair at the sides.
    for side in (-1, 1):
        for i in range(3):
            ctx.arc(cx + side * (r + 1), head_y - 6 + i * 11, 6, 0, 2 * math.pi)
            _outline_fill(ctx, (0.55, 0.3, 0.12), 1.0)
    # Flat cap with a feather.
    base = head_y - r + 6
    ctx.move_to(cx - 27, base)
    ctx.curve_to(cx - 26, base - 24, cx + 26, base - 24, cx + 27, base)
    ctx.close_path()
    _outline_fill(ctx, RED if suit in (1, 4) else ROYAL_BLUE)
    ctx.rectangle(cx - 27, base - 6, 54, 8)
    _outline_fill(ctx, GOLD, 1.2)
    ctx.move_to(cx + 14, base - 8)
    ctx.curve_to(cx + 34, base - 30, cx + 50, base - 30, cx + 60, base - 44)
    ctx.curve_to(cx + 52, base - 22, cx + 36, base - 12, cx + 14, base - 8)
    ctx.close_path()
    _outline_fill(ctx, (1, 1, 1), 1.2)
    # Halberd.
    x = cx - 52
    ctx.move_to(x, top + 150)
    ctx.line_to(x, top + 26)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(5)
    ctx.stroke()
    ctx.move_to(x, top + 150)
    ctx.line_to(x, top + 26)
    ctx.set_source_rgb(0.6, 0.4, 0.2)
    ctx.set_line_width(2.6)
    ctx.stroke()
    ctx.move_to(x, top + 14)
    ctx.line_to(x + 6, top + 32)
    ctx.line_to(x - 6, top + 32)
    ctx.close_path()
    _outline_fill(ctx, (0.8, 0.82, 0.86), 1.2)
    ctx.move_to(x, top + 36)
    ctx.curve_to(x + 16, top + 34, x + 18, top + 48, x + 14, top + 56)
    ctx.line_to(x, top + 50)
    ctx.close_path()
    _outline_fill(ctx, (0.8, 0.82, 0.86), 1.2)


def court(ctx, suit, value):
    fx, fy, fw, fh = COURT_FRAME
    cx, mid = fx + fw / 2, fy + fh / 2
    # Frame background in a faint tint, gold rule around it.
    draw.rounded_rect(ctx, fx, fy, fw, fh, 6)
    ctx.set_source(draw.linear(0, fy, 0, fy + fh, (0, (1.0, 0.97, 0.88)), (0.5, (0.98, 0.93, 0.8)),
                               (1, (1.0, 0.97, 0.88))))
    ctx.fill()
    ctx.save()
    draw.rounded_rect(ctx, fx, fy, fw, fh, 6)
    ctx.clip()
    for turn in (0, math.pi):
        ctx.save()
        ctx.translate(cx, mid)
        ctx.rotate(turn)
        ctx.translate(-cx, -mid)
        ctx.rectangle(fx, fy, fw, fh / 2)
        ctx.clip()
        {12: _jack, 13: _queen, 14: _king}[value](ctx, suit, cx, fy)
        _robe(ctx, suit, value, cx, fy + 96 + (2 if value == 12 else 0), mid + 1)
        if value == 14:
            _king_beard_tip(ctx, cx, fy)
        draw.fill_suit(ctx, suit, fx + 15, fy + 17, 20)
        ctx.restore()
    ctx.restore()
    ctx.move_to(fx + 4, mid)
    ctx.line_to(fx + fw - 4, mid)
    ctx.set_source_rgba(*OUTLINE, 0.6)
    ctx.set_line_width(1.2)
    ctx.stroke()
    for inset, width, colour in ((0, 2.4, draw.suit_colour(suit)), (4, 1.0, GOLD_DARK)):
        draw.rounded_rect(ctx, fx + inset, fy + inset, fw - 2 * inset, fh - 2 * inset, 6 - inset / 2)
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(width)
        ctx.stroke()


def _king_beard_tip(ctx, cx, top):
    # The beard lies over the collar.
    head_y = top + 62
    ctx.move_to(cx - 14, head_y + 26)
    ctx.curve_to(cx - 12, head_y + 40, cx - 4, head_y + 44, cx, head_y + 46)
    ctx.curve_to(cx + 4, head_y + 44, cx + 12, head_y + 40, cx + 14, head_y + 26)
    ctx.close_path()
    _outline_fill(ctx, (0.82, 0.8, 0.76), 1.2)


def draw_face(ctx, suit, value):
    """Draws a face with its top-left corner at the origin, so vector surfaces get it as paths."""
    paper(ctx)
    if value <= 10:
        pips(ctx, suit, value)
    elif value == 11:
        ace(ctx, suit)
    else:
        court(ctx, suit, value)
    corner_index(ctx, suit, value)


def face(suit, value):
    surface, ctx = draw.new_surface(W, H)
    draw_face(ctx, suit, value)
    return surface


# Card backs, one per table: (base colour, pattern colour, medallion kind).
BACKS = {
    1: ((0.04, 0.38, 0.2), GOLD, "suits"),  # green casino
    2: ((0.1, 0.22, 0.58), (0.85, 0.9, 1.0), "suits"),  # blue casino
    3: ((0.62, 0.06, 0.1), GOLD, "suits"),  # red casino
    4: ((0.42, 0.24, 0.11), (0.93, 0.78, 0.5), "star"),  # saloon
    5: ((0.1, 0.06, 0.24), (0.75, 0.8, 1.0), "planet"),  # space
    6: ((0.02, 0.4, 0.48), (0.7, 0.95, 0.95), "shell"),  # underwater
}


def _lattice(ctx, colour, x, y, w, h, step):
    ctx.set_source_rgba(*colour, 0.35)
    ctx.set_line_width(1.2)
    for i in range(-int(h / step) - 2, int(w / step) + int(h / step) + 2):
        ctx.move_to(x + i * step, y)
        ctx.line_to(x + i * step + h, y + h)
        ctx.move_to(x + i * step, y + h)
        ctx.line_to(x + i * step + h, y)
    ctx.stroke()
    ctx.set_source_rgba(*colour, 0.55)
    for i in range(-1, int(w / step) + 2):
        for j in range(-1, int(h / step) + 2):
            ctx.arc(x + i * step + step / 2, y + j * step, 1.6, 0, 2 * math.pi)
            ctx.fill()


def _waves(ctx, colour, x, y, w, h):
    ctx.set_source_rgba(*colour, 0.35)
    ctx.set_line_width(1.6)
    for row in range(int(h / 12) + 2):
        yy = y + row * 12
        ctx.move_to(x, yy)
        for k in range(int(w / 24) + 2):
            xx = x + k * 24
            ctx.curve_to(xx + 6, yy - 6, xx + 18, yy - 6, xx + 24, yy)
        ctx.stroke()


def _stars(ctx, colour, x, y, w, h, seed):
    rnd = random.Random(seed)
    for _ in range(160):
        ctx.arc(x + rnd.random() * w, y + rnd.random() * h, rnd.choice((0.6, 0.9, 1.3, 1.8)), 0, 2 * math.pi)
        ctx.set_source_rgba(*colour, rnd.uniform(0.4, 1.0))
        ctx.fill()


def _medallion(ctx, kind, base, colour):
    cx, cy = W / 2, H / 2
    ctx.arc(cx, cy, 50, 0, 2 * math.pi)
    ctx.set_source(draw.radial(cx, cy - 10, 4, 56, (0, draw.shade(base, 1.35)), (1, draw.shade(base, 0.75))))
    ctx.fill_preserve()
    ctx.set_source_rgb(*colour)
    ctx.set_line_width(3)
    ctx.stroke()
    ctx.arc(cx, cy, 44, 0, 2 * math.pi)
    ctx.set_line_width(1)
    ctx.stroke()
    if kind == "suits":
        for suit, (dx, dy) in zip((1, 2, 3, 4), ((-15, -15), (15, -15), (15, 15), (-15, 15))):
            draw.fill_suit(ctx, suit, cx + dx, cy + dy, 24, colour)
    elif kind == "star":
        draw.star_path(ctx, cx, cy, 34, 15)
        ctx.set_source_rgb(*colour)
        ctx.fill()
        for i in range(5):
            a = -math.pi / 2 + i * 2 * math.pi / 5
            ctx.arc(cx + 34 * math.cos(a), cy + 34 * math.sin(a), 4, 0, 2 * math.pi)
            ctx.fill()
        ctx.arc(cx, cy, 9, 0, 2 * math.pi)
        ctx.set_source_rgb(*base)
        ctx.fill()
    elif kind == "planet":
        ctx.arc(cx, cy, 22, 0, 2 * math.pi)
        ctx.set_source(draw.radial(cx - 8, cy - 8, 2, 26, (0, (1, 0.85, 0.6)), (1, (0.85, 0.45, 0.25))))
        ctx.fill()
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(-0.35)
        ctx.scale(1, 0.32)
        ctx.arc(0, 0, 38, 0, 2 * math.pi)
        ctx.restore()
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(3)
        ctx.stroke()
    else:  # shell
        ctx.save()
        ctx.translate(cx, cy + 4)
        for i in range(7):
            a = math.pi + (i + 0.5) * math.pi / 7
            ctx.move_to(0, 22)
            ctx.line_to(34 * math.cos(a), 22 + 40 * math.sin(a))
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(2.2)
        ctx.stroke()
        ctx.arc(0, 22, 34, math.pi, 2 * math.pi)
        ctx.scale(1, 1)
        ctx.stroke()
        ctx.restore()


def back(number):
    base, colour, kind = BACKS[number]
    surface, ctx = draw.new_surface(W, H)
    card_outline(ctx, 0.5)
    ctx.set_source_rgb(*CREAM)
    ctx.fill_preserve()
    ctx.set_source_rgb(0.52, 0.52, 0.55)
    ctx.set_line_width(1.6)
    ctx.stroke()
    x, y, w, h = 12, 12, W - 24, H - 24
    draw.rounded_rect(ctx, x, y, w, h, 8)
    ctx.set_source(draw.radial(W / 2, H / 2, 20, H * 0.65, (0, draw.shade(base, 1.25)), (1, draw.shade(base, 0.8))))
    ctx.fill()
    ctx.save()
    draw.rounded_rect(ctx, x, y, w, h, 8)
    ctx.clip()
    if kind == "planet":
        _stars(ctx, colour, x, y, w, h, number)
    elif kind == "shell":
        _waves(ctx, colour, x, y, w, h)
    else:
        _lattice(ctx, colour, x, y, w, h, 16)
    ctx.restore()
    for inset, width in ((6, 2.0), (10, 0.8)):
        draw.rounded_rect(ctx, x + inset, y + inset, w - 2 * inset, h - 2 * inset, 6)
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(width)
        ctx.stroke()
    # Corner flourishes.
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        px = W / 2 + sx * (w / 2 - 26)
        py = H / 2 + sy * (h / 2 - 26)
        draw.star_path(ctx, px, py, 8, 3, 4, 0)
        ctx.set_source_rgb(*colour)
        ctx.fill()
    _medallion(ctx, kind, base, colour)
    return surface


def shadow():
    surface, ctx = draw.new_surface(W, H)
    draw.rounded_rect(ctx, 14, 16, W - 28, H - 28, RADIUS)
    ctx.set_source_rgba(0, 0, 0, 0.55)
    ctx.fill()
    return draw.blurred(surface, 8)


def generate_faces(out, suits):
    for suit in suits:
        for value in range(2, 15):
            draw.save_png(face(suit, value), os.path.join(out, "cards", f"c{suit}_{value}.png"))


def generate_backs(out):
    for number in BACKS:
        draw.save_png(back(number), os.path.join(out, "cards", f"back{number}.png"))
    draw.save_png(back(1), os.path.join(out, "cards", "back01.png"))
    draw.save_png(shadow(), os.path.join(out, "cards", "shadow.png"))


TASKS = [(generate_faces, ((1, 2),)), (generate_faces, ((3, 4),)), (generate_backs, ())]
