#!/usr/bin/env python3
"""Draws the plugin's input glyphs, plates and menu icons, and writes the glyph manifest.

Every picture is drawn here from lines, arcs and simple shapes on a 64 x 64 grid: white on a
transparent ground (the engine tints it), a square viewBox, shapes and paths only. Letters and
numerals on glyphs are stroked paths, not text. Writes

    <output>/glyphs/manifest.json       the tavro-glyphs/1 manifest
    <output>/glyphs/<folder>/<name>.svg glyphs and plates named by the manifest
    <output>/icons/<name>.svg           the menus' named icons

    tools/make-glyphs.py [OUTPUT]

OUTPUT defaults to Plugins/TavroSettings/Resources/TavroSettings of this repository. Every run
writes the same bytes.
"""

import json
import math
import os
import sys

W = "#ffffff"
SIZE = 64


def num(value):
    text = ("%.2f" % value).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def svg(*shapes):
    body = "".join(shapes)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n'
            % (SIZE, SIZE, SIZE, SIZE, body))


def stroke(d, width=4.0):
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (d, W, num(width)))


def fill(d, evenodd=False):
    rule = ' fill-rule="evenodd"' if evenodd else ""
    return '<path d="%s" fill="%s"%s/>' % (d, W, rule)


def ring(cx=32, cy=32, r=28, width=3.0):
    return '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (
        num(cx), num(cy), num(r), W, num(width))


def disc(cx, cy, r):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (num(cx), num(cy), num(r), W)


def mirrored(*shapes):
    """The shapes mirrored left to right: the right-hand key of a pair."""
    return '<g transform="matrix(-1 0 0 1 64 0)">%s</g>' % "".join(shapes)


def path(points, close=False):
    d = "M" + " L".join("%s %s" % (num(x), num(y)) for x, y in points)
    return d + (" Z" if close else "")


def polar(cx, cy, r, degrees):
    """A point on a circle; 0 degrees points up, angles grow clockwise."""
    a = math.radians(degrees)
    return cx + r * math.sin(a), cy - r * math.cos(a)


def arc(cx, cy, r, start, sweep):
    x0, y0 = polar(cx, cy, r, start)
    x1, y1 = polar(cx, cy, r, start + sweep)
    large = 1 if abs(sweep) > 180 else 0
    clockwise = 1 if sweep > 0 else 0
    return "M%s %s A%s %s 0 %d %d %s %s" % (num(x0), num(y0), num(r), num(r), large, clockwise, num(x1), num(y1))


def rounded_rect(x, y, w, h, r):
    return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s "
            "A%s %s 0 0 1 %s %s Z" % (
                num(x + r), num(y), num(x + w - r), num(r), num(r), num(x + w), num(y + r),
                num(y + h - r), num(r), num(r), num(x + w - r), num(y + h), num(x + r), num(r), num(r),
                num(x), num(y + h - r), num(y + r), num(r), num(r), num(x + r), num(y)))


def circle_path(cx, cy, r):
    return "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (
        num(cx - r), num(cy), num(r), num(r), num(cx + r), num(cy), num(r), num(r), num(cx - r), num(cy))


