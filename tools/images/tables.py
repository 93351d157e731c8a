"""Full-screen pictures: the menu background and picture, the tables, their thumbnails, overlays."""

import math
import os
import random

import cairo
from PIL import Image, ImageChops, ImageFilter

import cards
import draw
from draw import GOLD, GOLD_DARK, GOLD_LIGHT

# Screen pictures are stretched to the whole screen; 16:9 at 1080 lines stays sharp on most displays.
SW, SH = 1920, 1080
THUMB = (512, 384)


def _path(out, name):
    return os.path.join(out, "tables", name)


NOISE_TILE = 384


def noise(size, sigma, seed, blur=0.0):
    """Grey grain around 128 from the seed alone, so every build draws the same pictures.

    A tile is repeated over the picture: drawing every pixel from Python's generator would be slow,
    and at this grain size the repeat does not show."""
    rnd = random.Random(seed)
    values = bytes(max(0, min(255, int(rnd.gauss(128, sigma)))) for _ in range(NOISE_TILE * NOISE_TILE))
    tile = Image.frombytes("L", (NOISE_TILE, NOISE_TILE), values)
    grain = Image.new("L", size)
    for x in range(0, size[0], NOISE_TILE):
        for y in range(0, size[1], NOISE_TILE):
            grain.paste(tile, (x, y))
    if blur:
        grain = grain.filter(ImageFilter.GaussianBlur(blur))
    return grain


def grain_overlay(image, strength, seed, blur=0.6):
    """Adds felt-like grain to an RGB(A) image: soft-light blend of grey noise."""
    grain = noise(image.size, 40, seed, blur).convert("RGB")
    base = image.convert("RGB")
    mixed = ImageChops.soft_light(base, grain)
    return Image.blend(base, mixed, strength)


def vignette(ctx, w, h, strength, inner=0.35):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(draw.radial(w / 2, h / 2, min(w, h) * inner, math.hypot(w, h) / 2,
                               (0, (0, 0, 0, 0)), (1, (0, 0, 0, strength))))
    ctx.fill()


def felt(base, light, seed, strength=0.65):
    """Card-table felt: a spotlight on the base colour, grain and darker edges."""
    surface, ctx = draw.new_surface(SW, SH)
    ctx.rectangle(0, 0, SW, SH)
    ctx.set_source(draw.radial(SW / 2, SH * 0.42, 40, SW * 0.62, (0, light), (1, base)))
    ctx.fill()
    vignette(ctx, SW, SH, strength)
    return grain_overlay(draw.to_image(surface), 0.35, seed)


def _suit_watermark(ctx, colour, alpha, step=150, size=46, tilt=-0.35):
    ctx.save()
    ctx.translate(SW / 2, SH / 2)
    ctx.rotate(tilt)
    for row, y in enumerate(range(-SW, SW, step)):
        for col, x in enumerate(range(-SW, SW, step)):
            suit = 1 + (row + col) % 4
            ox = step / 2 if row % 2 else 0
            draw.fill_suit(ctx, suit, x + ox, y, size, (*colour, alpha)[:3])
    ctx.restore()


def menu_background():
    image = felt((0.015, 0.16, 0.08), (0.09, 0.45, 0.25), 11)
    surface = draw.from_image(image.convert("RGBA"))
    ctx = cairo.Context(surface)
    ctx.push_group()
    _suit_watermark(ctx, (1, 1, 1), 1)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(0.035)
    vignette(ctx, SW, SH, 0.35, 0.5)
    return surface


def _rounded_band(ctx, inset, radius, colour, width, dash=None):
    draw.rounded_rect(ctx, inset, inset, SW - 2 * inset, SH - 2 * inset, radius)
    ctx.set_source_rgba(*colour)
    ctx.set_line_width(width)
    if dash:
        ctx.set_dash(dash)
    ctx.stroke()
    ctx.set_dash([])


