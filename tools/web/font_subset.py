#!/usr/bin/python3
"""Cuts the fonts the browser build bundles down to the characters the game can show, keeping
everything that decides how the kept glyphs are drawn (hinting, kerning, layout, metrics).

  font_subset.py chars ROOT OUT               the character list (hex code points) from the sources
  font_subset.py subset CHARS OUTDIR FONT...  OUTDIR/<font's file name> for each FONT
  font_subset.py check PROGRAM ROOT SUBSETDIR FONT...  every text the game holds is kept (check())
  font_subset.py autohint-chars FREETYPE_SRC  prints the auto-hinter's characters (autohint-chars.txt)
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# What the game can show besides its own texts: names, numbers, file names and addresses put into
# them, and whatever a later text may need in the same blocks.
RANGES = [
    (0x0020, 0x007E),  # printable ASCII
    (0x00A0, 0x017F),  # Latin-1 and Latin Extended-A
    (0x2000, 0x206F),  # general punctuation
    (0x20A0, 0x20CF),  # currency signs
    (0x2100, 0x215F),  # letterlike symbols, number forms
    (0x2190, 0x21FF),  # arrows
    (0x2460, 0x24FF),  # enclosed numbers
    (0x25A0, 0x25FF),  # geometric shapes
    (0x2600, 0x26FF),  # miscellaneous symbols (stars, notes)
    (0x3000, 0x30FF),  # CJK symbols and punctuation, hiragana, katakana
    (0x31F0, 0x31FF),  # katakana phonetic extensions
    (0xFF00, 0xFFEF),  # full-width and half-width forms
    (0xFFFD, 0xFFFD),  # the replacement character
]

SOURCE_DIRS = ["src", "shell", "engine"]
SOURCE_EXTS = (".cpp", ".h", ".inc", ".c", ".hpp")
# Text files under res/ that hold what panels, tables and atlases say.
RES_EXTS = (".json", ".ExportJson", ".plist", ".xml", ".csv", ".txt")


def decode_escapes(text):
    """The characters C++ escapes spell in text: \\uXXXX, \\UXXXXXXXX and runs of \\xHH (UTF-8)."""
    out = set()
    for m in re.finditer(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})", text):
        out.add(chr(int(m.group(1) or m.group(2), 16)))
    for m in re.finditer(r"(?:\\x[0-9A-Fa-f]{2})+", text):
        raw = bytes(int(h, 16) for h in re.findall(r"[0-9A-Fa-f]{2}", m.group(0)))
        out.update(raw.decode("utf-8", errors="ignore"))
    return out


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)


def text_files(root):
    for d in SOURCE_DIRS:
        for dirpath, _, files in os.walk(os.path.join(root, d)):
            for f in sorted(files):
                if f.endswith(SOURCE_EXTS):
                    yield os.path.join(dirpath, f)
    for dirpath, _, files in os.walk(os.path.join(root, "res")):
        for f in sorted(files):
            if f.endswith(RES_EXTS):
                yield os.path.join(dirpath, f)


def game_chars(root):
    """Every character of the sources (their string literals and more) and of the panels' texts."""
    chars = set()
    for path in text_files(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        chars.update(text)
        chars.update(decode_escapes(text))
        if path.endswith((".json", ".ExportJson")):
            try:
                for s in json_strings(json.loads(text)):
                    chars.update(s)
            except ValueError:
                pass
    return chars


def autohint_chars():
    with open(os.path.join(HERE, "autohint-chars.txt"), encoding="utf-8") as f:
        return {chr(int(line, 16)) for line in f if line.strip() and not line.startswith("#")}


def wanted_codepoints(root):
    cps = {ord(c) for c in game_chars(root) | autohint_chars()}
    for lo, hi in RANGES:
        cps.update(range(lo, hi + 1))
    return sorted(cp for cp in cps if cp >= 0x20 and not 0xD800 <= cp <= 0xDFFF)


def read_codepoints(path):
    with open(path) as f:
        return [int(line, 16) for line in f if line.strip()]


def subset_font(font_path, codepoints, out_path):
    from fontTools import subset

    opts = subset.Options()
    # Everything that moves a pixel stays: the hinting programs and tables, the legacy kern table
    # (FreeType's kerning without HarfBuzz reads only that), all layout features (the auto-hinter's
    # styles come from them), the .notdef box, the names fontconfig matches by, the stored bounds.
    opts.hinting = True
    opts.hinting_tables = ["*"]
    opts.legacy_kern = True
    opts.layout_features = ["*"]
    opts.layout_scripts = ["*"]
    opts.notdef_glyph = True
    opts.notdef_outline = True
    opts.glyph_names = True
    opts.name_IDs = ["*"]
    opts.name_languages = ["*"]
    opts.name_legacy = True
    opts.recalc_bounds = False
    opts.recalc_timestamp = False
    opts.prune_unicode_ranges = False
    opts.drop_tables = []
    opts.passthrough_tables = True
    font = subset.load_font(font_path, opts)
    sub = subset.Subsetter(opts)
    sub.populate(unicodes=codepoints)
    sub.subset(font)
    tmp = out_path + ".tmp"
    subset.save_font(font, tmp, opts)
    os.replace(tmp, out_path)


def utf8_runs(data):
    """The string literals among a program's read-only data that hold non-ASCII text: runs of valid
    UTF-8 (printable ASCII, tabs and newlines besides) between two NULs, with two non-ASCII characters
    at least (shorter runs are mostly other data; the blocks the subsets keep whole hold such texts)."""
    pattern = (rb"(?<=\x00)(?:[\xC2-\xDF][\x80-\xBF]|[\xE0-\xEF][\x80-\xBF]{2}|[\xF0-\xF4][\x80-\xBF]{3}"
               rb"|[\x20-\x7E\t\n])+(?=\x00)")
    for m in re.finditer(pattern, data):
        text = m.group(0).decode("utf-8")
        if sum(1 for c in text if ord(c) > 0x7F) >= 2:
            yield text


def rodata(program):
    """The program's read-only data section (objcopy reads any ELF the build makes)."""
    import subprocess
    import tempfile

    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "rodata")
        subprocess.run(["objcopy", "-O", "binary", "--only-section=.rodata", program, out], check=True)
        with open(out, "rb") as f:
            return f.read()