# Stroked letters and numerals in a box (x, y, width, height).
def letter(ch, x, y, w, h):
    def p(fx, fy):
        return "%s %s" % (num(x + fx * w), num(y + fy * h))

    rx = num(0.42 * w)
    ry = num(0.25 * h)
    shapes = {
        "A": "M%s L%s L%s M%s L%s" % (p(0, 1), p(0.5, 0), p(1, 1), p(0.2, 0.64), p(0.8, 0.64)),
        "B": "M%s V%s H%s A%s %s 0 0 1 %s H%s M%s H%s A%s %s 0 0 1 %s H%s" % (
            p(0, 0.5), num(y), num(x + 0.5 * w), rx, ry, p(0.5, 0.5), num(x), p(0, 0.5), num(x + 0.56 * w),
            num(0.44 * w), ry, p(0.56, 1), num(x)) + " V%s" % num(y + 0.5 * h),
        "X": "M%s L%s M%s L%s" % (p(0, 0), p(1, 1), p(1, 0), p(0, 1)),
        "Y": "M%s L%s L%s M%s V%s" % (p(0, 0), p(0.5, 0.5), p(1, 0), p(0.5, 0.5), num(y + h)),
        "Z": "M%s H%s L%s H%s" % (p(0, 0), num(x + w), p(0, 1), num(x + w)),
        "1": "M%s L%s V%s" % (p(0.15, 0.25), p(0.6, 0), num(y + h)),
        "2": "M%s A%s %s 0 0 1 %s C%s %s %s H%s" % (
            p(0, 0.27), num(0.5 * w), num(0.27 * h), p(1, 0.27), p(1, 0.55), p(0, 0.7), p(0, 1), num(x + w)),
        "3": "M%s H%s L%s A%s %s 0 1 1 %s" % (
            p(0.05, 0), num(x + 0.9 * w), p(0.4, 0.38), num(0.5 * w), num(0.31 * h), p(0.02, 0.86)),
    }
    return shapes[ch]


def lettered(ch, width=4.5, cx=32, cy=32, h=24):
    w = h * (0.8 if ch in "AXY" else 0.6)
    return stroke(letter(ch, cx - w / 2, cy - h / 2, w, h), width)


# Face buttons: a ring on a round plate with the family's marking.
def face_letter(ch):
    return svg(ring(), lettered(ch))


def face_symbol(shape):
    symbols = {
        "cross": stroke("M21 21 L43 43 M43 21 L21 43", 5),
        "circle": ring(32, 32, 12, 5),
        "square": stroke(path([(21, 21), (43, 21), (43, 43), (21, 43)], True), 5),
        "triangle": stroke(path([(32, 18), (45, 41), (19, 41)], True), 5),
    }
    return svg(ring(), symbols[shape])


def face_position(which):
    """Four buttons in a diamond, the one meant filled."""
    spots = {"top": (32, 17), "right": (47, 32), "bottom": (32, 47), "left": (17, 32)}
    shapes = [ring()]
    for name, (x, y) in spots.items():
        shapes.append(disc(x, y, 7) if name == which else ring(x, y, 5.5, 3))
    return svg(*shapes)


# The d-pad: a cross with the pressed arm filled.
DPAD = [(23, 5), (41, 5), (41, 23), (59, 23), (59, 41), (41, 41), (41, 59), (23, 59), (23, 41), (5, 41), (5, 23),
        (23, 23)]


def dpad(which):
    arms = {"up": (23, 5, 18, 18), "down": (23, 41, 18, 18), "left": (5, 23, 18, 18), "right": (41, 23, 18, 18)}
    x, y, w, h = arms[which]
    return svg(stroke(path(DPAD, True), 3.5), fill(rounded_rect(x + 3, y + 3, w - 6, h - 6, 2)))


# Sticks: a cap seen from above, with arrows for directions and axes.
def arrow_head(direction, distance=25, size=6.5):
    angle = {"up": 0, "right": 90, "down": 180, "left": 270}[direction]
    tip = polar(32, 32, distance + size * 0.6, angle)
    left = polar(32, 32, distance - size * 0.5, angle - 16)
    right = polar(32, 32, distance - size * 0.5, angle + 16)
    return fill(path([tip, left, right], True))


def stick(directions=(), mark=None, pressed=False):
    shapes = [ring(32, 32, 15, 4), disc(32, 32, 6) if not mark else ""]
    if pressed:
        shapes.append(stroke(arc(32, 32, 22, 120, 120), 3.5))
        shapes.append(stroke(arc(32, 32, 22, 300, 120), 3.5))
    if mark:
        shapes.append(lettered(mark, 3.5, 32, 32, 13))
    for direction in directions:
        shapes.append(arrow_head(direction))
    return svg(*shapes)


# Shoulders and triggers: the left one drawn, the right one mirrored.
BUMPER = "M6 46 V38 C6 26 14 18 30 18 H53 A3 3 0 0 1 56 21 V46 Z"
TRIGGER = "M12 56 V30 C12 16 22 8 38 8 H47 A3 3 0 0 1 50 11 V56 Z"