def casino():
    """Light, neutral felt: the game tints it green, blue or red."""
    image = felt((0.62, 0.62, 0.62), (0.97, 0.97, 0.97), 21, 0.5)
    surface = draw.from_image(image.convert("RGBA"))
    ctx = cairo.Context(surface)
    _rounded_band(ctx, 40, 160, (1, 1, 1, 0.35), 6)
    _rounded_band(ctx, 58, 142, (1, 1, 1, 0.22), 2)
    # The house print below the columns.
    cx, cy = SW / 2, SH - 150
    ctx.push_group()
    draw.embossed_text(ctx, "BRINDLE  FREECELL", draw.SERIF, 64, cx, cy, (1, 1, 1))
    for i, suit in enumerate((1, 2, 3, 4)):
        draw.fill_suit(ctx, suit, cx - 105 + i * 70, cy + 72, 40, (1, 1, 1))
    ctx.move_to(cx - 420, cy + 36)
    ctx.line_to(cx + 420, cy + 36)
    ctx.set_source_rgb(1, 1, 1)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(0.22)
    return surface


def saloon():
    surface, ctx = draw.new_surface(SW, SH)
    rnd = random.Random(6)
    plank_h = 135
    for i, y in enumerate(range(0, SH, plank_h)):
        tone = rnd.uniform(0.85, 1.12)
        base = tuple(min(1, c * tone) for c in (0.42, 0.24, 0.12))
        ctx.rectangle(0, y, SW, plank_h)
        ctx.set_source(draw.linear(0, y, 0, y + plank_h, (0, draw.shade(base, 1.12)), (0.5, base),
                                   (1, draw.shade(base, 0.8))))
        ctx.fill()
        # Grain: long wavy lines along the plank.
        for _ in range(26):
            gy = y + rnd.uniform(6, plank_h - 6)
            amp, period, phase = rnd.uniform(1, 5), rnd.uniform(180, 520), rnd.uniform(0, 6.3)
            ctx.move_to(0, gy)
            for x in range(0, SW + 40, 40):
                ctx.line_to(x, gy + amp * math.sin(phase + x / period * 2 * math.pi))
            ctx.set_source_rgba(*draw.shade(base, rnd.uniform(0.55, 0.8)), rnd.uniform(0.25, 0.6))
            ctx.set_line_width(rnd.uniform(0.8, 2.4))
            ctx.stroke()
        for _ in range(2):
            kx, ky = rnd.uniform(100, SW - 100), y + rnd.uniform(35, plank_h - 35)
            for k in range(5, 0, -1):
                ctx.save()
                ctx.translate(kx, ky)
                ctx.scale(3.2 * k, 1.3 * k)
                ctx.arc(0, 0, 3, 0, 2 * math.pi)
                ctx.restore()
                ctx.set_source_rgba(*draw.shade(base, 0.5 + k * 0.08), 0.5)
                ctx.set_line_width(1.5)
                ctx.stroke()
        # Joints between planks, staggered per row.
        offset = (i % 3) * 380 + 150
        for jx in range(offset, SW, 1150):
            ctx.rectangle(jx, y, 4, plank_h)
            ctx.set_source_rgba(0.1, 0.05, 0.02, 0.85)
            ctx.fill()
            for side in (-18, 22):
                for ny in (28, plank_h - 28):
                    ctx.arc(jx + side, y + ny, 5, 0, 2 * math.pi)
                    ctx.set_source(draw.radial(jx + side - 1.5, y + ny - 1.5, 0.5, 6,
                                               (0, (0.8, 0.78, 0.72)), (1, (0.2, 0.18, 0.16))))
                    ctx.fill()
        ctx.rectangle(0, y + plank_h - 5, SW, 5)
        ctx.set_source_rgba(0.08, 0.04, 0.01, 0.9)
        ctx.fill()
    # A warm lamp over the table.
    ctx.rectangle(0, 0, SW, SH)
    ctx.set_source(draw.radial(SW / 2, SH * 0.35, 50, SW * 0.7, (0, (1, 0.75, 0.35, 0.18)), (1, (0, 0, 0, 0))))
    ctx.fill()
    vignette(ctx, SW, SH, 0.75, 0.3)
    return grain_overlay(draw.to_image(surface), 0.25, 7)