def cmap_of(path):
    from fontTools.ttLib import TTFont

    with TTFont(path, lazy=True) as f:
        return set(f.getBestCmap())


def check(program, root, subset_dir, fonts):
    """What the game really holds (the texts compiled into PROGRAM and the panels' texts under ROOT),
    found apart from the list the subsets were cut from: every character of it that a full font has
    must be in that font's subset, or the subset draws it with another font or not at all."""
    texts = list(utf8_runs(rodata(program)))
    if not texts:
        print(f"no texts found in {program}: not the game's program?", file=sys.stderr)
        return 1
    for dirpath, _, files in os.walk(os.path.join(root, "res")):
        for name in files:
            if name.endswith((".json", ".ExportJson")):
                with open(os.path.join(dirpath, name), encoding="utf-8") as f:
                    texts.extend(json_strings(json.load(f)))
    shown = {ord(c) for t in texts for c in t if ord(c) >= 0x20}
    missing = []
    for font in fonts:
        full = cmap_of(font)
        kept = cmap_of(os.path.join(subset_dir, os.path.basename(font)))
        for cp in sorted(shown & full - kept):
            example = next(t for t in texts if chr(cp) in t)
            missing.append(f"{os.path.basename(font)} lacks U+{cp:04X} {chr(cp)} of {example.strip()[:60]!r}")
    for line in missing:
        print(line, file=sys.stderr)
    return 1 if missing else 0


def freetype_autohint_chars(src):
    """The characters of the auto-hinter's blue-zone strings and scripts' standard characters."""
    chars = set()
    for name in ("afblue.dat", "afscript.h"):
        with open(os.path.join(src, "src", "autofit", name), encoding="utf-8") as f:
            text = f.read()
        for m in re.finditer(r'"((?:[^"\\]|\\.)*)"', text):
            lit = m.group(1)
            if "\\x" in lit:
                lit = re.sub(r"\\x([0-9A-Fa-f]{2})", lambda x: chr(int(x.group(1), 16)), lit)
                lit = lit.encode("latin-1").decode("utf-8")
            chars.update(c for c in lit if not c.isspace())
    return chars


def main(argv):
    if len(argv) >= 3 and argv[1] == "chars":
        cps = wanted_codepoints(argv[2])
        with open(argv[3], "w") as f:
            f.writelines(f"{cp:04X}\n" for cp in cps)
        return 0
    if len(argv) >= 5 and argv[1] == "subset":
        cps = read_codepoints(argv[2])
        os.makedirs(argv[3], exist_ok=True)
        for font in argv[4:]:
            subset_font(font, cps, os.path.join(argv[3], os.path.basename(font)))
        return 0
    if len(argv) >= 6 and argv[1] == "check":
        return check(argv[2], argv[3], argv[4], argv[5:])
    if len(argv) == 3 and argv[1] == "autohint-chars":
        print("# FreeType 2.12's auto-hinter characters (src/autofit/afblue.dat, afscript.h): font_subset.py")
        print("# autohint-chars FREETYPE_SRC writes this list again.")
        for c in sorted(freetype_autohint_chars(argv[2])):
            print(f"{ord(c):04X}")
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
