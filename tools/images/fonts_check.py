"""Stops the build when a font family the pictures use is not installed.

Cairo would otherwise fall back to another face without a word and the captions would change.
"""

import subprocess
import sys

import draw

EXPECTED = {draw.SERIF: "C059", draw.DISPLAY: "URWBookman", draw.SANS: "DejaVuSans"}


def require():
    for family, file_part in EXPECTED.items():
        found = subprocess.run(["fc-match", "-f", "%{file}", f"{family}:bold"], capture_output=True,
                               text=True, check=False).stdout
        if file_part not in found:
            sys.exit(f"font family '{family}' is missing (got '{found}'); "
                     "install the packages of packages/debian-images.txt")
