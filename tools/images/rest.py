"""Table furniture and small pictures: cells, markers, suit emblems, particles, arrow, frame, coin."""

import math
import os

import cairo

import cards
import draw
from draw import GOLD, GOLD_DARK, GOLD_LIGHT

# Suit fills of the home cells: dim enough to sit behind a card, light enough to read on dark tables.
HOME_FILL = {True: (0.5, 0.08, 0.1), False: (0.3, 0.3, 0.34)}
SUIT_FILE = {1: "Spade", 2: "Heart", 3: "Diamond", 4: "Club"}


def _path(out, name):
    return os.path.join(out, "rest", name)


def free_cell():
    surface, ctx = draw.new_surface(cards.W, cards.H)
    draw.rounded_rect(ctx, 3, 3, cards.W - 6, cards.H - 6, cards.RADIUS)
    ctx.set_source_rgba(0, 0, 0, 0.45)
    ctx.fill_preserve()
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.set_line_width(4)
    ctx.stroke()
    draw.rounded_rect(ctx, 14, 14, cards.W - 28, cards.H - 28, cards.RADIUS - 6)
    ctx.set_dash([10, 7])
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.set_dash([])
    # A four-point star: a cell that takes any card.
    draw.star_path(ctx, cards.W / 2, cards.H / 2, 52, 14, 4, 0)
    ctx.set_source_rgba(1, 1, 1, 0.75)
    ctx.fill()
    return surface


def home_cell(suit):
    w, h = 297, 394  # a card plus 20 units on each axis
    surface, ctx = draw.new_surface(w, h)
    draw.rounded_rect(ctx, 4, 4, w - 8, h - 8, 18)
    ctx.set_source(draw.radial(w / 2, h / 2, 10, h * 0.6, (0, (0, 0, 0, 0.25)), (1, (0, 0, 0, 0.55))))
    ctx.fill_preserve()
    ctx.set_source(draw.linear(0, 0, w, h, (0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)))
    ctx.set_line_width(6)
    ctx.stroke()
    draw.rounded_rect(ctx, 16, 16, w - 32, h - 32, 12)
    ctx.set_source_rgba(*GOLD_LIGHT, 0.55)
    ctx.set_line_width(1.5)
    ctx.stroke()
    ctx.push_group()
    draw.outlined_suit(ctx, suit, w / 2, h / 2 - 12, 150, HOME_FILL[suit in (2, 3)],
                       GOLD_LIGHT, 2.5)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(0.75)
    draw.embossed_text(ctx, "A", draw.SERIF, 54, w / 2, h - 64, GOLD_LIGHT, shadow=2)
    return surface


def empty_column():
    surface, ctx = draw.new_surface(cards.W, cards.H)
    draw.rounded_rect(ctx, 3, 3, cards.W - 6, cards.H - 6, cards.RADIUS)
    ctx.set_source_rgba(1, 1, 1, 0.18)
    ctx.fill_preserve()
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.set_line_width(5)
    ctx.stroke()
    # An open ring: the place where a new column begins.
    ctx.arc(cards.W / 2, cards.H / 2, 50, 0, 2 * math.pi)
    ctx.set_line_width(7)
    ctx.stroke()
    draw.embossed_text(ctx, "K", draw.SERIF, 52, cards.W / 2, cards.H / 2, (1, 1, 1))
    return surface


def emblem(suit, size=256):
    """The badge that grows over a completed suit's home cell."""
    surface, ctx = draw.new_surface(size, size)
    c = size / 2
    shadow_surface, sctx = draw.new_surface(size, size)
    draw.suit_path(sctx, suit, c, c + 6, size * 0.8)
    sctx.set_source_rgba(0, 0, 0, 0.6)
    sctx.fill()
    ctx.set_source_surface(draw.blurred(shadow_surface, 6))
    ctx.paint()
    colour = draw.suit_colour(suit)
    draw.outlined_suit(ctx, suit, c, c, size * 0.8,
                       draw.linear(0, size * 0.1, 0, size * 0.9, (0, draw.shade(colour, 1.5)),
                                   (0.55, colour), (1, draw.shade(colour, 0.6))),
                       draw.linear(0, 0, size, size, (0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)),
                       size * 0.025)
    # Gloss on the upper part.
    ctx.save()
    draw.suit_path(ctx, suit, c, c, size * 0.8)
    ctx.clip()
    ctx.save()
    ctx.translate(c, size * 0.3)
    ctx.scale(size * 0.42, size * 0.2)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source(draw.linear(0, size * 0.1, 0, size * 0.5, (0, (1, 1, 1, 0.55)), (1, (1, 1, 1, 0))))
    ctx.fill()
    ctx.restore()
    return surface


