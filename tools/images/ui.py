"""Buttons, panels and icons, in the tables' felt green, burgundy and gold."""

import math
import os

import cairo

import draw
import tables
from draw import GOLD, GOLD_DARK, GOLD_LIGHT

# Pictures are drawn at twice the size the screens show them.
SCALE = 2

GREEN = (0.08, 0.45, 0.25)
BURGUNDY = (0.62, 0.08, 0.12)
BLUE = (0.12, 0.3, 0.62)
NEUTRAL = (0.86, 0.86, 0.86)  # tinted by the screens
SOCIAL_BLUE = (0.23, 0.35, 0.6)
AMBER = (0.72, 0.45, 0.08)  # the day's deal


def _shadowed(w, h, outline, blur=6, offset=(0, 6), alpha=0.45):
    """A surface with a soft shadow of the shape that `outline(ctx)` adds."""
    surface, ctx = draw.new_surface(w, h)
    shadow_surface, sctx = draw.new_surface(w, h)
    sctx.translate(*offset)
    outline(sctx)
    sctx.set_source_rgba(0, 0, 0, alpha)
    sctx.fill()
    ctx.set_source_surface(draw.blurred(shadow_surface, blur))
    ctx.paint()
    return surface, ctx


def button(width, height, colour, caption=None, radius=None, text_size=None, shape="round", dark_text=False):
    w, h = width * SCALE, height * SCALE
    margin = max(6, h * 0.07)
    bx, by, bw, bh = margin, margin * 0.6, w - 2 * margin, h - 2 * margin
    r = bh / 2 if radius is None else radius * SCALE

    def outline(c):
        if shape == "half":  # round on the right, square on the left
            c.new_sub_path()
            c.move_to(bx, by)
            c.line_to(bx + bw - r, by)
            c.arc(bx + bw - r, by + r, r, -math.pi / 2, 0)
            c.arc(bx + bw - r, by + bh - r, r, 0, math.pi / 2)
            c.line_to(bx, by + bh)
            c.close_path()
        else:
            draw.rounded_rect(c, bx, by, bw, bh, r)

    surface, ctx = _shadowed(w, h, outline, blur=margin / 2, offset=(0, margin * 0.5))
    outline(ctx)
    ctx.set_source(draw.linear(0, by, 0, by + bh, (0, draw.shade(colour, 1.35)), (0.5, colour),
                               (1, draw.shade(colour, 0.62))))
    ctx.fill()
    # Gloss over the upper half.
    ctx.save()
    outline(ctx)
    ctx.clip()
    draw.rounded_rect(ctx, bx + bh * 0.12, by + bh * 0.06, bw - bh * 0.24, bh * 0.46, r * 0.8)
    ctx.set_source(draw.linear(0, by, 0, by + bh * 0.52, (0, (1, 1, 1, 0.5)), (1, (1, 1, 1, 0.05))))
    ctx.fill()
    ctx.restore()
    outline(ctx)
    ctx.set_source(draw.linear(0, by, 0, by + bh, (0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)))
    ctx.set_line_width(max(3, h * 0.045))
    ctx.stroke()
    if caption:
        size = (text_size or height * 0.42) * SCALE
        fill = (0.12, 0.1, 0.05) if dark_text else (1, 1, 1)
        draw.embossed_text(ctx, caption, draw.DISPLAY, size, w / 2, by + bh / 2, fill,
                           outline=None if dark_text else draw.shade(colour, 0.35),
                           outline_width=size * 0.08, shadow=0 if dark_text else size * 0.06,
                           max_width=bw - r)
    return surface


def panel(width, height):
    w, h = width * SCALE, height * SCALE
    surface, ctx = draw.new_surface(w, h)
    tables.panel(ctx, 6, 6, w - 20, h - 24, radius=min(w, h) * 0.08, alpha=0.92)
    return surface


