"""Shared drawing kit of the picture generators: palette, suit outlines, shapes, text, saving."""

import math
import os

import cairo
from PIL import Image, ImageFilter

# One palette for every picture, so cards, tables and buttons read as one product.
RED = (0.78, 0.07, 0.13)
BLACK = (0.09, 0.09, 0.11)
GOLD = (0.86, 0.68, 0.26)
GOLD_LIGHT = (1.0, 0.89, 0.55)
GOLD_DARK = (0.55, 0.39, 0.10)
FELT = (0.05, 0.36, 0.20)
FELT_DARK = (0.02, 0.17, 0.09)
CREAM = (0.99, 0.98, 0.95)
ROYAL_BLUE = (0.13, 0.27, 0.60)

SERIF = "C059"  # Century-style serif of fonts-urw-base35: card indices and titles
DISPLAY = "URW Bookman"  # rounded heavy serif: button captions
SANS = "DejaVu Sans"

SUITS = {1: "spade", 2: "heart", 3: "diamond", 4: "club"}


def suit_colour(suit):
    return RED if suit in (2, 3) else BLACK


def new_surface(width, height):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    return surface, ctx


def suit_path(ctx, suit, cx, cy, size):
    """Adds the outline of a suit symbol, `size` high, centred on (cx, cy)."""
    s = size / 2.0
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(s, s)
    if suit == 2:  # heart
        ctx.move_to(0, 1)
        ctx.curve_to(-0.42, 0.55, -1.0, 0.18, -1.0, -0.36)
        ctx.curve_to(-1.0, -0.76, -0.72, -1.0, -0.5, -1.0)
        ctx.curve_to(-0.24, -1.0, -0.06, -0.84, 0, -0.6)
        ctx.curve_to(0.06, -0.84, 0.24, -1.0, 0.5, -1.0)
        ctx.curve_to(0.72, -1.0, 1.0, -0.76, 1.0, -0.36)
        ctx.curve_to(1.0, 0.18, 0.42, 0.55, 0, 1)
        ctx.close_path()
    elif suit == 3:  # diamond
        ctx.move_to(0, -1)
        ctx.curve_to(0.22, -0.62, 0.45, -0.3, 0.76, 0)
        ctx.curve_to(0.45, 0.3, 0.22, 0.62, 0, 1)
        ctx.curve_to(-0.22, 0.62, -0.45, 0.3, -0.76, 0)
        ctx.curve_to(-0.45, -0.3, -0.22, -0.62, 0, -1)
        ctx.close_path()
    elif suit == 1:  # spade
        ctx.move_to(0, -1)
        ctx.curve_to(-0.3, -0.56, -1.0, -0.24, -1.0, 0.22)
        ctx.curve_to(-1.0, 0.56, -0.74, 0.74, -0.48, 0.74)
        ctx.curve_to(-0.28, 0.74, -0.12, 0.66, -0.06, 0.54)
        ctx.curve_to(-0.1, 0.78, -0.24, 0.94, -0.42, 1.0)
        ctx.line_to(0.42, 1.0)
        ctx.curve_to(0.24, 0.94, 0.1, 0.78, 0.06, 0.54)
        ctx.curve_to(0.12, 0.66, 0.28, 0.74, 0.48, 0.74)
        ctx.curve_to(0.74, 0.74, 1.0, 0.56, 1.0, 0.22)
        ctx.curve_to(1.0, -0.24, 0.3, -0.56, 0, -1)
        ctx.close_path()
    else:  # club
        r = 0.43
        for x, y in ((0, -0.55), (-0.53, 0.12), (0.53, 0.12)):
            ctx.new_sub_path()
            ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.new_sub_path()
        ctx.arc(0, 0.0, 0.3, 0, 2 * math.pi)
        # The stem runs the same way round as the lobes, so the overlap stays filled.
        ctx.move_to(0.08, 0.2)
        ctx.curve_to(0.1, 0.6, 0.24, 0.9, 0.44, 1.0)
        ctx.line_to(-0.44, 1.0)
        ctx.curve_to(-0.24, 0.9, -0.1, 0.6, -0.08, 0.2)
        ctx.close_path()
    ctx.restore()