def space():
    rnd = random.Random(7)
    surface, ctx = draw.new_surface(SW, SH)
    ctx.rectangle(0, 0, SW, SH)
    ctx.set_source(draw.linear(0, 0, SW, SH, (0, (0.02, 0.02, 0.08)), (0.6, (0.06, 0.03, 0.16)),
                               (1, (0.02, 0.05, 0.14))))
    ctx.fill()
    # Nebula: coloured clouds blurred together.
    cloud_surface, cctx = draw.new_surface(SW // 4, SH // 4)
    for _ in range(70):
        colour = rnd.choice(((0.5, 0.15, 0.55), (0.15, 0.3, 0.7), (0.75, 0.25, 0.4), (0.1, 0.5, 0.6)))
        t = rnd.random()
        x = t * SW / 4
        y = (0.25 + 0.5 * (1 - t) + rnd.gauss(0, 0.12)) * SH / 4
        cctx.arc(x, y, rnd.uniform(8, 40), 0, 2 * math.pi)
        cctx.set_source_rgba(*colour, rnd.uniform(0.08, 0.22))
        cctx.fill()
    cloud = draw.to_image(cloud_surface).filter(ImageFilter.GaussianBlur(14)).resize((SW, SH), Image.BICUBIC)
    ctx.set_source_surface(draw.from_image(cloud))
    ctx.paint()
    # Stars: many faint ones, a few bright ones with a glow.
    for _ in range(1400):
        ctx.arc(rnd.uniform(0, SW), rnd.uniform(0, SH), rnd.choice((0.5, 0.7, 0.9, 1.2)), 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, rnd.uniform(0.85, 1), rnd.uniform(0.3, 0.9))
        ctx.fill()
    for _ in range(40):
        x, y, r = rnd.uniform(0, SW), rnd.uniform(0, SH), rnd.uniform(2, 3.5)
        ctx.arc(x, y, r * 6, 0, 2 * math.pi)
        ctx.set_source(draw.radial(x, y, 0, r * 6, (0, (0.8, 0.85, 1, 0.5)), (1, (0.8, 0.85, 1, 0))))
        ctx.fill()
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
    # A ringed planet in the lower right corner and a small moon on the left.
    px, py, pr = SW - 210, SH - 130, 260
    ctx.save()
    ctx.translate(px, py)
    ctx.rotate(-0.28)
    ctx.scale(1, 0.26)
    ctx.arc(0, 0, pr * 1.75, math.pi, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgba(0.95, 0.82, 0.6, 0.55)
    ctx.set_line_width(26)
    ctx.stroke()
    ctx.arc(px, py, pr, 0, 2 * math.pi)
    ctx.set_source(draw.radial(px - pr * 0.45, py - pr * 0.45, pr * 0.1, pr * 1.2,
                               (0, (0.98, 0.75, 0.45)), (0.6, (0.7, 0.32, 0.2)), (1, (0.12, 0.04, 0.06))))
    ctx.fill()
    ctx.save()
    ctx.arc(px, py, pr, 0, 2 * math.pi)
    ctx.clip()
    for k in range(9):
        ctx.rectangle(px - pr, py - pr + k * 58 + 10, 2 * pr, 16)
        ctx.set_source_rgba(0.5, 0.2, 0.1, 0.18)
        ctx.fill()
    ctx.restore()
    ctx.save()
    ctx.translate(px, py)
    ctx.rotate(-0.28)
    ctx.scale(1, 0.26)
    ctx.arc(0, 0, pr * 1.75, 0, math.pi)
    ctx.restore()
    ctx.set_source_rgba(0.95, 0.82, 0.6, 0.75)
    ctx.set_line_width(26)
    ctx.stroke()
    mx, my, mr = 150, SH - 170, 60
    ctx.arc(mx, my, mr, 0, 2 * math.pi)
    ctx.set_source(draw.radial(mx - 20, my - 20, 5, mr * 1.2, (0, (0.85, 0.88, 0.95)), (1, (0.2, 0.22, 0.3))))
    ctx.fill()
    vignette(ctx, SW, SH, 0.5, 0.4)
    return surface


def underwater():
    rnd = random.Random(8)
    surface, ctx = draw.new_surface(SW, SH)
    ctx.rectangle(0, 0, SW, SH)
    ctx.set_source(draw.linear(0, 0, 0, SH, (0, (0.12, 0.62, 0.72)), (0.55, (0.04, 0.34, 0.52)),
                               (1, (0.02, 0.16, 0.3))))
    ctx.fill()
    # Light shafts from the surface.
    rays_surface, rctx = draw.new_surface(SW, SH)
    for _ in range(11):
        x = rnd.uniform(-200, SW + 200)
        spread, lean = rnd.uniform(40, 140), rnd.uniform(150, 420)
        rctx.move_to(x - spread / 3, 0)
        rctx.line_to(x + spread / 3, 0)
        rctx.line_to(x + lean + spread, SH)
        rctx.line_to(x + lean - spread, SH)
        rctx.close_path()
        rctx.set_source(draw.linear(0, 0, 0, SH, (0, (1, 1, 1, rnd.uniform(0.12, 0.22))), (1, (1, 1, 1, 0))))
        rctx.fill()
    ctx.set_source_surface(draw.blurred(rays_surface, 18))
    ctx.paint()
    # Sand with ripples along the bottom.
    ctx.move_to(0, SH)
    for x in range(0, SW + 60, 60):
        ctx.line_to(x, SH - 120 - 30 * math.sin(x / 330) - 14 * math.sin(x / 97))
    ctx.line_to(SW, SH)
    ctx.close_path()
    ctx.set_source(draw.linear(0, SH - 170, 0, SH, (0, (0.75, 0.66, 0.45)), (1, (0.42, 0.34, 0.22))))
    ctx.fill()
    for k in range(8):
        y0 = SH - 90 + k * 12
        ctx.move_to(0, y0)
        for x in range(0, SW + 40, 40):
            ctx.line_to(x, y0 + 4 * math.sin(x / 60 + k))
        ctx.set_source_rgba(0.35, 0.28, 0.16, 0.35)
        ctx.set_line_width(2)
        ctx.stroke()
    # Sea weed on both sides.
    for base_x in (40, 110, 180, SW - 60, SW - 140, SW - 230):
        height = rnd.uniform(260, 520)
        for blade in range(3):
            bx = base_x + blade * 16
            ctx.move_to(bx, SH - 80)
            steps = 12
            for s in range(1, steps + 1):
                y = SH - 80 - height * s / steps
                ctx.line_to(bx + 24 * math.sin(s * 0.8 + blade + base_x), y)
            ctx.set_source_rgba(0.1, rnd.uniform(0.45, 0.6), 0.3, 0.85)
            ctx.set_line_width(14 - blade * 3)
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            ctx.stroke()
    # A few fish far away, as dark silhouettes.
    for _ in range(9):
        fx, fy, fs = rnd.uniform(250, SW - 250), rnd.uniform(120, SH * 0.55), rnd.uniform(14, 30)
        ctx.save()
        ctx.translate(fx, fy)
        ctx.scale(fs, fs * 0.5)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.move_to(fx - fs * 0.8, fy)
        ctx.line_to(fx - fs * 1.6, fy - fs * 0.5)
        ctx.line_to(fx - fs * 1.6, fy + fs * 0.5)
        ctx.close_path()
        ctx.set_source_rgba(0.02, 0.15, 0.25, 0.45)
        ctx.fill()
    # Bubbles.
    for _ in range(70):
        bx, by, br = rnd.uniform(0, SW), rnd.uniform(0, SH - 150), rnd.choice((3, 4, 6, 8, 12))
        ctx.arc(bx, by, br, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, 0.12)
        ctx.fill_preserve()
        ctx.set_source_rgba(1, 1, 1, 0.55)
        ctx.set_line_width(1.4)
        ctx.stroke()
        ctx.arc(bx - br * 0.35, by - br * 0.35, br * 0.25, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, 0.8)
        ctx.fill()
    vignette(ctx, SW, SH, 0.45, 0.45)
    return grain_overlay(draw.to_image(surface), 0.12, 9)


def thumbnail(image):
    image = image.convert("RGB") if isinstance(image, Image.Image) else draw.to_image(image).convert("RGB")
    w, h = image.size
    crop_w = h * THUMB[0] // THUMB[1]
    left = (w - crop_w) // 2
    return image.crop((left, 0, left + crop_w, h)).resize(THUMB, Image.LANCZOS)


def photo_thumbnail():
    """The photo tile before a photo exists: a camera on a neutral ground."""
    w, h = THUMB
    surface, ctx = draw.new_surface(w, h)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(draw.radial(w / 2, h / 2, 20, w * 0.7, (0, (0.55, 0.58, 0.62)), (1, (0.22, 0.24, 0.28))))
    ctx.fill()
    cx, cy = w / 2, h / 2 + 6
    draw.rounded_rect(ctx, cx - 60, cy - 92, 120, 50, 14)
    ctx.set_source_rgb(0.12, 0.12, 0.14)
    ctx.fill()
    draw.rounded_rect(ctx, cx - 150, cy - 70, 300, 190, 30)
    ctx.set_source(draw.linear(0, cy - 70, 0, cy + 120, (0, (0.3, 0.3, 0.34)), (1, (0.1, 0.1, 0.12))))
    ctx.fill()
    ctx.arc(cx, cy + 25, 72, 0, 2 * math.pi)
    ctx.set_source_rgb(0.85, 0.86, 0.9)
    ctx.fill()
    ctx.arc(cx, cy + 25, 58, 0, 2 * math.pi)
    ctx.set_source(draw.radial(cx - 18, cy + 5, 4, 60, (0, (0.35, 0.55, 0.85)), (1, (0.03, 0.05, 0.12))))
    ctx.fill()
    ctx.arc(cx - 20, cy + 5, 12, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 1, 1, 0.7)
    ctx.fill()
    ctx.arc(cx + 110, cy - 40, 12, 0, 2 * math.pi)
    ctx.set_source_rgb(*GOLD)
    ctx.fill()
    draw.embossed_text(ctx, "YOUR PHOTO", draw.DISPLAY, 40, cx, h - 34, (1, 1, 1), shadow=3)
    return surface


def logo(ctx, cx, cy, scale):
    """The game's title lettering, centred on (cx, cy)."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(scale, scale)
    gold = draw.linear(0, -70, 0, 40, (0, GOLD_LIGHT), (0.55, GOLD), (1, GOLD_DARK))
    draw.embossed_text(ctx, "Brindle", draw.SERIF, 150, 0, -40, gold, outline=(0.25, 0.14, 0.02),
                       outline_width=8, shadow=8)
    ribbon_y = 78
    draw.rounded_rect(ctx, -330, ribbon_y - 42, 660, 84, 16)
    ctx.set_source(draw.linear(0, ribbon_y - 42, 0, ribbon_y + 42, (0, (0.75, 0.1, 0.14)), (1, (0.42, 0.03, 0.06))))
    ctx.fill_preserve()
    ctx.set_source_rgb(*GOLD)
    ctx.set_line_width(5)
    ctx.stroke()
    draw.embossed_text(ctx, "FREECELL SOLITAIRE", draw.DISPLAY, 52, 0, ribbon_y, (1, 1, 1), shadow=3,
                       max_width=600)
    ctx.restore()


def card_fan(ctx, cx, cy, scale):
    for i, suit in enumerate((1, 2, 3, 4)):
        angle = (i - 1.5) * 0.27
        ctx.save()
        ctx.translate(cx, cy + 160 * scale)
        ctx.rotate(angle)
        ctx.translate(0, -160 * scale)
        ctx.scale(scale, scale)
        draw.rounded_rect(ctx, -cards.W / 2 + 6, -cards.H / 2 + 10, cards.W, cards.H, cards.RADIUS)
        ctx.set_source_rgba(0, 0, 0, 0.3)
        ctx.fill()
        ctx.translate(-cards.W / 2, -cards.H / 2)
        cards.draw_face(ctx, suit, 11)
        ctx.restore()


def main_menu_picture():
    """The title and a fan of aces on the left; the buttons stand on the right of it."""
    surface, ctx = draw.new_surface(SW, SH)
    x = SW * 0.22
    glow_surface, gctx = draw.new_surface(SW, SH)
    gctx.arc(x, SH * 0.5, 520, 0, 2 * math.pi)
    gctx.set_source(draw.radial(x, SH * 0.5, 0, 520, (0, (1, 0.9, 0.6, 0.16)), (1, (1, 0.9, 0.6, 0))))
    gctx.fill()
    ctx.set_source_surface(glow_surface)
    ctx.paint()
    card_fan(ctx, x, SH * 0.6, 1.2)
    logo(ctx, x, SH * 0.19, 1.05)
    return surface


def panel(ctx, x, y, w, h, radius=36, alpha=0.78):
    draw.rounded_rect(ctx, x + 8, y + 12, w, h, radius)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.fill()
    draw.rounded_rect(ctx, x, y, w, h, radius)
    ctx.set_source(draw.linear(0, y, 0, y + h, (0, (0.04, 0.2, 0.12, alpha)), (1, (0.01, 0.08, 0.05, alpha))))
    ctx.fill_preserve()
    ctx.set_source(draw.linear(x, y, x + w, y + h, (0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)))
    ctx.set_line_width(7)
    ctx.stroke()
    draw.rounded_rect(ctx, x + 14, y + 14, w - 28, h - 28, radius - 10)
    ctx.set_source_rgba(*GOLD_LIGHT, 0.5)
    ctx.set_line_width(2)
    ctx.stroke()


def result_overlay():
    """The quick-game result: a framed board under the three result lines."""
    surface, ctx = draw.new_surface(SW, SH)
    x, y, w, h = SW * 0.17, SH * 0.25, SW * 0.66, SH * 0.56
    panel(ctx, x, y, w, h)
    rx, ry, rw, rh = SW / 2 - 300, y - 50, 600, 100
    draw.rounded_rect(ctx, rx, ry, rw, rh, 20)
    ctx.set_source(draw.linear(0, ry, 0, ry + rh, (0, (0.75, 0.1, 0.14)), (1, (0.42, 0.03, 0.06))))
    ctx.fill_preserve()
    ctx.set_source_rgb(*GOLD)
    ctx.set_line_width(5)
    ctx.stroke()
    draw.embossed_text(ctx, "RESULTS", draw.DISPLAY, 64, SW / 2, ry + rh / 2, (1, 1, 1), shadow=4)
    for suit, sx in zip((1, 2, 3, 4), (x + 60, x + 130, x + w - 130, x + w - 60)):
        draw.fill_suit(ctx, suit, sx, y + h - 60, 40, GOLD_LIGHT)
    return surface


def result_background():
    image = felt((0.12, 0.03, 0.04), (0.5, 0.12, 0.14), 31)
    surface = draw.from_image(image.convert("RGBA"))
    ctx = cairo.Context(surface)
    ctx.push_group()
    _suit_watermark(ctx, (1, 1, 1), 1, 170, 52, 0.3)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(0.04)
    return surface


def rate_prompt():
    """Behind the rate prompt's text (left of centre) and its two buttons (right of centre)."""
    image = felt((0.015, 0.14, 0.07), (0.08, 0.4, 0.22), 41)
    surface = draw.from_image(image.convert("RGBA"))
    ctx = cairo.Context(surface)
    k = SW / 1138  # content units of a 16:9 screen to pixels
    cx, cy = SW / 2, SH / 2
    panel(ctx, cx - 430 * k, cy - 210 * k, 860 * k, 430 * k, alpha=0.85)
    # The title and the stars stand clear of the panel's inner frame and of each other.
    stars_y = cy - 110 * k
    for i in range(5):
        sx = cx + (i - 2) * 70 * k
        draw.star_path(ctx, sx + 3, stars_y + 5, 30 * k, 13 * k)
        ctx.set_source_rgba(0, 0, 0, 0.4)
        ctx.fill()
        draw.star_path(ctx, sx, stars_y, 30 * k, 13 * k)
        ctx.set_source(draw.linear(0, stars_y - 30 * k, 0, stars_y + 30 * k, (0, GOLD_LIGHT), (1, GOLD)))
        ctx.fill_preserve()
        ctx.set_source_rgb(*GOLD_DARK)
        ctx.set_line_width(2)
        ctx.stroke()
    draw.embossed_text(ctx, "Enjoying Brindle FreeCell?", draw.SERIF, 44 * k, cx, cy - 160 * k, GOLD_LIGHT,
                       shadow=3)
    # A separator between the text and the buttons.
    ctx.move_to(cx + 75 * k, cy - 60 * k)
    ctx.line_to(cx + 75 * k, cy + 190 * k)
    ctx.set_source_rgba(*GOLD_LIGHT, 0.4)
    ctx.set_line_width(2)
    ctx.stroke()
    return surface


def leaderboard_tile():
    w, h = 1400, 200
    surface, ctx = draw.new_surface(w, h)
    draw.rounded_rect(ctx, 4, 4, w - 8, h - 8, 28)
    ctx.set_source(draw.linear(0, 0, 0, h, (0, (0.1, 0.32, 0.2, 0.92)), (1, (0.02, 0.12, 0.07, 0.92))))
    ctx.fill_preserve()
    ctx.set_source(draw.linear(0, 0, w, 0, (0, GOLD_DARK), (0.5, GOLD_LIGHT), (1, GOLD_DARK)))
    ctx.set_line_width(5)
    ctx.stroke()
    draw.rounded_rect(ctx, 12, 12, w - 24, h * 0.42, 20)
    ctx.set_source(draw.linear(0, 12, 0, h * 0.42, (0, (1, 1, 1, 0.16)), (1, (1, 1, 1, 0))))
    ctx.fill()
    return surface


def generate_menu(out):
    draw.save_jpg(menu_background(), _path(out, "backGround.jpg"))
    draw.save_png(main_menu_picture(), _path(out, "mainMenu.png"))
    draw.save_jpg(result_background(), _path(out, "menu.jpg"))
    draw.save_png(result_overlay(), _path(out, "menu2.png"))
    draw.save_png(leaderboard_tile(), _path(out, "leaderboardTile.png"))
    draw.save_jpg(rate_prompt(), os.path.join(out, "rest", "myRate.jpg"))


def generate_table(out, name):
    picture = {"casino": casino, "saloon": saloon, "space": space, "underwater": underwater}[name]()
    draw.save_jpg(picture, _path(out, f"{name}.jpg"), quality=90)
    draw.save_jpg(thumbnail(picture), _path(out, f"{name}Thumb.jpg"))


def generate_photo_thumbnail(out):
    draw.save_jpg(photo_thumbnail(), _path(out, "photoThumb.jpg"))


TASKS = [(generate_menu, ()), (generate_table, ("casino",)), (generate_table, ("saloon",)),
         (generate_table, ("space",)), (generate_table, ("underwater",)), (generate_photo_thumbnail, ())]