def ribbon(width, height, caption):
    """A gold title plate with dark lettering."""
    w, h = width * SCALE, height * SCALE

    def outline(c):
        c.move_to(8, h * 0.15)
        c.line_to(w - 8, h * 0.15)
        c.line_to(w - 40, h * 0.5)
        c.line_to(w - 8, h * 0.85)
        c.line_to(8, h * 0.85)
        c.line_to(40, h * 0.5)
        c.close_path()

    surface, ctx = _shadowed(w, h, outline, blur=5, offset=(0, 5))
    outline(ctx)
    ctx.set_source(draw.linear(0, h * 0.15, 0, h * 0.85, (0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)))
    ctx.fill_preserve()
    ctx.set_source_rgb(0.4, 0.26, 0.04)
    ctx.set_line_width(3)
    ctx.stroke()
    draw.embossed_text(ctx, caption, draw.DISPLAY, h * 0.4, w / 2, h / 2, (0.25, 0.13, 0.02), max_width=w - 120)
    return surface


def round_button(size, colour=GREEN):
    """A round gold-rimmed disc; returns the surface, its context, the centre and the inner radius."""
    s = size * SCALE
    c = s / 2
    r = s / 2 - s * 0.07

    def outline(ctx):
        ctx.arc(c, c, r, 0, 2 * math.pi)

    surface, ctx = _shadowed(s, s, outline, blur=s * 0.03, offset=(0, s * 0.03))
    outline(ctx)
    ctx.set_source(draw.linear(0, 0, s, s, (0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)))
    ctx.fill()
    inner = r * 0.86
    ctx.arc(c, c, inner, 0, 2 * math.pi)
    ctx.set_source(draw.radial(c, c - inner * 0.4, inner * 0.1, inner * 1.2, (0, draw.shade(colour, 1.4)),
                               (1, draw.shade(colour, 0.55))))
    ctx.fill()
    ctx.save()
    ctx.arc(c, c, inner, 0, 2 * math.pi)
    ctx.clip()
    ctx.save()
    ctx.translate(c, c - inner * 0.5)
    ctx.scale(inner * 0.8, inner * 0.45)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source(draw.linear(0, c - inner, 0, c, (0, (1, 1, 1, 0.45)), (1, (1, 1, 1, 0))))
    ctx.fill()
    ctx.restore()
    return surface, ctx, c, inner


def tile(size, colour):
    """A rounded square in a flat colour, for the sharing and login pictures."""
    s = size * SCALE

    def outline(ctx):
        draw.rounded_rect(ctx, s * 0.06, s * 0.05, s * 0.88, s * 0.88, s * 0.2)

    surface, ctx = _shadowed(s, s, outline, blur=s * 0.025, offset=(0, s * 0.025))
    outline(ctx)
    ctx.set_source(draw.linear(0, 0, 0, s, (0, draw.shade(colour, 1.25)), (1, draw.shade(colour, 0.8))))
    ctx.fill_preserve()
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.set_line_width(s * 0.015)
    ctx.stroke()
    return surface, ctx, s / 2, s * 0.44


def white(ctx, alpha=1.0):
    ctx.set_source_rgba(1, 1, 1, alpha)


# Glyphs, each drawn in white inside a circle of radius r around (c, c).
def glyph_gear(ctx, c, r):
    teeth = 8
    ctx.save()
    ctx.translate(c, c)
    for i in range(teeth):
        ctx.save()
        ctx.rotate(i * 2 * math.pi / teeth)
        ctx.rectangle(-r * 0.13, -r * 0.66, r * 0.26, r * 0.3)
        ctx.restore()
    ctx.new_sub_path()
    ctx.arc(0, 0, r * 0.45, 0, 2 * math.pi)
    white(ctx)
    ctx.fill()
    ctx.arc(0, 0, r * 0.2, 0, 2 * math.pi)
    ctx.set_source_rgb(*draw.shade(GREEN, 0.8))
    ctx.fill()
    ctx.restore()


def glyph_text(text, family=draw.SERIF, size_factor=1.1):
    def glyph(ctx, c, r):
        draw.embossed_text(ctx, text, family, r * size_factor, c, c, (1, 1, 1), shadow=r * 0.04)
    return glyph