def particle(suit, golden):
    """A glowing suit symbol; the game set in suit colours, the menu set in gold."""
    size = 256
    glow_surface, gctx = draw.new_surface(size, size)
    colour = GOLD_LIGHT if golden else draw.shade(draw.suit_colour(suit), 1.3 if suit in (2, 3) else 2.6)
    draw.suit_path(gctx, suit, size / 2, size / 2, size * 0.62)
    gctx.set_source_rgba(*colour, 0.9)
    gctx.fill()
    surface, ctx = draw.new_surface(size, size)
    ctx.set_source_surface(draw.blurred(glow_surface, 18))
    ctx.paint()
    fill = draw.linear(0, 40, 0, 216, (0, (1, 0.97, 0.8)), (1, GOLD)) if golden else draw.suit_colour(suit)
    draw.outlined_suit(ctx, suit, size / 2, size / 2, size * 0.55, fill, (1, 1, 1, 0.95), 4)
    return surface


def suits_flake():
    """The win snow: the four suits as one light flake."""
    size = 128
    glow_surface, gctx = draw.new_surface(size, size)
    surface, ctx = draw.new_surface(size, size)
    places = ((1, 0, -26), (2, 26, 0), (3, 0, 26), (4, -26, 0))
    for target in (gctx, ctx):
        for suit, dx, dy in places:
            angle = math.atan2(dy, dx) + math.pi / 2
            target.save()
            target.translate(size / 2 + dx, size / 2 + dy)
            target.rotate(angle)
            draw.suit_path(target, suit, 0, 0, 40)
            target.restore()
    gctx.set_source_rgba(1, 1, 1, 0.9)
    gctx.fill()
    ctx.set_source_surface(draw.blurred(glow_surface, 6))
    ctx.paint()
    for suit, dx, dy in places:
        angle = math.atan2(dy, dx) + math.pi / 2
        ctx.save()
        ctx.translate(size / 2 + dx, size / 2 + dy)
        ctx.rotate(angle)
        draw.suit_path(ctx, suit, 0, 0, 36)
        ctx.restore()
        tint = (1.0, 0.82, 0.84) if suit in (2, 3) else (0.92, 0.95, 1.0)
        ctx.set_source_rgb(*tint)
        ctx.fill()
    ctx.arc(size / 2, size / 2, 6, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    return surface


def arrow():
    w, h = 200, 300
    surface, ctx = draw.new_surface(w, h)

    def outline(c):
        c.move_to(w / 2, 8)
        c.line_to(w - 14, 118)
        c.line_to(w / 2 + 30, 108)
        c.line_to(w / 2 + 26, h - 40)
        c.curve_to(w / 2 + 26, h - 10, w / 2 - 26, h - 10, w / 2 - 26, h - 40)
        c.line_to(w / 2 - 30, 108)
        c.line_to(14, 118)
        c.close_path()

    shadow_surface, sctx = draw.new_surface(w, h)
    sctx.translate(4, 6)
    outline(sctx)
    sctx.set_source_rgba(0, 0, 0, 0.55)
    sctx.fill()
    ctx.set_source_surface(draw.blurred(shadow_surface, 5))
    ctx.paint()
    outline(ctx)
    ctx.set_source(draw.linear(0, 0, w, 0, (0, GOLD_DARK), (0.45, GOLD_LIGHT), (0.55, GOLD), (1, GOLD_DARK)))
    ctx.fill_preserve()
    ctx.set_source_rgb(0.35, 0.22, 0.04)
    ctx.set_line_width(3)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()
    ctx.arc(w / 2, h - 52, 16, 0, 2 * math.pi)
    ctx.set_source(draw.radial(w / 2 - 4, h - 56, 2, 18, (0, (1, 0.5, 0.5)), (1, draw.RED)))
    ctx.fill()
    return surface


def frame(size=296):
    """A gold picture frame; its opening holds a 114 of 148 units square picture."""
    surface, ctx = draw.new_surface(size, size)
    border = size * 17 / 148
    draw.rounded_rect(ctx, 2, 2, size - 4, size - 4, size * 0.08)
    draw.rounded_rect(ctx, border, border, size - 2 * border, size - 2 * border, size * 0.03)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.set_source(draw.linear(0, 0, size, size, (0, GOLD_LIGHT), (0.35, GOLD), (0.65, GOLD_DARK),
                               (1, GOLD)))
    ctx.fill()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    for inset, colour, width in ((4, (1, 0.95, 0.75), 2), (border - 4, (0.35, 0.22, 0.04), 3)):
        draw.rounded_rect(ctx, inset, inset, size - 2 * inset, size - 2 * inset, size * 0.06)
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(width)
        ctx.stroke()
    return surface


def coin(size=240):
    surface, ctx = draw.new_surface(size, size)
    c, r = size / 2, size / 2 - 6
    ctx.arc(c + 3, c + 5, r, 0, 2 * math.pi)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.fill()
    ctx.arc(c, c, r, 0, 2 * math.pi)
    ctx.set_source(draw.linear(0, 0, size, size, (0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)))
    ctx.fill()
    ctx.arc(c, c, r * 0.8, 0, 2 * math.pi)
    ctx.set_source(draw.radial(c - r * 0.3, c - r * 0.3, 4, r, (0, (1.0, 0.93, 0.62)), (1, (0.8, 0.58, 0.18))))
    ctx.fill_preserve()
    ctx.set_source_rgb(0.55, 0.38, 0.08)
    ctx.set_line_width(size * 0.02)
    ctx.stroke()
    for i in range(20):
        a = i * math.pi / 10
        ctx.arc(c + r * 0.9 * math.cos(a), c + r * 0.9 * math.sin(a), size * 0.014, 0, 2 * math.pi)
        ctx.set_source_rgb(1.0, 0.95, 0.7)
        ctx.fill()
    return surface


def header():
    """The title bar; light so the screens can tint it to their colour."""
    w, h = 1600, 200
    surface, ctx = draw.new_surface(w, h)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(draw.linear(0, 0, 0, h, (0, (1, 1, 1)), (0.5, (0.86, 0.86, 0.86)), (1, (0.62, 0.62, 0.62))))
    ctx.fill()
    ctx.rectangle(0, h - 14, w, 14)
    ctx.set_source(draw.linear(0, h - 14, 0, h, (0, (1, 1, 1)), (1, (0.8, 0.8, 0.8))))
    ctx.fill()
    ctx.rectangle(0, 0, w, h * 0.45)
    ctx.set_source(draw.linear(0, 0, 0, h * 0.45, (0, (1, 1, 1, 0.5)), (1, (1, 1, 1, 0))))
    ctx.fill()
    for x in range(0, w, 40):
        draw.fill_suit(ctx, 1 + (x // 40) % 4, x + 20, h * 0.45, 22, (0.93, 0.93, 0.93))
    return surface


def maker_logo():
    w, h = 400, 272
    surface, ctx = draw.new_surface(w, h)
    draw.rounded_rect(ctx, 6, 6, w - 12, h - 12, 40)
    ctx.set_source(draw.linear(0, 0, 0, h, (0, (0.1, 0.3, 0.55)), (1, (0.04, 0.14, 0.3))))
    ctx.fill_preserve()
    ctx.set_source_rgb(*GOLD)
    ctx.set_line_width(6)
    ctx.stroke()
    for suit, x in ((1, 110), (2, 170), (3, 230), (4, 290)):
        draw.fill_suit(ctx, suit, x, 96, 52, (1, 1, 1) if suit in (1, 4) else (1, 0.45, 0.45))
    draw.embossed_text(ctx, "BRINDLE", draw.DISPLAY, 64, w / 2, 176, (1, 1, 1), shadow=3)
    draw.embossed_text(ctx, "GAMES", draw.SANS, 30, w / 2, 224, GOLD_LIGHT)
    return surface


def generate_cells(out):
    draw.save_png(free_cell(), _path(out, "freeCell.png"))
    draw.save_png(empty_column(), _path(out, "empty.png"))
    for suit, name in SUIT_FILE.items():
        draw.save_png(home_cell(suit), _path(out, f"home{name}.png"))
        draw.save_png(emblem(suit), _path(out, f"{draw.SUITS[suit]}.png"))
    draw.save_png(header(), _path(out, "header.png"))


def generate_particles(out):
    for suit, name in SUIT_FILE.items():
        draw.save_png(particle(suit, False), _path(out, f"particle{name}.png"))
        draw.save_png(particle(suit, True), _path(out, f"particle{name}2.png"))
    draw.save_png(suits_flake(), _path(out, "suits.png"))


def generate_small(out):
    draw.save_png(arrow(), _path(out, "arrow.png"))
    draw.save_png(frame(), _path(out, "frame.png"))
    draw.save_png(coin(), _path(out, "coin.png"))
    draw.save_png(maker_logo(), _path(out, "quorrel.png"))


TASKS = [(generate_cells, ()), (generate_particles, ()), (generate_small, ())]
