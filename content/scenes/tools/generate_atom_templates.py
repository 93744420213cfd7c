#!/usr/bin/env python3
"""Writes content/scenes/AtomTemplates.json: the atom templates of the 118 elements and the ring, cloud
and label templates they are built from. (The proton and neutron templates of the particle pools are
part of the main scene.)

Run from anywhere: python3 content/scenes/tools/generate_atom_templates.py
The element data (names, shell occupancy) comes from content/elements.csv.

Each atom template is named "<atomic number>-<English name>" ("26-Iron"): the picker reads the element
from the digits before the hyphen. Its shell occupancy becomes the atom's `orbitals`; its nucleus and
tap collider are sized from the nucleus radius 0.02 * cbrt(Z).
"""

import csv
import json
import math
import pathlib

CONTENT = pathlib.Path(__file__).resolve().parents[2]
ELEMENTS = CONTENT / "elements.csv"
OUTPUT = CONTENT / "scenes" / "AtomTemplates.json"

ATOM_LAYER = 8
# A tap within this margin beyond the nucleus still finds the atom.
TAP_MARGIN = 0.02
# Quarter turn about x: the ring primitive lies in x-z, Bohr rings lie in the x-y plane.
QUARTER_TURN_X = [math.sqrt(0.5), 0, 0, math.sqrt(0.5)]


def nucleus_radius(z):
    return 0.02 * z ** (1.0 / 3.0)


def material(name, shader, properties, queue=None):
    m = {"name": name, "shader": shader, "properties": properties}
    if queue is not None:
        m["queue"] = queue
    return m


def ring():
    return {
        "name": "Orbital",
        "transform": {"localRotation": QUARTER_TURN_X},
        "components": [
            {"type": "Host.MeshRenderer", "fields": {
                "mesh": {"primitive": "Torus", "majorRadius": 0.5, "minorRadius": 0.006, "segments": 64,
                         "sides": 4},
                "sharedMaterials": [material("Orbital", "Unlit", {"_Color": [0.55, 0.8, 1.0, 1.0], "_Scale": 1.0})],
            }},
        ],
    }


def cloud():
    return {
        "name": "Electron Cloud",
        "components": [
            {"type": "Host.MeshRenderer", "fields": {
                "mesh": {"primitive": "Sphere", "segments": 24, "radius": 1.0},
                "sharedMaterials": [material("Electron Cloud", "Transparent", {"_Color": [0.35, 0.7, 1.0, 0.12]},
                                             queue=3000)],
            }},
        ],
    }


# The label panel, in canvas units (a thousandth of a world unit): the name sits on a dark plate
# that the label widens to the name; the link and remove buttons flank it, outside the plate, so a
# long name never covers them.
LABEL_SCALE = 0.001
LABEL_HEIGHT = 64
LABEL_FONT_SIZE = 30
LABEL_BUTTON = 60
LABEL_BUTTON_GAP = 8
LABEL_ICON_INSET = 6
# Corner radius of the plate sprite (hud/tooltip, 160 by 160), kept unstretched when sliced.
PLATE_BORDER = 52


def rect(anchor_min, anchor_max, pivot=(0.5, 0.5), position=(0, 0), size=(0, 0)):
    return {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
            "anchoredPosition": list(position), "sizeDelta": list(size)}


def image(sprite, raycast, border=None):
    if border is None:
        return {"type": "Host.Image", "fields": {"sprite": sprite, "raycastTarget": raycast}}
    # Sliced: the corners keep their shape, drawn at half size so a 64-high plate keeps round ends.
    return {"type": "Host.Image", "fields": {
        "sprite": {"texture": sprite, "border": [border] * 4},
        "type": 1,
        "pixelsPerUnitMultiplier": 2.0,
        "raycastTarget": raycast,
    }}