def glyph_share(ctx, c, r):
    points = ((c + r * 0.35, c - r * 0.42), (c - r * 0.38, c), (c + r * 0.35, c + r * 0.42))
    ctx.move_to(*points[0])
    ctx.line_to(*points[1])
    ctx.line_to(*points[2])
    white(ctx)
    ctx.set_line_width(r * 0.1)
    ctx.stroke()
    for x, y in points:
        ctx.arc(x, y, r * 0.2, 0, 2 * math.pi)
        ctx.fill()


def glyph_trophy(ctx, c, r):
    white(ctx)
    ctx.move_to(c - r * 0.45, c - r * 0.55)
    ctx.line_to(c + r * 0.45, c - r * 0.55)
    ctx.curve_to(c + r * 0.45, c + r * 0.05, c + r * 0.2, c + r * 0.2, c + r * 0.08, c + r * 0.22)
    ctx.line_to(c + r * 0.08, c + r * 0.4)
    ctx.line_to(c + r * 0.3, c + r * 0.42)
    ctx.line_to(c + r * 0.3, c + r * 0.56)
    ctx.line_to(c - r * 0.3, c + r * 0.56)
    ctx.line_to(c - r * 0.3, c + r * 0.42)
    ctx.line_to(c - r * 0.08, c + r * 0.4)
    ctx.line_to(c - r * 0.08, c + r * 0.22)
    ctx.curve_to(c - r * 0.2, c + r * 0.2, c - r * 0.45, c + r * 0.05, c - r * 0.45, c - r * 0.55)
    ctx.close_path()
    ctx.fill()
    for side in (-1, 1):
        ctx.arc(c + side * r * 0.45, c - r * 0.3, r * 0.2, -math.pi / 2 if side > 0 else math.pi / 2,
                math.pi / 2 if side > 0 else 3 * math.pi / 2)
        ctx.set_line_width(r * 0.09)
        ctx.stroke()
    draw.star_path(ctx, c, c - r * 0.22, r * 0.2, r * 0.09)
    ctx.set_source_rgb(*GOLD)
    ctx.fill()


def glyph_grid(ctx, c, r):
    white(ctx)
    side = r * 0.42
    for dx in (-1, 1):
        for dy in (-1, 1):
            x, y = c + dx * side * 0.62 - side / 2, c + dy * side * 0.62 - side / 2
            draw.rounded_rect(ctx, x, y, side, side, side * 0.22)
            ctx.fill()
    draw.fill_suit(ctx, 2, c + side * 0.62, c + side * 0.62, side * 0.55, draw.RED)
    draw.fill_suit(ctx, 1, c - side * 0.62, c - side * 0.62, side * 0.55, draw.BLACK)


def glyph_star(ctx, c, r):
    draw.star_path(ctx, c, c + r * 0.05, r * 0.66, r * 0.28)
    ctx.set_source(draw.linear(0, c - r * 0.6, 0, c + r * 0.6, (0, (1, 1, 1)), (1, GOLD_LIGHT)))
    ctx.fill()


def glyph_no_ads(ctx, c, r):
    draw.embossed_text(ctx, "AD", draw.SANS, r * 0.62, c, c, (1, 1, 1))
    ctx.arc(c, c, r * 0.66, 0, 2 * math.pi)
    ctx.move_to(c - r * 0.47, c - r * 0.47)
    ctx.line_to(c + r * 0.47, c + r * 0.47)
    ctx.set_source_rgb(0.95, 0.2, 0.2)
    ctx.set_line_width(r * 0.12)
    ctx.stroke()


def glyph_eye(ctx, c, r):
    ctx.move_to(c - r * 0.72, c)
    ctx.curve_to(c - r * 0.35, c - r * 0.55, c + r * 0.35, c - r * 0.55, c + r * 0.72, c)
    ctx.curve_to(c + r * 0.35, c + r * 0.55, c - r * 0.35, c + r * 0.55, c - r * 0.72, c)
    ctx.close_path()
    white(ctx)
    ctx.fill()
    ctx.arc(c, c, r * 0.27, 0, 2 * math.pi)
    ctx.set_source_rgb(0.1, 0.35, 0.6)
    ctx.fill()
    ctx.arc(c, c, r * 0.12, 0, 2 * math.pi)
    ctx.set_source_rgb(0.02, 0.02, 0.05)
    ctx.fill()
    ctx.arc(c - r * 0.09, c - r * 0.09, r * 0.06, 0, 2 * math.pi)
    white(ctx)
    ctx.fill()


