"""Country flags: one "<id>.jpg" per row of the country table, rasterised from flag-icons.

Usage: flags.py OUT_DIR COUNTRIES_TSV FLAG_ICONS_DIR
The 4:3 drawings are widened to 8:5, nearer the proportions of most real flags and those the
screens show them at (from 65 x 42 up to 112 x 70 units).
"""

import io
import math
import multiprocessing
import os
import shutil
import subprocess
import sys

from PIL import Image, ImageDraw

import draw

SIZE = (224, 140)  # twice the largest size on screen
RENDER = (224, 168)  # the drawings' own 4:3
UNKNOWN_CODE = "-"


def read_countries(path):
    rows = []
    with open(path, encoding="utf-8") as handle:
        for number, line in enumerate(handle, 1):
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 3 or not fields[0].isdigit():
                sys.exit(f"{path}:{number}: expected 'id<TAB>name<TAB>iso2'")
            rows.append((int(fields[0]), fields[1], fields[2]))
    return rows


def with_border(image):
    ImageDraw.Draw(image).rectangle((0, 0, SIZE[0] - 1, SIZE[1] - 1), outline=(70, 70, 70), width=2)
    return image


def unknown_flag():
    """A neutral banner for players without a country."""
    w, h = SIZE
    surface, ctx = draw.new_surface(w, h)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(draw.linear(0, 0, w, h, (0, (0.86, 0.87, 0.89)), (1, (0.62, 0.64, 0.68))))
    ctx.fill()
    ctx.arc(w / 2, h / 2, h * 0.34, 0, 2 * math.pi)
    ctx.set_source_rgb(0.42, 0.45, 0.5)
    ctx.fill()
    draw.embossed_text(ctx, "?", draw.SERIF, h * 0.42, w / 2, h / 2, (1, 1, 1))
    return with_border(draw.to_image(surface).convert("RGB"))


def country_flag(svg):
    png = subprocess.run(["rsvg-convert", "-w", str(RENDER[0]), "-h", str(RENDER[1]), svg],
                         capture_output=True, check=True).stdout
    flag = Image.open(io.BytesIO(png)).convert("RGBA")
    ground = Image.new("RGBA", flag.size, (255, 255, 255, 255))
    ground.alpha_composite(flag)
    return with_border(ground.convert("RGB").resize(SIZE, Image.LANCZOS))


def _make(job):
    out, number, code, icons = job
    image = unknown_flag() if code == UNKNOWN_CODE else country_flag(
        os.path.join(icons, "flags", "4x3", f"{code}.svg"))
    draw.save_jpg(image, os.path.join(out, "flags", f"{number}.jpg"), quality=90)


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out, countries, icons = argv[1:]
    if not os.path.isdir(os.path.join(icons, "flags", "4x3")):
        sys.exit(f"flag-icons not found in {icons}: run scripts/install-deps.sh (npm ci)")
    jobs = [(out, number, code, icons) for number, _, code in read_countries(countries)]
    with multiprocessing.Pool(os.cpu_count() or 2) as pool:
        pool.map(_make, jobs, chunksize=8)
    shutil.copyfile(os.path.join(icons, "LICENSE"), os.path.join(out, "flags", "LICENSE-flag-icons.txt"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