def fill_suit(ctx, suit, cx, cy, size, colour=None, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    suit_path(ctx, suit, 0, 0, size)
    ctx.set_source_rgb(*(colour or suit_colour(suit)))
    ctx.fill()
    ctx.restore()


def outlined_suit(ctx, suit, cx, cy, size, fill, outline, width):
    """A suit filled over an outline of `width` that shows only outside the shape.

    Stroking the filled path directly would also draw the seams between the club's lobes."""
    for paint, stroke in ((outline, True), (fill, False)):
        suit_path(ctx, suit, cx, cy, size)
        if isinstance(paint, cairo.Pattern):
            ctx.set_source(paint)
        else:
            ctx.set_source_rgba(*paint, *(() if len(paint) == 4 else (1.0,)))
        if stroke:
            ctx.set_line_width(2 * width)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            ctx.stroke()
        else:
            ctx.fill()


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2.0, h / 2.0)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def star_path(ctx, cx, cy, outer, inner, points=5, rotation=-math.pi / 2):
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        a = rotation + i * math.pi / points
        x, y = cx + radius * math.cos(a), cy + radius * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def linear(x0, y0, x1, y1, *stops):
    """A linear gradient from (offset, (r, g, b[, a])) stops."""
    pattern = cairo.LinearGradient(x0, y0, x1, y1)
    for offset, colour in stops:
        pattern.add_color_stop_rgba(offset, *colour, *(() if len(colour) == 4 else (1.0,)))
    return pattern


def radial(cx, cy, r0, r1, *stops):
    pattern = cairo.RadialGradient(cx, cy, r0, cx, cy, r1)
    for offset, colour in stops:
        pattern.add_color_stop_rgba(offset, *colour, *(() if len(colour) == 4 else (1.0,)))
    return pattern


def shade(colour, factor):
    """Lighter (factor > 1) or darker (factor < 1) version of a colour."""
    if factor >= 1:
        return tuple(c + (1 - c) * (factor - 1) for c in colour)
    return tuple(c * factor for c in colour)


def text_extents(ctx, text, family, size, bold=True):
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    return ctx.text_extents(text)


def text_path(ctx, text, family, size, cx, cy, bold=True, max_width=None, condense=1.0):
    """Adds the outline of `text` centred on (cx, cy), squeezed horizontally to fit max_width."""
    ext = text_extents(ctx, text, family, size, bold)
    sx = condense
    if max_width and ext.width * sx > max_width:
        sx = max_width / ext.width
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(sx, 1.0)
    ctx.move_to(-ext.x_bearing - ext.width / 2.0, -ext.y_bearing - ext.height / 2.0)
    ctx.text_path(text)
    ctx.restore()


def embossed_text(ctx, text, family, size, cx, cy, fill, outline=None, outline_width=0.0,
                  shadow=0.0, max_width=None, condense=1.0):
    """Caption text with a soft drop shadow, an optional outline and a gradient or flat fill."""
    if shadow:
        ctx.save()
        ctx.translate(0, shadow)
        text_path(ctx, text, family, size, cx, cy, max_width=max_width, condense=condense)
        ctx.set_source_rgba(0, 0, 0, 0.45)
        ctx.fill()
        ctx.restore()
    text_path(ctx, text, family, size, cx, cy, max_width=max_width, condense=condense)
    if outline:
        ctx.set_source_rgb(*outline)
        ctx.set_line_width(outline_width)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    else:
        ctx.set_source_rgb(*fill)
    ctx.fill()


def to_image(surface):
    surface.flush()
    w, h = surface.get_width(), surface.get_height()
    return Image.frombuffer("RGBA", (w, h), bytes(surface.get_data()), "raw", "BGRa",
                            surface.get_stride(), 1)


def from_image(image):
    """A cairo surface holding a PIL image (for drawing blurred layers back into cairo)."""
    image = image.convert("RGBA")
    w, h = image.size
    data = bytearray(image.tobytes("raw", "BGRa"))
    return cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32, w, h, w * 4)


def blurred(surface, radius):
    return from_image(to_image(surface).filter(ImageFilter.GaussianBlur(radius)))


def _write_atomically(path, writer):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as handle:
        writer(handle)
        handle.flush()
        os.fsync(handle.fileno())
    os.replace(tmp, path)


def save_png(surface_or_image, path):
    image = surface_or_image if isinstance(surface_or_image, Image.Image) else to_image(surface_or_image)
    _write_atomically(path, lambda handle: image.save(handle, "PNG", optimize=False, compress_level=6))


def save_svg(path, width, height, paint):
    """Writes what `paint(ctx)` draws as an SVG document of `width` x `height` units."""

    def write(handle):
        surface = cairo.SVGSurface(handle, width, height)
        paint(cairo.Context(surface))
        surface.finish()

    _write_atomically(path, write)


def save_jpg(surface_or_image, path, quality=88):
    image = surface_or_image if isinstance(surface_or_image, Image.Image) else to_image(surface_or_image)
    rgb = Image.new("RGB", image.size, (0, 0, 0))
    rgb.paste(image, mask=image.split()[3] if image.mode == "RGBA" else None)
    _write_atomically(path, lambda handle: rgb.save(handle, "JPEG", quality=quality, optimize=True))