def glyph_arrow_left(ctx, c, r):
    ctx.move_to(c - r * 0.55, c)
    ctx.line_to(c - r * 0.05, c - r * 0.5)
    ctx.line_to(c - r * 0.05, c - r * 0.2)
    ctx.line_to(c + r * 0.55, c - r * 0.2)
    ctx.line_to(c + r * 0.55, c + r * 0.2)
    ctx.line_to(c - r * 0.05, c + r * 0.2)
    ctx.line_to(c - r * 0.05, c + r * 0.5)
    ctx.close_path()
    white(ctx)
    ctx.fill()


def glyph_check(ctx, c, r):
    ctx.move_to(c - r * 0.5, c + r * 0.02)
    ctx.line_to(c - r * 0.15, c + r * 0.38)
    ctx.line_to(c + r * 0.52, c - r * 0.36)
    white(ctx)
    ctx.set_line_width(r * 0.2)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def glyph_cross(ctx, c, r):
    for sx in (-1, 1):
        ctx.move_to(c - r * 0.4, c - sx * r * 0.4)
        ctx.line_to(c + r * 0.4, c + sx * r * 0.4)
    white(ctx)
    ctx.set_line_width(r * 0.2)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()


def glyph_person(ctx, c, r, colour=(1, 1, 1)):
    ctx.set_source_rgb(*colour)
    ctx.arc(c, c - r * 0.28, r * 0.3, 0, 2 * math.pi)
    ctx.fill()
    ctx.move_to(c - r * 0.62, c + r * 0.72)
    ctx.curve_to(c - r * 0.62, c + r * 0.1, c - r * 0.3, c + r * 0.08, c, c + r * 0.08)
    ctx.curve_to(c + r * 0.3, c + r * 0.08, c + r * 0.62, c + r * 0.1, c + r * 0.62, c + r * 0.72)
    ctx.close_path()
    ctx.fill()


def glyph_envelope(ctx, c, r):
    x, y, w, h = c - r * 0.62, c - r * 0.42, r * 1.24, r * 0.84
    draw.rounded_rect(ctx, x, y, w, h, r * 0.08)
    white(ctx)
    ctx.fill()
    ctx.move_to(x + r * 0.04, y + r * 0.06)
    ctx.line_to(c, c + r * 0.08)
    ctx.line_to(x + w - r * 0.04, y + r * 0.06)
    ctx.set_source_rgb(0.75, 0.3, 0.1)
    ctx.set_line_width(r * 0.07)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def glyph_bubble(ctx, c, r):
    ctx.save()
    ctx.translate(c, c - r * 0.08)
    ctx.scale(r * 0.68, r * 0.5)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    white(ctx)
    ctx.fill()
    ctx.move_to(c - r * 0.35, c + r * 0.3)
    ctx.line_to(c - r * 0.5, c + r * 0.62)
    ctx.line_to(c - r * 0.05, c + r * 0.38)
    ctx.close_path()
    ctx.fill()
    for dx in (-0.3, 0, 0.3):
        ctx.arc(c + dx * r, c - r * 0.08, r * 0.07, 0, 2 * math.pi)
        ctx.set_source_rgb(0.1, 0.55, 0.25)
        ctx.fill()


