"""One picture of all 52 card faces (a row per suit, 2..10, J, Q, K, A) and the backs, on felt.

Usage: contact_sheet.py IMAGES_DIR OUT.png [SCALE]   (SCALE: card width in pixels, default 124)
"""

import os
import sys

from PIL import Image, ImageDraw

ORDER = list(range(2, 11)) + [12, 13, 14, 11]


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    images, out = argv[1], argv[2]
    width = int(argv[3]) if len(argv) > 3 else 124
    height = round(width * 32 / 23)
    gap = width // 8
    cards = os.path.join(images, "cards")
    backs = sorted(f for f in os.listdir(cards) if f.startswith("back") and f != "back01.png")
    columns = len(ORDER)
    sheet = Image.new("RGB", (gap + columns * (width + gap), gap + 5 * (height + gap)), (14, 82, 46))
    draw = ImageDraw.Draw(sheet)
    rows = [[f"c{suit}_{value}.png" for value in ORDER] for suit in (1, 2, 3, 4)]
    rows.append(backs + ["shadow.png"])
    for r, names in enumerate(rows):
        for c, name in enumerate(names):
            card = Image.open(os.path.join(cards, name)).convert("RGBA").resize((width, height), Image.LANCZOS)
            x, y = gap + c * (width + gap), gap + r * (height + gap)
            sheet.paste(card, (x, y), card)
    draw.text((gap, sheet.height - gap), "", fill=(255, 255, 255))
    sheet.save(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
