#!/usr/bin/env python3
"""Renders a bitmap glyph set (one PNG atlas plus its JSON glyph data) from a TrueType/OpenType face.

Two looks are built from here:
  copper  big caption letters: copper gradient with a glassy highlight, a bevel, a dark outline
          and a soft drop shadow;
  plain   small player-name letters: near-white fill, thin dark outline, small shadow, so the
          renderer can tint them.

The glyph-data format is described in README.md beside this script.
"""
import argparse
import json
import os
import tempfile

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

# Caption font: digits, the capitals with the three umlauts in their alphabetical places, signs.
CAPTION_CHARS = (
    "0123456789"
    "A\u00c4BCDEFGHIJKLMNO\u00d6PQRSTU\u00dcVWXYZ"
    "'*@():,$.!-%+?;#/_"
)
# Player-name font: exactly the characters a player name may hold.
NAME_CHARS = (
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "abcdefghijklmnopqrstuvwxyz"
    "0123456789"
    " {}+-><,.:;!'#$%&/@()_"
)

STYLES = {
    # cap height in pixels, outline width, shadow offset and blur
    # track: added to each advance (after twice the outline); captions are set with spacing -8
    "copper": dict(chars=CAPTION_CHARS, cap_height=72, outline=4, shadow=(4, 6), blur=5, track=2,
                   blank=20),
    "plain": dict(chars=NAME_CHARS, cap_height=23, outline=2, shadow=(1, 2), blur=1.5, track=-2,
                  blank=None),
}
ATLAS_WIDTH = 1024
CELL_GAP = 2


def size_for_cap_height(path, cap_height):
    """Pixel size at which the face's capital H is cap_height tall."""
    probe = ImageFont.truetype(path, 200)
    left, top, right, bottom = probe.getbbox("H", anchor="ls")
    return max(8, round(200 * cap_height / (bottom - top)))


def vertical_ramp(height, stops):
    """An (height, 3) colour ramp through (position 0..1, (r, g, b)) stops."""
    pos = np.linspace(0.0, 1.0, height)
    xs = [p for p, _ in stops]
    return np.stack([np.interp(pos, xs, [c[i] for _, c in stops]) for i in range(3)], axis=1)


def blur(mask, radius):
    img = Image.fromarray((np.clip(mask, 0, 1) * 255).astype(np.uint8))
    return np.asarray(img.filter(ImageFilter.GaussianBlur(radius)), dtype=np.float32) / 255.0


def paint_copper(fill, edge, line_top, cap_top, baseline):
    """Copper glass: the ramp is laid over the cap height, so every letter shares one gradient."""
    h, w = fill.shape
    rows = np.arange(h) - line_top
    span = max(1, baseline - cap_top)
    t = np.clip((rows - cap_top) / span, 0, 1)
    ramp = vertical_ramp(256, [
        (0.00, (255, 226, 186)), (0.30, (226, 142, 78)), (0.50, (132, 60, 26)),
        (0.56, (160, 78, 36)), (0.85, (232, 150, 84)), (1.00, (255, 205, 150)),
    ])
    colour = ramp[(t * 255).astype(int)][:, None, :].repeat(w, axis=1)
    # Bevel: light from the upper left on the slopes of the blurred letter shape.
    relief = blur(fill, 2.5)
    gy, gx = np.gradient(relief)
    light = np.clip(-(gx * 0.6 + gy * 0.8) * 6.0, -1, 1)[..., None]
    colour = np.where(light > 0, colour + (255 - colour) * light * 0.8, colour * (1 + light * 0.6))
    # Glass: a soft white sheen over the upper half of the capitals.
    sheen = np.clip(1 - t / 0.48, 0, 1) ** 1.5 * 0.35 * (t < 0.5)
    colour = colour + (255 - colour) * sheen[:, None, None]
    outline = np.array([58, 22, 8], dtype=np.float32)
    return compose(colour, fill, edge, outline, 0.96)


def paint_plain(fill, edge, line_top, cap_top, baseline):
    h, w = fill.shape
    rows = np.arange(h) - line_top
    t = np.clip((rows - cap_top) / max(1, baseline - cap_top), 0, 1)
    ramp = vertical_ramp(256, [(0.0, (255, 255, 255)), (1.0, (222, 226, 232))])
    colour = ramp[(t * 255).astype(int)][:, None, :].repeat(w, axis=1)
    return compose(colour, fill, edge, np.array([24, 28, 40], dtype=np.float32), 1.0)


def compose(colour, fill, edge, outline_colour, fill_alpha):
    """Fill over outline; returns straight-alpha RGBA floats."""
    a_fill = fill * fill_alpha
    a_edge = edge
    alpha = a_fill + a_edge * (1 - a_fill)
    rgb = colour * a_fill[..., None] + outline_colour * (a_edge * (1 - a_fill))[..., None]
    rgb = np.where(alpha[..., None] > 0, rgb / np.maximum(alpha, 1e-6)[..., None], 0)
    return np.dstack([rgb, alpha * 255])


def over(top, bottom):
    """Straight-alpha 'over' of two RGBA float images (alpha 0..255)."""
    ta, ba = top[..., 3:] / 255, bottom[..., 3:] / 255
    a = ta + ba * (1 - ta)
    rgb = np.where(a > 0, (top[..., :3] * ta + bottom[..., :3] * ba * (1 - ta)) / np.maximum(a, 1e-6), 0)
    return np.dstack([rgb, a * 255])