def label_button(name, button_type, icon, side):
    # side -1: left of the plate, +1: right of it; the button's own image is its tap target.
    anchor = (0 if side < 0 else 1, 0.5)
    pivot = (1 if side < 0 else 0, 0.5)
    inset = LABEL_ICON_INSET
    return {
        "name": name,
        "rect": True,
        "active": False,
        "transform": rect(anchor, anchor, pivot, (side * LABEL_BUTTON_GAP, 0), (LABEL_BUTTON, LABEL_BUTTON)),
        "components": [image("hud/button", True), {"type": button_type}],
        "children": [{
            "name": "Icon",
            "rect": True,
            "transform": rect((0, 0), (1, 1), size=(-2 * inset, -2 * inset)),
            "components": [image(icon, False)],
        }],
    }


def label():
    # A world-space canvas; the buttons stay hidden until the atom is placed.
    canvas = "Atom Label/Canvas"
    return {
        "name": "Atom Label",
        "components": [
            {"type": "Kivenar.LabelController", "fields": {
                "worldCanvas": f"@{canvas}#Host.Canvas",
                "labelText": f"@{canvas}/Name#Services.Text.TextGraphic",
                "removeButton": f"@{canvas}/Remove#Host.Button",
                "wikiButton": f"@{canvas}/Link#URLButton",
            }},
        ],
        "children": [
            {
                "name": "Canvas",
                "rect": True,
                "transform": {"localScale": [LABEL_SCALE] * 3, "sizeDelta": [160, LABEL_HEIGHT]},
                "components": [
                    {"type": "Host.Canvas", "fields": {"renderMode": 2}},
                    image("hud/tooltip", False, border=PLATE_BORDER),
                ],
                "children": [
                    {
                        "name": "Name",
                        "rect": True,
                        "transform": rect((0, 0), (1, 1)),
                        "components": [{"type": "Services.Text.TextGraphic", "fields": {
                            "text": "",
                            "fontSize": LABEL_FONT_SIZE,
                            "alignment": 4,
                            "horizontalOverflow": 1,
                            "verticalOverflow": 1,
                            "color": [1.0, 1.0, 1.0, 1.0],
                            "raycastTarget": False,
                        }}],
                    },
                    label_button("Link", "URLButton", "hud/label_link", -1),
                    label_button("Remove", "Host.Button", "hud/close", 1),
                ],
            },
        ],
    }


def atom(z, name, shells):
    r = nucleus_radius(z)
    return {
        "name": f"{z}-{name}",
        "layer": ATOM_LAYER,
        "components": [
            {"type": "AtomController", "fields": {
                "atomicNumber": z,
                "orbitals": shells,
                "nucleusSize": round(r, 6),
                "orbitalTemplate": "@Orbital",
                "electronCloudTemplate": "@Electron Cloud",
                "labelTemplate": "@Atom Label",
                # The picker's bare tile (the cell writes number and symbol on it), drawn by
                # atomroom_content (tools/content).
                "icon": f"elements/tiles/{z}-{name}",
            }},
            {"type": "Host.SphereCollider", "fields": {"radius": round(r + TAP_MARGIN, 6)}},
            {"type": "Host.PhysicsIsland"},
        ],
    }


def read_elements():
    with ELEMENTS.open(newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    elements = []
    for row in rows:
        z = int(row["AtomicNumber"])
        shells = [int(n) for n in row["Shells"].split()]
        if sum(shells) != z:
            raise SystemExit(f"elements.csv: element {z} has {sum(shells)} electrons in its shells")
        elements.append((z, row["Name"], shells))
    if [e[0] for e in elements] != list(range(1, 119)):
        raise SystemExit("elements.csv: expected the elements 1 to 118 in order")
    return elements


def main():
    templates = [
        ring(),
        cloud(),
        label(),
    ]
    templates += [atom(z, name, shells) for z, name, shells in read_elements()]
    scene = {"name": "AtomTemplates", "objects": [], "templates": templates}
    lines = ["{", '  "name": "AtomTemplates",', '  "objects": [],', '  "templates": [']
    for i, t in enumerate(templates):
        comma = "," if i + 1 < len(templates) else ""
        lines.append("    " + json.dumps(t, ensure_ascii=False, separators=(", ", ": ")) + comma)
    lines += ["  ]", "}"]
    OUTPUT.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"wrote {OUTPUT.relative_to(CONTENT.parent)}: {len(templates)} templates")


if __name__ == "__main__":
    main()