def glyph_bird(ctx, c, r):
    white(ctx)
    ctx.save()
    ctx.translate(c + r * 0.05, c + r * 0.05)
    ctx.scale(r * 0.42, r * 0.32)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.fill()
    ctx.arc(c + r * 0.34, c - r * 0.22, r * 0.2, 0, 2 * math.pi)
    ctx.fill()
    ctx.move_to(c + r * 0.5, c - r * 0.3)
    ctx.line_to(c + r * 0.72, c - r * 0.36)
    ctx.line_to(c + r * 0.52, c - r * 0.16)
    ctx.close_path()
    ctx.fill()
    ctx.move_to(c - r * 0.1, c - r * 0.05)
    ctx.curve_to(c - r * 0.4, c - r * 0.5, c - r * 0.6, c - r * 0.5, c - r * 0.7, c - r * 0.45)
    ctx.curve_to(c - r * 0.55, c - r * 0.1, c - r * 0.35, c + r * 0.1, c - r * 0.1, c + r * 0.1)
    ctx.close_path()
    ctx.fill()
    ctx.move_to(c - r * 0.3, c + r * 0.1)
    ctx.line_to(c - r * 0.7, c + r * 0.3)
    ctx.line_to(c - r * 0.25, c + r * 0.3)
    ctx.close_path()
    ctx.fill()
    ctx.arc(c + r * 0.4, c - r * 0.26, r * 0.04, 0, 2 * math.pi)
    ctx.set_source_rgb(0.2, 0.55, 0.85)
    ctx.fill()


def glyph_f(ctx, c, r):
    draw.embossed_text(ctx, "f", draw.SANS, r * 1.45, c + r * 0.08, c + r * 0.12, (1, 1, 1))


def glyph_custom(ctx, c, r):
    glyph_person(ctx, c - r * 0.1, r * 0.85)
    # A small card beside the player: a game account.
    ctx.save()
    ctx.translate(c + r * 0.45, c + r * 0.25)
    ctx.rotate(0.2)
    draw.rounded_rect(ctx, -r * 0.22, -r * 0.3, r * 0.44, r * 0.6, r * 0.06)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill_preserve()
    ctx.set_source_rgb(*GOLD_DARK)
    ctx.set_line_width(r * 0.03)
    ctx.stroke()
    draw.fill_suit(ctx, 1, 0, 0, r * 0.28)
    ctx.restore()


ICONS = {  # file: (glyph, size in screen units, disc colour)
    "settings": (glyph_gear, 90, GREEN),
    "info": (glyph_text("i"), 90, GREEN),
    "info2": (glyph_text("?"), 100, GREEN),
    "share": (glyph_share, 90, GREEN),
    "achievements": (glyph_trophy, 90, GREEN),
    "moreFreeGames": (glyph_grid, 90, GREEN),
    "rate": (glyph_star, 90, BURGUNDY),
    "removeAds": (glyph_no_ads, 90, BURGUNDY),
    "eye": (glyph_eye, 88, BLUE),
    "chosen": (glyph_check, 70, (0.1, 0.6, 0.2)),
    "yes": (glyph_check, 64, (0.1, 0.6, 0.2)),
    "no": (glyph_cross, 64, (0.75, 0.1, 0.1)),
}

TILES = {
    "facebook": (glyph_f, 220, SOCIAL_BLUE),
    "facebook2": (glyph_f, 240, SOCIAL_BLUE),
    "custom": (glyph_custom, 240, GREEN),
    "twitter": (glyph_bird, 220, (0.2, 0.6, 0.9)),
    "email": (glyph_envelope, 220, (0.85, 0.4, 0.15)),
    "sms": (glyph_bubble, 220, (0.15, 0.6, 0.3)),
}