def render_glyph(font, ch, style, ascent, cap_top):
    """One glyph cell; returns (rgba array, x of pen origin in the cell, y of line top in the cell)."""
    pad = style["outline"] + int(style["blur"] * 3) + max(style["shadow"]) + 2
    left, top, right, bottom = font.getbbox(ch, anchor="ls")
    w = right - left + 2 * pad
    h = bottom - top + 2 * pad
    pen_x, base_y = pad - left, pad - top
    fill_img = Image.new("L", (w, h))
    ImageDraw.Draw(fill_img).text((pen_x, base_y), ch, font=font, fill=255, anchor="ls")
    edge_img = Image.new("L", (w, h))
    ImageDraw.Draw(edge_img).text((pen_x, base_y), ch, font=font, fill=255, anchor="ls",
                                  stroke_width=style["outline"], stroke_fill=255)
    fill = np.asarray(fill_img, dtype=np.float32) / 255
    edge = np.asarray(edge_img, dtype=np.float32) / 255
    line_top = base_y - ascent
    paint = paint_copper if style is STYLES["copper"] else paint_plain
    letter = paint(fill, edge, line_top, cap_top, ascent)
    dx, dy = style["shadow"]
    shadow_mask = np.roll(np.roll(blur(edge, style["blur"]), dy, axis=0), dx, axis=1)
    shadow = np.dstack([np.zeros((h, w, 3), np.float32), shadow_mask * 255 * 0.55])
    return over(letter, shadow), pen_x, line_top


def crop(rgba):
    """Cuts a cell down to its visible pixels; returns the cut and its top-left in the cell."""
    ys, xs = np.nonzero(rgba[..., 3] > 1)
    if len(xs) == 0:
        return rgba[:0, :0], 0, 0
    return rgba[ys.min():ys.max() + 1, xs.min():xs.max() + 1], xs.min(), ys.min()


def build(font_path, style_name, out_png, out_json):
    style = STYLES[style_name]
    size = size_for_cap_height(font_path, style["cap_height"])
    font = ImageFont.truetype(font_path, size)
    ascent, descent = font.getmetrics()
    cap_top = ascent + font.getbbox("H", anchor="ls")[1]  # from the line top
    cells = []
    for ch in style["chars"]:
        advance = round(font.getlength(ch)) + 2 * style["outline"] + style["track"]
        if ch == " ":
            cells.append((ch, None, 0, 0, advance))
            continue
        rgba, pen_x, line_top = render_glyph(font, ch, style, ascent, cap_top)
        cut, cx, cy = crop(rgba)
        cells.append((ch, cut, cx - pen_x, cy - line_top, advance))

    # Shelf packing in character order, left to right, rows as tall as their tallest cell.
    placed, x, y, row_h = [], CELL_GAP, CELL_GAP, 0
    for ch, cut, xoff, yoff, adv in cells:
        ch_w, ch_h = (cut.shape[1], cut.shape[0]) if cut is not None else (0, 0)
        if x + ch_w + CELL_GAP > ATLAS_WIDTH:
            x, y, row_h = CELL_GAP, y + row_h + CELL_GAP, 0
        placed.append((ch, cut, x, y, ch_w, ch_h, xoff, yoff, adv))
        x += ch_w + CELL_GAP
        row_h = max(row_h, ch_h)
    height = y + row_h + CELL_GAP

    atlas = np.zeros((height, ATLAS_WIDTH, 4), np.float32)
    glyphs = []
    for ch, cut, gx, gy, gw, gh, xoff, yoff, adv in placed:
        if cut is not None and gw:
            atlas[gy:gy + gh, gx:gx + gw] = cut
        glyphs.append({"char": ch, "code": ord(ch), "x": int(gx), "y": int(gy), "width": int(gw),
                       "height": int(gh), "xOffset": int(xoff), "yOffset": int(yoff),
                       "advance": int(adv)})

    blank = style["blank"] if style["blank"] is not None else round(font.getlength(" "))
    data = {
        "format": "brindle-glyphs",
        "version": 1,
        "image": os.path.basename(out_png),
        "imageWidth": ATLAS_WIDTH,
        "imageHeight": int(height),
        "fontSize": size,
        "lineHeight": ascent + descent,
        "baseline": ascent,
        "capHeight": ascent - cap_top,
        "blankWidth": blank,
        "glyphs": glyphs,
    }
    image = Image.fromarray(np.clip(atlas + 0.5, 0, 255).astype(np.uint8), "RGBA")
    write_atomically(out_png, lambda f: image.save(f, "PNG", optimize=True))
    text = json.dumps(data, ensure_ascii=False, indent=1)
    write_atomically(out_json, lambda f: f.write(text.encode("utf-8")))


def write_atomically(path, write):
    folder = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".tmp-")
    try:
        with os.fdopen(fd, "wb") as f:
            write(f)
            f.flush()
            os.fsync(f.fileno())
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", required=True, help="TrueType/OpenType face to draw from")
    parser.add_argument("--style", required=True, choices=sorted(STYLES))
    parser.add_argument("--png", required=True, help="glyph image to write")
    parser.add_argument("--json", required=True, help="glyph data to write")
    args = parser.parse_args()
    build(args.font, args.style, args.png, args.json)


if __name__ == "__main__":
    main()
