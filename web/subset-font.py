"""Subsets a font the page packs to the glyphs the game can draw.

    python3 web/subset-font.py FONT OUT SOURCE_DIR...

The game draws only texts written in its sources and numbers, so the glyphs kept are printable
ASCII and every other character that appears in a .cpp or .h file under the SOURCE_DIRs (a few
from comments cost nothing). Hinting stays, so the page's text is drawn as the desktop's is.
"""
import pathlib
import subprocess
import sys


def main():
    font, out, *roots = sys.argv[1:]
    chars = set(range(0x20, 0x7F))
    for root in roots:
        for path in pathlib.Path(root).rglob("*"):
            if path.suffix in (".cpp", ".h"):
                chars.update(ord(c) for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E)
    unicodes = ",".join(f"U+{c:04X}" for c in sorted(chars))
    # FFTM (FontForge's timestamps) is not read by anyone and pyftsubset cannot subset it.
    subprocess.run(["pyftsubset", font, f"--unicodes={unicodes}", f"--output-file={out}",
                    "--drop-tables+=FFTM"], check=True)


if __name__ == "__main__":
    main()