def shoulder(outline, right=False, mark=None, mark_box=(32, 32, 14)):
    shapes = [stroke(outline, 4)]
    if mark:
        cx, cy, h = mark_box
        shapes.append(lettered(mark, 3.5, cx, cy, h))
    if right:
        # The mark stays readable: only the outline turns.
        return svg(mirrored(shapes[0]), *shapes[1:])
    return svg(*shapes)


# Special buttons left and right of the pad's centre.
def special(kind):
    shapes = {
        "view": [ring(32, 32, 26, 3), stroke(rounded_rect(17, 20, 18, 15, 2), 3.5),
                 stroke("M29 35 V44 H47 V29 H35", 3.5)],
        "menu": [ring(32, 32, 26, 3), stroke("M20 24 H44 M20 32 H44 M20 40 H44", 4)],
        "touchpad": [stroke("M5 21 H59 L55.5 39 C54.9 42 52.5 44 49.5 44 H14.5 C11.5 44 9.1 42 8.5 39 Z", 4), ring(32, 31.5, 5, 3)],
        "options": [stroke(rounded_rect(10, 20, 44, 24, 12), 3.5), stroke("M22 27 H42 M22 32 H42 M22 37 H42", 3)],
        "minus": [ring(32, 32, 26, 3), stroke("M20 32 H44", 5)],
        "plus": [ring(32, 32, 26, 3), stroke("M20 32 H44 M32 20 V44", 5)],
        "select": [ring(32, 32, 26, 3), stroke(rounded_rect(23, 23, 18, 18, 2), 4)],
        "start": [ring(32, 32, 26, 3), fill(path([(25, 20), (45, 32), (25, 44)], True))],
    }
    return svg(*shapes[kind])


# The mouse: a body with its buttons, wheel and the directions it moves in.
def mouse(part):
    body = rounded_rect(19, 6, 26, 52, 13)
    small = rounded_rect(24, 16, 16, 32, 8)
    wheel_rect = rounded_rect(29.5, 13, 5, 9, 2.5)
    pictures = {
        "left": [stroke(body, 3.5), stroke("M32 6 V26 M19 26 H45", 3), fill("M30.5 8.2 V24.5 H20.5 V19 A11.5 11.5 0 0 1 30.5 8.2 Z")],
        "right": [stroke(body, 3.5), stroke("M32 6 V26 M19 26 H45", 3), fill("M33.5 8.2 V24.5 H43.5 V19 A11.5 11.5 0 0 0 33.5 8.2 Z")],
        "middle": [stroke(body, 3.5), stroke("M19 26 H45", 3), fill(wheel_rect)],
        "thumb": [stroke(body, 3.5), stroke("M19 26 H45", 3), fill(rounded_rect(13, 38, 6, 9, 2)), stroke(rounded_rect(14, 28, 4, 7, 2), 2)],
        "thumb2": [stroke(body, 3.5), stroke("M19 26 H45", 3), fill(rounded_rect(13, 27, 6, 9, 2)), stroke(rounded_rect(14, 39, 4, 7, 2), 2)],
    }
    if part in pictures:
        return svg(*pictures[part])
    # Wheel and movement: a smaller body among arrows.
    shapes = [stroke(small, 3.5), stroke("M24 28 H40", 2.5)]
    if part.startswith("wheel"):
        shapes.append(fill(rounded_rect(30, 19, 4, 7, 2)))
    arrows = {"wheel_up": ["up"], "wheel_down": ["down"], "wheel": ["up", "down"], "x": ["left", "right"],
              "y": ["up", "down"], "2d": ["up", "down", "left", "right"]}[part]
    for direction in arrows:
        shapes.append(arrow_head(direction, 24 if direction in ("up", "down") else 18, 7))
    return svg(*shapes)


def plate_round():
    return svg(disc(32, 32, 30))


