"""The game's icon for the desktop's icon theme: a scalable SVG and PNGs at the hicolor sizes.

Usage: desktop_icons.py OUT_DIR NAME   (writes OUT_DIR/hicolor/<size>/apps/NAME.{png,svg})
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import draw  # noqa: E402
import fonts_check  # noqa: E402
import ui  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 96, 128, 256, 512)


def scaled_icon(size):
    """Drawn at each size rather than shrunk from the largest, so small icons keep crisp edges."""
    surface, ctx = draw.new_surface(size, size)
    ctx.scale(size / ui.APP_ICON_SIZE, size / ui.APP_ICON_SIZE)
    ui.draw_app_icon(ctx)
    return surface


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out, name = argv[1], argv[2]
    fonts_check.require()
    theme = os.path.join(out, "hicolor")
    for size in SIZES:
        draw.save_png(scaled_icon(size), os.path.join(theme, f"{size}x{size}", "apps", name + ".png"))
    draw.save_svg(os.path.join(theme, "scalable", "apps", name + ".svg"), ui.APP_ICON_SIZE,
                  ui.APP_ICON_SIZE, ui.draw_app_icon)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