def medal(width, height, metal, label=None):
    w, h = width * SCALE, height * SCALE
    surface, ctx = draw.new_surface(w, h)
    # Ribbon.
    for side, colour in ((-1, BURGUNDY), (1, BLUE)):
        ctx.move_to(w / 2 + side * w * 0.04, 0)
        ctx.line_to(w / 2 + side * w * 0.42, 0)
        ctx.line_to(w / 2 + side * w * 0.12, h * 0.5)
        ctx.line_to(w / 2 - side * w * 0.14, h * 0.5)
        ctx.close_path()
        ctx.set_source(draw.linear(0, 0, 0, h * 0.5, (0, draw.shade(colour, 1.3)), (1, draw.shade(colour, 0.7))))
        ctx.fill()
    light, mid, dark = metal
    r = min(w * 0.46, h * 0.3)
    c, cy = w / 2, h - r - h * 0.03
    ctx.arc(c + 2, cy + 3, r, 0, 2 * math.pi)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.fill()
    ctx.arc(c, cy, r, 0, 2 * math.pi)
    ctx.set_source(draw.linear(0, cy - r, w, cy + r, (0, light), (0.5, mid), (1, dark)))
    ctx.fill()
    ctx.arc(c, cy, r * 0.78, 0, 2 * math.pi)
    ctx.set_source(draw.radial(c - r * 0.3, cy - r * 0.3, 2, r, (0, draw.shade(light, 1.2)), (1, mid)))
    ctx.fill_preserve()
    ctx.set_source_rgb(*dark)
    ctx.set_line_width(max(1.5, r * 0.05))
    ctx.stroke()
    if label:
        draw.embossed_text(ctx, label, draw.SERIF, r * 0.95, c, cy, draw.shade(dark, 0.6))
    else:
        draw.star_path(ctx, c, cy + r * 0.04, r * 0.55, r * 0.23)
        ctx.set_source_rgb(*draw.shade(dark, 0.8))
        ctx.fill()
    return surface


GOLD_METAL = (GOLD_LIGHT, GOLD, GOLD_DARK)
SILVER_METAL = ((0.96, 0.97, 1.0), (0.75, 0.77, 0.8), (0.45, 0.47, 0.52))
BRONZE_METAL = ((0.98, 0.78, 0.58), (0.78, 0.5, 0.28), (0.45, 0.26, 0.12))


def lock():
    w, h = 40 * SCALE, 60 * SCALE
    surface, ctx = draw.new_surface(w, h)
    ctx.arc(w / 2, h * 0.4, w * 0.3, math.pi, 2 * math.pi)
    ctx.line_to(w * 0.8, h * 0.5)
    ctx.move_to(w * 0.2, h * 0.5)
    ctx.line_to(w * 0.2, h * 0.4)
    ctx.set_source_rgb(0.3, 0.3, 0.33)
    ctx.set_line_width(w * 0.16)
    ctx.stroke()
    ctx.arc(w / 2, h * 0.4, w * 0.3, math.pi, 2 * math.pi)
    ctx.line_to(w * 0.8, h * 0.5)
    ctx.move_to(w * 0.2, h * 0.5)
    ctx.line_to(w * 0.2, h * 0.4)
    ctx.set_source_rgb(0.8, 0.82, 0.86)
    ctx.set_line_width(w * 0.09)
    ctx.stroke()
    draw.rounded_rect(ctx, w * 0.06, h * 0.45, w * 0.88, h * 0.5, w * 0.12)
    ctx.set_source(draw.linear(0, h * 0.45, w, h, (0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)))
    ctx.fill_preserve()
    ctx.set_source_rgb(0.4, 0.26, 0.04)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.arc(w / 2, h * 0.66, w * 0.1, 0, 2 * math.pi)
    ctx.rectangle(w / 2 - w * 0.04, h * 0.66, w * 0.08, h * 0.16)
    ctx.set_source_rgb(0.25, 0.15, 0.02)
    ctx.fill()
    return surface


def unknown_player():
    s = 122 * SCALE
    surface, ctx = draw.new_surface(s, s)
    ctx.rectangle(0, 0, s, s)
    ctx.set_source(draw.linear(0, 0, 0, s, (0, (0.62, 0.66, 0.7)), (1, (0.34, 0.37, 0.42))))
    ctx.fill()
    ctx.save()
    ctx.rectangle(0, 0, s, s)
    ctx.clip()
    glyph_person(ctx, s / 2, s * 0.46, (0.86, 0.88, 0.9))
    ctx.restore()
    draw.embossed_text(ctx, "?", draw.SERIF, s * 0.22, s / 2, s * 0.36, (0.45, 0.48, 0.53))
    return surface


def menu_button():
    """Only its left half shows at the screen's right edge, so the glyph sits there."""
    surface, ctx, c, r = round_button(90, BURGUNDY)
    for dy in (-0.3, 0, 0.3):
        draw.rounded_rect(ctx, c - r * 0.72, c + dy * r - r * 0.07, r * 0.62, r * 0.14, r * 0.07)
        white(ctx)
        ctx.fill()
    return surface