# The menus' icons.
def gear():
    teeth = 8
    d = []
    for i in range(teeth):
        a = 360.0 * i / teeth
        for offset, r in ((-14, 20), (-9, 27), (9, 27), (14, 20)):
            x, y = polar(32, 32, r, a + offset)
            d.append((x, y))
    outline = path(d, True)
    return fill(outline + " " + circle_path(32, 32, 8), True)


def restart_icon():
    """An arc of 290 degrees with an arrow head at its end, pointing on round."""
    r, start, sweep = 19, 40, 290
    end = start + sweep
    ex, ey = polar(32, 32, r, end)
    a = math.radians(end)
    tx, ty = math.cos(a), math.sin(a)
    nx, ny = math.sin(a), -math.cos(a)
    head = [(ex + 8 * tx, ey + 8 * ty), (ex + 8 * nx - 2 * tx, ey + 8 * ny - 2 * ty), (ex - 8 * nx - 2 * tx, ey - 8 * ny - 2 * ty)]
    return svg(stroke(arc(32, 32, r, start, sweep - 8), 5), fill(path(head, True)))


def icons():
    pictures = {}
    pictures["lock"] = svg(stroke("M22 28 V20 A10 10 0 0 1 42 20 V28", 5),
                           fill(rounded_rect(14, 27, 36, 29, 5) + " " + circle_path(32, 39, 4) + " M30.5 41 H33.5 V48 H30.5 Z", True))
    pictures["restart"] = restart_icon()
    rays = " ".join("M%s %s L%s %s" % (num(polar(32, 32, 17, a)[0]), num(polar(32, 32, 17, a)[1]),
                                       num(polar(32, 32, 25, a)[0]), num(polar(32, 32, 25, a)[1]))
                    for a in range(0, 360, 45))
    pictures["brightness"] = svg(disc(32, 32, 10), stroke(rays, 4.5))
    pictures["gpu"] = svg(stroke(rounded_rect(5, 16, 54, 30, 3), 4), ring(24, 31, 9, 3.5), disc(24, 31, 3),
                          stroke("M40 24 V38 M47 24 V38 M14 46 V53 H36 V46", 3.5))
    pictures["vram"] = svg(stroke(rounded_rect(5, 16, 54, 24, 3), 4),
                           fill(rounded_rect(11, 22, 10, 12, 1.5)), fill(rounded_rect(27, 22, 10, 12, 1.5)),
                           fill(rounded_rect(43, 22, 10, 12, 1.5)),
                           stroke(" ".join("M%d 40 V48" % x for x in range(11, 56, 6)), 3))
    pins = " ".join(["M%d 10 V18 M%d 46 V54 M10 %d H18 M46 %d H54" % (v, v, v, v) for v in (24, 32, 40)])
    pictures["cpu"] = svg(stroke(rounded_rect(18, 18, 28, 28, 3), 4), fill(rounded_rect(26, 26, 12, 12, 1.5)), stroke(pins, 3.5))
    pictures["info"] = svg(ring(32, 32, 26, 4), disc(32, 20, 3.5), stroke("M32 29 V46", 5.5))
    pictures["check"] = svg(stroke("M14 34 L26 46 L50 20", 7))
    pictures["warning"] = svg(stroke(path([(32, 8), (58, 54), (6, 54)], True), 4.5), stroke("M32 25 V39", 5.5), disc(32, 47, 3.5))
    pictures["error"] = svg(ring(32, 32, 26, 4), stroke("M22 22 L42 42 M42 22 L22 42", 5.5))
    pictures["play"] = svg(fill("M22 12 C22 10 24 9 26 10 L52 30 C54 31 54 33 52 34 L26 54 C24 55 22 54 22 52 Z"))
    pictures["quit"] = svg(stroke("M30 10 H14 V54 H30", 4.5), stroke("M26 32 H54 M44 22 L54 32 L44 42", 5))
    pictures["continue"] = svg(fill("M12 14 C12 12 14 11 16 12 L40 30 C42 31 42 33 40 34 L16 52 C14 53 12 52 12 50 Z"),
                               fill(rounded_rect(44, 12, 8, 40, 3)))
    pictures["setup_mark"] = svg(gear())
    pictures["graphics"] = svg(stroke(rounded_rect(6, 12, 52, 40, 4), 4), stroke("M11 46 L25 30 L35 40 L43 33 L53 44", 4), disc(44, 22, 4.5))
    pictures["display"] = svg(stroke(rounded_rect(6, 10, 52, 34, 3), 4), stroke("M32 44 V53 M20 54 H44", 4.5))
    pictures["audio"] = svg(fill("M8 25 H17 L30 13 V51 L17 39 H8 Z"), stroke(arc(30, 32, 10, 45, 90), 4), stroke(arc(30, 32, 19, 40, 100), 4))
    pad = ("M18 19 H46 C55 19 60 30 61 41 C62 51 55 55 50 50 L44 44 H20 L14 50 C9 55 2 51 3 41 C4 30 9 19 18 19 Z")
    pictures["controls"] = svg(stroke(pad, 4), stroke("M19 26 V38 M13 32 H25", 3.5), disc(44, 28, 3.2), disc(50, 35, 3.2))
    pictures["accessibility"] = svg(ring(32, 32, 27, 3.5), disc(32, 17, 4.5),
                                    stroke("M18 25 L32 28 L46 25 M32 28 V38 L25 50 M32 38 L39 50", 4.5))
    return pictures


