#!/usr/bin/env python3
"""Renders every shipped glyph, plate and icon, and lays them out on one sheet for a person to look at.

    render_glyphs_icons.py MAKE_SCRIPT RESOURCES OUTPUT

Runs the drawing script into a scratch folder and requires the same files with the same bytes as
the shipped glyphs and icons folders; renders each shipped SVG file with rsvg-convert to
OUTPUT/files/<folder>/<name>.png (any error fails); then writes OUTPUT/sheet.svg and renders it to
OUTPUT/sheet.png: per glyph family each key's glyph as the menus compose it (its plate in the
button's native colour, or grey, under its white icon) with the key's name and text, then the
menus' icons.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

CELL = 104
COLUMNS = 12
GLYPH = 64
MARGIN = 24
PLATE_GREY = "#4a505c"


def listing(folder):
    files = set()
    for root, _, names in os.walk(folder):
        for name in names:
            files.add(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/"))
    return files


def inner(text):
    """The shapes of one picture, without its svg element."""
    body = re.sub(r"^\s*<svg[^>]*>", "", text)
    return re.sub(r"</svg>\s*$", "", body)


def read(path):
    with open(path, encoding="utf-8") as source:
        return source.read()


def placed(text, x, y, size, colour=None):
    shapes = inner(text)
    if colour:
        shapes = shapes.replace("#ffffff", colour)
    return '<svg x="%d" y="%d" width="%d" height="%d" viewBox="0 0 64 64">%s</svg>' % (x, y, size, size, shapes)


def sheet(resources):
    glyphs = os.path.join(resources, "glyphs")
    with open(os.path.join(glyphs, "manifest.json"), encoding="utf-8") as source:
        manifest = json.load(source)
    plates = {name: os.path.join(glyphs, plate["icon"]) for name, plate in manifest.get("plates", {}).items()}
    sections = []
    for family_name in ("xbox", "playstation", "nintendo", "generic", "mouse"):
        family = manifest["families"][family_name]
        colours = family.get("native_colors", {})
        cells = []
        for key, entry in family["keys"].items():
            if "icon" not in entry:
                continue
            parts = []
            if "plate" in entry:
                colour = colours.get(entry.get("virtual_of", key), PLATE_GREY)
                parts.append((read(plates[entry["plate"]]), colour))
            parts.append((read(os.path.join(glyphs, entry["icon"])), None))
            label = key.replace("Gamepad_", "")
            text = entry.get("text", "") + (" (R)" if entry.get("side") == "right" else "")
            cells.append((parts, label, text))
        sections.append((family_name, cells))
    icon_folder = os.path.join(resources, "icons")
    icon_cells = [([(read(os.path.join(icon_folder, name)), None)], name[:-4], "")
                  for name in sorted(os.listdir(icon_folder)) if name.endswith(".svg")]
    sections.append(("icons", icon_cells))

    body = []
    y = MARGIN
    for title, cells in sections:
        body.append('<text x="%d" y="%d" font-family="sans-serif" font-size="20" fill="#e8e8e8">%s</text>'
                    % (MARGIN, y + 18, escape(title)))
        y += 32
        for index, (parts, label, text) in enumerate(cells):
            column, row = index % COLUMNS, index // COLUMNS
            x0 = MARGIN + column * CELL
            y0 = y + row * CELL
            gx = x0 + (CELL - GLYPH) // 2
            for picture, colour in parts:
                body.append(placed(picture, gx, y0, GLYPH, colour))
            body.append('<text x="%d" y="%d" font-family="sans-serif" font-size="9" fill="#9aa0aa" '
                        'text-anchor="middle">%s</text>' % (x0 + CELL // 2, y0 + GLYPH + 13, escape(label)))
            if text:
                body.append('<text x="%d" y="%d" font-family="sans-serif" font-size="10" fill="#e0e0e0" '
                            'text-anchor="middle">%s</text>' % (x0 + CELL // 2, y0 + GLYPH + 26, escape(text)))
        y += ((len(cells) + COLUMNS - 1) // COLUMNS) * CELL + 16
    width = 2 * MARGIN + COLUMNS * CELL
    height = y + MARGIN
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<rect width="%d" height="%d" fill="#16181d"/>%s</svg>\n'
            % (width, height, width, height, width, height, "".join(body)))


def render(rsvg, source, target, size=None):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    command = [rsvg, "-f", "png", "-o", target]
    if size:
        command += ["-w", str(size), "-h", str(size)]
    result = subprocess.run(command + [source], capture_output=True, text=True)
    return None if result.returncode == 0 else (result.stderr.strip() or "rsvg-convert exit %d" % result.returncode)


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    script, resources, output = argv[1], argv[2], argv[3]
    rsvg = shutil.which("rsvg-convert")
    if not rsvg:
        print("rsvg-convert is not installed (package librsvg2-bin; tools/packages.sh installs it)")
        return 1
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run([sys.executable, script, scratch], check=True)
        for folder in ("glyphs", "icons"):
            made = listing(os.path.join(scratch, folder))
            shipped = listing(os.path.join(resources, folder))
            for name in sorted(made | shipped):
                if name not in shipped:
                    failures.append("%s/%s: made by the script but not shipped" % (folder, name))
                elif name not in made:
                    failures.append("%s/%s: shipped but not made by the script" % (folder, name))
                else:
                    with open(os.path.join(resources, folder, name), "rb") as a, \
                            open(os.path.join(scratch, folder, name), "rb") as b:
                        if a.read() != b.read():
                            failures.append("%s/%s: differs from what the script makes; run %s" % (folder, name, script))
    rendered = 0
    for folder in ("glyphs", "icons"):
        for name in sorted(listing(os.path.join(resources, folder))):
            if not name.endswith(".svg"):
                continue
            target = os.path.join(output, "files", folder, name[:-4] + ".png")
            problem = render(rsvg, os.path.join(resources, folder, name), target, GLYPH)
            if problem:
                failures.append("%s/%s: %s" % (folder, name, problem))
            rendered += 1
    os.makedirs(output, exist_ok=True)
    sheet_svg = os.path.join(output, "sheet.svg")
    with open(sheet_svg, "w", encoding="utf-8") as out:
        out.write(sheet(resources))
    problem = render(rsvg, sheet_svg, os.path.join(output, "sheet.png"))
    if problem:
        failures.append("sheet.svg: %s" % problem)
    for failure in failures:
        print(failure)
    print("%d pictures rendered, %d problems; sheet at %s" % (rendered, len(failures), os.path.join(output, "sheet.png")))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