APP_ICON_SIZE = 512


def draw_app_icon(ctx):
    """The game's icon on a 512-unit square: scale the context for any other size."""
    s = APP_ICON_SIZE
    draw.rounded_rect(ctx, 8, 8, s - 16, s - 16, 96)
    ctx.set_source(draw.radial(s / 2, s * 0.4, 10, s * 0.75, (0, (0.12, 0.55, 0.32)), (1, (0.02, 0.2, 0.1))))
    ctx.fill_preserve()
    ctx.set_source(draw.linear(0, 0, s, s, (0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)))
    ctx.set_line_width(14)
    ctx.stroke()
    tables.card_fan(ctx, s / 2, s * 0.5, 0.95)


def app_icon():
    surface, ctx = draw.new_surface(APP_ICON_SIZE, APP_ICON_SIZE)
    draw_app_icon(ctx)
    return surface


def _icon_path(out, name):
    return os.path.join(out, "icons", name + ".png")


def _button_path(out, name):
    return os.path.join(out, "buttons", name + ".png")


def generate_buttons(out):
    labelled = {
        "quickGame": (380, 130, GREEN, "QUICK GAME"),
        "dailyDeal": (380, 130, AMBER, "DAILY DEAL"),
        "challenge": (440, 130, BURGUNDY, "ONLINE CHALLENGE"),
        "backgrounds": (270, 100, BLUE, "BACKGROUNDS"),
        "chooseScore": (400, 110, GREEN, "SCORE BOARD"),
        "chooseChallenge": (400, 110, BURGUNDY, "CHALLENGE BOARD"),
        "chooseDaily": (400, 110, AMBER, "DAILY BOARD"),
        "mainMenu": (240, 80, BLUE, "MAIN MENU"),
        "playAgain": (240, 80, GREEN, "PLAY AGAIN"),
        "fbInvite": (262, 84, SOCIAL_BLUE, "INVITE FRIENDS"),
        "shop": (300, 100, BURGUNDY, "SHOP"),
    }
    for name, (w, h, colour, caption) in labelled.items():
        draw.save_png(button(w, h, colour, caption), _button_path(out, name))
    plain = {
        "button": button(300, 100, GREEN, radius=22),
        "button1": button(250, 75, NEUTRAL, radius=18),
        "roundBoth": button(300, 100, NEUTRAL),
        "fullRound": button(400, 100, GREEN),
        "halfRound": button(400, 100, GREEN, shape="half"),
        "choose": ribbon(400, 90, "LEADERBOARDS"),
        "btn": panel(600, 400),
        "btnVer": panel(380, 520),
        "menuButton": menu_button(),
    }
    for name, surface in plain.items():
        draw.save_png(surface, _button_path(out, name))
    surface, ctx, c, r = round_button(100, BURGUNDY)
    glyph_arrow_left(ctx, c, r)
    draw.save_png(surface, _button_path(out, "backButton"))


def generate_icons(out):
    for name, (glyph, size, colour) in ICONS.items():
        surface, ctx, c, r = round_button(size, colour)
        glyph(ctx, c, r)
        draw.save_png(surface, _icon_path(out, name))
    for name, (glyph, size, colour) in TILES.items():
        surface, ctx, c, r = tile(size, colour)
        glyph(ctx, c, r)
        draw.save_png(surface, _icon_path(out, name))
    for place, metal in ((1, GOLD_METAL), (2, SILVER_METAL), (3, BRONZE_METAL)):
        draw.save_png(medal(53, 73, metal, str(place)), _icon_path(out, f"m{place}"))
    draw.save_png(medal(80, 80, GOLD_METAL), _icon_path(out, "achieved"))
    draw.save_png(lock(), _icon_path(out, "lock"))
    draw.save_png(unknown_player(), _icon_path(out, "unknown"))
    draw.save_png(app_icon(), _icon_path(out, "appIcon"))


TASKS = [(generate_buttons, ()), (generate_icons, ())]