# The glyph families: for each key its picture, text, plate and side.
PAD_KEYS = [
    "Gamepad_FaceButton_Bottom", "Gamepad_FaceButton_Right", "Gamepad_FaceButton_Left", "Gamepad_FaceButton_Top",
    "Gamepad_DPad_Up", "Gamepad_DPad_Down", "Gamepad_DPad_Left", "Gamepad_DPad_Right",
    "Gamepad_LeftShoulder", "Gamepad_RightShoulder", "Gamepad_LeftTrigger", "Gamepad_RightTrigger",
    "Gamepad_LeftTriggerAxis", "Gamepad_RightTriggerAxis", "Gamepad_LeftThumbstick", "Gamepad_RightThumbstick",
    "Gamepad_LeftStick_Up", "Gamepad_LeftStick_Down", "Gamepad_LeftStick_Left", "Gamepad_LeftStick_Right",
    "Gamepad_RightStick_Up", "Gamepad_RightStick_Down", "Gamepad_RightStick_Left", "Gamepad_RightStick_Right",
    "Gamepad_Left2D", "Gamepad_Right2D", "Gamepad_LeftX", "Gamepad_LeftY", "Gamepad_RightX", "Gamepad_RightY",
    "Gamepad_Special_Left", "Gamepad_Special_Right", "Virtual_Accept", "Virtual_Back",
]

FACES = ("Bottom", "Right", "Left", "Top")

# Per family: the face markings (bottom, right, left, top), the texts of the other keys, the
# pictures that differ from the shared ones, which face button accepts and which goes back.
FAMILIES = {
    "xbox": {
        "faces": [("A", "A"), ("B", "B"), ("X", "X"), ("Y", "Y")],
        "colors": ["#3FA34D", "#D9382E", "#2F7CD3", "#E8B41E"],
        "shoulder": ("LB", "RB"), "trigger": ("LT", "RT"), "click": ("LS", "RS"), "stick": ("LS", "RS"),
        "special": (("View", "view"), ("Menu", "menu")),
        "marks": {}, "accept": "Bottom", "back": "Right",
    },
    "playstation": {
        "faces": [("Cross", "cross"), ("Circle", "circle"), ("Square", "square"), ("Triangle", "triangle")],
        "colors": ["#7BA7E1", "#E0626A", "#D987C4", "#3CC2A0"],
        "shoulder": ("L1", "R1"), "trigger": ("L2", "R2"), "click": ("L3", "R3"), "stick": ("L", "R"),
        "special": (("Touchpad", "touchpad"), ("Options", "options")),
        "marks": {"shoulder": "1", "trigger": "2", "click": "3"}, "accept": "Bottom", "back": "Right",
    },
    "nintendo": {
        "faces": [("B", "B"), ("A", "A"), ("Y", "Y"), ("X", "X")],
        "colors": None,
        "shoulder": ("L", "R"), "trigger": ("ZL", "ZR"), "click": ("LS", "RS"), "stick": ("L", "R"),
        "special": (("-", "minus"), ("+", "plus")),
        "marks": {"trigger": "Z"}, "accept": "Right", "back": "Bottom",
    },
    "generic": {
        "faces": [("1", "bottom"), ("2", "right"), ("3", "left"), ("4", "top")],
        "colors": None,
        "shoulder": ("L1", "R1"), "trigger": ("L2", "R2"), "click": ("L3", "R3"), "stick": ("L", "R"),
        "special": (("Select", "select"), ("Start", "start")),
        "marks": {}, "accept": "Bottom", "back": "Right",
    },
}

DIRECTIONS = ("Up", "Down", "Left", "Right")


def pad_family(name, spec, files):
    keys = {}
    marks = spec["marks"]

    def add(key, icon, text, right=False, plate=None, alt=None, virtual_of=None):
        entry = {"icon": icon, "text": text}
        if alt:
            entry["alt_icon"] = alt
        if plate:
            entry["plate"] = plate
        if right:
            entry["side"] = "right"
        if virtual_of:
            entry["virtual_of"] = virtual_of
        keys[key] = entry

    for face, (text, mark) in zip(FACES, spec["faces"]):
        icon = "%s/face_%s.svg" % (name, face.lower())
        if name == "playstation":
            files[icon] = face_symbol(mark)
        elif name == "generic":
            files[icon] = face_position(mark)
        else:
            files[icon] = face_letter(mark)
        add("Gamepad_FaceButton_" + face, icon, text, plate="round")
    for direction in DIRECTIONS:
        icon = "common/dpad_%s.svg" % direction.lower()
        files[icon] = dpad(direction.lower())
        add("Gamepad_DPad_" + direction, icon, "D-Pad " + direction)

    def sided(kind, outline, mark_box):
        mark = marks.get(kind)
        folder = name if mark else "common"
        for index, side in enumerate(("left", "right")):
            icon = "%s/%s_%s.svg" % (folder, kind, side)
            files[icon] = shoulder(outline, index == 1, mark, mark_box)
        return folder

    folder = sided("shoulder", BUMPER, (32, 33, 13))
    add("Gamepad_LeftShoulder", "%s/shoulder_left.svg" % folder, spec["shoulder"][0])
    add("Gamepad_RightShoulder", "%s/shoulder_right.svg" % folder, spec["shoulder"][1], right=True)
    folder = sided("trigger", TRIGGER, (32, 34, 16))
    for axis in ("", "Axis"):
        add("Gamepad_LeftTrigger" + axis, "%s/trigger_left.svg" % folder, spec["trigger"][0])
        add("Gamepad_RightTrigger" + axis, "%s/trigger_right.svg" % folder, spec["trigger"][1], right=True)

    click_mark = marks.get("click")
    click = "%s/stick_click.svg" % (name if click_mark else "common")
    files[click] = stick(mark=click_mark, pressed=True)
    add("Gamepad_LeftThumbstick", click, spec["click"][0])
    add("Gamepad_RightThumbstick", click, spec["click"][1], right=True)

    plain = "common/stick.svg"
    files[plain] = stick()
    for side, text, right in (("Left", spec["stick"][0], False), ("Right", spec["stick"][1], True)):
        for direction in DIRECTIONS:
            icon = "common/stick_%s.svg" % direction.lower()
            files[icon] = stick([direction.lower()])
            add("Gamepad_%sStick_%s" % (side, direction), icon, "%s %s" % (text, direction), right)
        files["common/stick_2d.svg"] = stick(["up", "down", "left", "right"])
        files["common/stick_x.svg"] = stick(["left", "right"])
        files["common/stick_y.svg"] = stick(["up", "down"])
        add("Gamepad_%s2D" % side, "common/stick_2d.svg", text, right, alt=plain)
        add("Gamepad_%sX" % side, "common/stick_x.svg", "%s X" % text, right)
        add("Gamepad_%sY" % side, "common/stick_y.svg", "%s Y" % text, right)

    for index, (text, kind) in enumerate(spec["special"]):
        icon = "%s/special_%s.svg" % (name, ("left", "right")[index])
        files[icon] = special(kind)
        add("Gamepad_Special_" + ("Left", "Right")[index], icon, text, index == 1)

    for virtual, face in (("Virtual_Accept", spec["accept"]), ("Virtual_Back", spec["back"])):
        target = keys["Gamepad_FaceButton_" + face]
        add(virtual, target["icon"], target["text"], plate="round", virtual_of="Gamepad_FaceButton_" + face)

    family = {"keys": keys}
    if spec["colors"]:
        family["native_colors"] = {"Gamepad_FaceButton_" + face: color for face, color in zip(FACES, spec["colors"])}
    assert sorted(keys) == sorted(PAD_KEYS), name
    return family


MOUSE = [
    ("LeftMouseButton", "left", "LMB"), ("RightMouseButton", "right", "RMB"), ("MiddleMouseButton", "middle", "MMB"),
    ("ThumbMouseButton", "thumb", "Mouse 4"), ("ThumbMouseButton2", "thumb2", "Mouse 5"),
    ("MouseScrollUp", "wheel_up", "Wheel Up"), ("MouseScrollDown", "wheel_down", "Wheel Down"),
    ("MouseWheelAxis", "wheel", "Wheel"), ("MouseX", "x", "Mouse X"), ("MouseY", "y", "Mouse Y"),
    ("Mouse2D", "2d", "Mouse"),
]

# Keyboard keys whose engine names are long, with their short texts and cap shapes.
KEYBOARD = [
    ("Escape", "Esc", None, False), ("SpaceBar", "Space", "space", False), ("BackSpace", "Bksp", "wide", False),
    ("Enter", "Enter", "wide", False), ("Tab", "Tab", "wide", False), ("CapsLock", "Caps", "wide", False),
    ("LeftShift", "Shift", "wider", False), ("RightShift", "R Shift", "wider", True),
    ("LeftControl", "Ctrl", "wide", False), ("RightControl", "R Ctrl", "wide", True),
    ("LeftAlt", "Alt", None, False), ("RightAlt", "R Alt", "wide", True),
    ("LeftCommand", "Cmd", None, False), ("RightCommand", "R Cmd", "wide", True),
    ("PageUp", "PgUp", None, False), ("PageDown", "PgDn", None, False), ("Insert", "Ins", None, False),
    ("Delete", "Del", None, False), ("Tilde", "~", None, False),
]


def manifest_and_files():
    files = {"plates/round.svg": plate_round()}
    families = {}
    for name in ("xbox", "playstation", "nintendo", "generic"):
        families[name] = pad_family(name, FAMILIES[name], files)
    mouse_keys = {}
    for key, part, text in MOUSE:
        icon = "mouse/%s.svg" % part
        files[icon] = mouse(part)
        mouse_keys[key] = {"icon": icon, "text": text}
    families["mouse"] = {"keys": mouse_keys}
    keyboard_keys = {}
    for key, text, cap, right in KEYBOARD:
        entry = {"text": text}
        if cap:
            entry["cap"] = cap
        if right:
            entry["side"] = "right"
        keyboard_keys[key] = entry
    families["keyboard"] = {"keys": keyboard_keys}
    manifest = {
        "format": "tavro-glyphs/1",
        "caps": {"wide": 1.5, "wider": 2.0, "space": 3.0},
        "plates": {"round": {"icon": "plates/round.svg"}},
        "families": families,
    }
    return manifest, files


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = argv[1] if len(argv) > 1 else os.path.join(root, "Plugins", "TavroSettings", "Resources", "TavroSettings")
    manifest, files = manifest_and_files()
    write(os.path.join(output, "glyphs", "manifest.json"), json.dumps(manifest, indent=2) + "\n")
    for name, text in sorted(files.items()):
        write(os.path.join(output, "glyphs", name), text)
    for name, text in sorted(icons().items()):
        write(os.path.join(output, "icons", name + ".svg"), text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
