#!/usr/bin/env python3
"""Authoring tool of the character content: writes one skeleton per unit under
assets/Skeletons/ and the definitions registry assets/Managers/CharacterDataManager.json.

Every unit is built from a parametrised archetype (melee fighter, ranged shooter, monster, boss,
letter unit): the chain sets the palette and the silhouette, the tier sets size, colour step,
emblem and the tier number on the chest, so every tier of every chain reads at a glance.

Run from anywhere:  python3 assets/Skeletons/make_content.py
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)

GROWTH = 2.3  # each tier's hit points and attack over the tier below (> 2: worth two units)
RANGED_REACH = 13.0  # world units: reaches any cell of the 5 x 6 board (cells of 1.75)

# ---------------------------------------------------------------- palettes
# Ten steps per chain, light to deep, so neighbouring tiers differ in hue and value.
PALETTES = {
    "melee": ["#E8C07A", "#E89B4C", "#E0703A", "#D94B3B", "#C7304F", "#A8226A", "#861F86",
              "#5F2A9E", "#3A35A8", "#1F2F7A"],
    "ranged": ["#9FE3D6", "#5FD0C4", "#2FB5C0", "#2A93C9", "#3A72D4", "#4F55D6", "#6A42C9",
               "#3FA34D", "#2E7D32", "#1B5E20"],
    "monsterMelee": ["#B5C99A", "#97B476", "#7A9E57", "#5E873F", "#4A6F2E", "#6B5A2E",
                     "#7D4A26", "#8C3B1F", "#6E2A17", "#4A1C10"],
    "monsterRange": ["#D3B8E8", "#BD97DB", "#A678CC", "#8F5CBB", "#7845A6", "#62338F",
                     "#4E2677", "#3C1C60", "#2C144A", "#1E0E35"],
    "boss": ["#6A1B9A", "#B71C1C", "#004D40", "#212121"],
    "lexariMelee": ["#F4A261"],
    "lexariRange": ["#64B5F6"],
}
SKIN_TONE = "#F2D0A9"
MONSTER_SKIN = "#9CCC65"
OUTLINE = "#1B1B2F"
GOLD = "#FFD54F"


def star_points(n, r_out, r_in):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi / 2 + i * math.pi / n
        pts.append([round(r * math.cos(a), 3), round(r * math.sin(a), 3)])
    return pts


def regular(n, r):
    return [[round(r * math.cos(math.pi / 2 + i * 2 * math.pi / n), 3),
             round(r * math.sin(math.pi / 2 + i * 2 * math.pi / n), 3)] for i in range(n)]


def rect(w, h, color, x=0.0, y=0.0, rot=0.0, radius=0.0, outline=True):
    a = {"shape": "rect", "width": round(w, 3), "height": round(h, 3), "color": color}
    if x: a["x"] = round(x, 3)
    if y: a["y"] = round(y, 3)
    if rot: a["rotation"] = rot
    if radius: a["radius"] = round(radius, 3)
    if outline: a.update({"outline": OUTLINE, "outlineWidth": 0.025})
    return a


def circle(r, color, x=0.0, y=0.0, outline=True):
    a = {"shape": "circle", "radius": round(r, 3), "color": color}
    if x: a["x"] = round(x, 3)
    if y: a["y"] = round(y, 3)
    if outline: a.update({"outline": OUTLINE, "outlineWidth": 0.025})
    return a


def poly(points, color, x=0.0, y=0.0, outline=True):
    a = {"shape": "polygon", "points": points, "color": color}
    if x: a["x"] = round(x, 3)
    if y: a["y"] = round(y, 3)
    if outline: a.update({"outline": OUTLINE, "outlineWidth": 0.02})
    return a


def text(t, size, color="#FFFFFF", x=0.0, y=0.0):
    a = {"shape": "text", "text": t, "size": size, "color": color}
    if x: a["x"] = x
    if y: a["y"] = y
    a["outlineWidth"] = 0.01
    return a


# ---------------------------------------------------------------- skeleton
def bone(name, parent=None, x=0.0, y=0.0, rot=0.0, sx=1.0, sy=1.0):
    b = {"name": name}
    if parent: b["parent"] = parent
    if x: b["x"] = round(x, 3)
    if y: b["y"] = round(y, 3)
    if rot: b["rotation"] = rot
    if sx != 1.0: b["scaleX"] = round(sx, 3)
    if sy != 1.0: b["scaleY"] = round(sy, 3)
    return b


def rot_keys(*pairs, stepped=False):
    keys = [{"time": round(t, 3), "angle": a} for t, a in pairs]
    if stepped:
        for k in keys: k["curve"] = "stepped"
    return keys


def tr_keys(*triples):
    return [{"time": round(t, 3), "x": x, "y": y} for t, x, y in triples]


def sc_keys(*triples):
    return [{"time": round(t, 3), "x": x, "y": y} for t, x, y in triples]


def col_keys(*pairs):
    return [{"time": round(t, 3), "color": c} for t, c in pairs]


CLIPS = {  # name: duration
    "Idle_1": 1.2, "Idle_2": 1.6, "Idle_Xuong": 1.2, "Attack_1": 0.8, "Attack_2": 0.9,
    "Die": 1.0, "Run": 0.6, "Hit": 0.4, "Victory": 1.2, "Skill": 1.0, "Ultimate": 1.4, "UI": 2.0,
}
EVENTS = {"Attack_1": 0.4, "Attack_2": 0.45, "Skill": 0.5, "Ultimate": 0.7}


def clips(kind, crest=False):
    """Keyframed clips shared by every archetype; kind is 'melee' or 'ranged'."""
    ranged = kind == "ranged"
    out = []

    def clip(name, bones=None, slots=None, events=None):
        c = {"name": name, "duration": CLIPS[name]}
        if bones: c["bones"] = bones
        if slots: c["slots"] = slots
        if events: c["events"] = events
        out.append(c)

    d = CLIPS["Idle_1"]
    clip("Idle_1", [
        {"bone": "torso", "translate": tr_keys((0, 0, 0), (d / 2, 0, 0.03), (d, 0, 0))},
        {"bone": "arm_l", "rotate": rot_keys((0, 0), (d / 2, 6), (d, 0))},
        {"bone": "arm_r", "rotate": rot_keys((0, 0), (d / 2, -6), (d, 0))},
        {"bone": "head", "rotate": rot_keys((0, 0), (d / 2, 3), (d, 0))},
    ])
    d = CLIPS["Idle_2"]  # the special idle: a hop with a spin of the weapon arm
    clip("Idle_2", [
        {"bone": "hip", "translate": tr_keys((0, 0, 0), (0.4, 0, 0.25), (0.8, 0, 0), (d, 0, 0))},
        {"bone": "arm_r", "rotate": rot_keys((0, 0), (0.4, 160), (0.8, 360), (d, 360))},
        {"bone": "arm_l", "rotate": rot_keys((0, 0), (0.4, -40), (0.8, 0), (d, 0))},
        {"bone": "head", "rotate": rot_keys((0, 0), (0.4, 10), (0.8, 0), (d, 0))},
    ])
    d = CLIPS["Idle_Xuong"]
    clip("Idle_Xuong", [
        {"bone": "torso", "translate": tr_keys((0, 0, 0), (d / 2, 0, -0.03), (d, 0, 0))},
        {"bone": "head", "rotate": rot_keys((0, 0), (d / 2, -8), (d, 0))},
    ])
    for name in ("Attack_1", "Attack_2"):
        d, e = CLIPS[name], EVENTS[name]
        if ranged:
            bones = [
                {"bone": "arm_r", "rotate": rot_keys((0, 0), (e * 0.7, 95), (e, 90), (e + 0.1, 105), (d, 0))},
                {"bone": "arm_l", "rotate": rot_keys((0, 0), (e * 0.7, 70), (e + 0.1, 75), (d, 0))},
                {"bone": "torso", "translate": tr_keys((0, 0, 0), (e, 0, 0), (e + 0.08, -0.05, 0), (d, 0, 0))},
            ]
            slots = [{"slot": "fx", "attachment": [{"time": 0, "name": None}, {"time": e, "name": "flash"},
                                                    {"time": min(d, e + 0.12), "name": None}]}]
            events = [{"time": e, "name": "hit"}, {"time": e, "name": "throw"},
                      {"time": round(d * 0.9, 3), "name": "refill"}]
        else:
            swing = 120 if name == "Attack_1" else 150
            bones = [
                {"bone": "arm_r", "rotate": rot_keys((0, 0), (e * 0.75, swing), (e, -40), (d, 0))},
                {"bone": "torso", "rotate": rot_keys((0, 0), (e * 0.75, 8), (e, -12), (d, 0))},
                {"bone": "hip", "translate": tr_keys((0, 0, 0), (e, 0.12, 0), (d, 0, 0))},
            ]
            slots = [{"slot": "fx", "attachment": [{"time": 0, "name": None}, {"time": e, "name": "slash"},
                                                    {"time": min(d, e + 0.15), "name": None}]}]
            events = [{"time": e, "name": "hit"}]
        clip(name, bones, slots, events)
    d = CLIPS["Die"]
    fade = [{"slot": s, "color": col_keys((0, "#FFFFFFFF"), (0.6, "#FFFFFFFF"), (d, "#FFFFFF00"))}
            for s in ("leg_l", "leg_r", "arm_l", "torso", "emblem", "tier", "head", "helmet", "arm_r",
                      "weapon", "hat") + (("bowstring", "arrow") if ranged else ()) + (("crest",) if crest else ())]
    clip("Die", [
        {"bone": "hip", "rotate": rot_keys((0, 0), (0.4, 80), (d, 90)),
         "translate": tr_keys((0, 0, 0), (0.4, 0, -0.35), (d, 0, -0.4))},
    ], fade)
    d = CLIPS["Run"]
    clip("Run", [
        {"bone": "leg_l", "rotate": rot_keys((0, 30), (d / 2, -30), (d, 30))},
        {"bone": "leg_r", "rotate": rot_keys((0, -30), (d / 2, 30), (d, -30))},
        {"bone": "arm_l", "rotate": rot_keys((0, -25), (d / 2, 25), (d, -25))},
        {"bone": "arm_r", "rotate": rot_keys((0, 25), (d / 2, -25), (d, 25))},
        {"bone": "torso", "translate": tr_keys((0, 0, 0), (d / 4, 0, 0.05), (d / 2, 0, 0), (3 * d / 4, 0, 0.05), (d, 0, 0))},
    ])
    d = CLIPS["Hit"]
    clip("Hit", [
        {"bone": "torso", "rotate": rot_keys((0, 0), (0.1, 18), (d, 0))},
        {"bone": "hip", "translate": tr_keys((0, 0, 0), (0.1, -0.1, 0), (d, 0, 0))},
    ], [{"slot": "torso", "color": col_keys((0, "#FFFFFF"), (0.05, "#FF6060"), (d, "#FFFFFF"))},
        {"slot": "head", "color": col_keys((0, "#FFFFFF"), (0.05, "#FF6060"), (d, "#FFFFFF"))}])
    d = CLIPS["Victory"]
    clip("Victory", [
        {"bone": "arm_l", "rotate": rot_keys((0, 0), (0.3, -160), (d, -160))},
        {"bone": "arm_r", "rotate": rot_keys((0, 0), (0.3, 160), (d, 160))},
        {"bone": "hip", "translate": tr_keys((0, 0, 0), (0.3, 0, 0.3), (0.6, 0, 0), (0.9, 0, 0.3), (d, 0, 0))},
    ])
    d, e = CLIPS["Skill"], EVENTS["Skill"]
    clip("Skill", [
        {"bone": "arm_l", "rotate": rot_keys((0, 0), (e, 90), (d, 0))},
        {"bone": "arm_r", "rotate": rot_keys((0, 0), (e, 90), (d, 0))},
        {"bone": "root", "scale": sc_keys((0, 1, 1), (e, 1.12, 1.12), (d, 1, 1))},
    ], [{"slot": "fx", "attachment": [{"time": 0, "name": None}, {"time": e, "name": "burst"},
                                       {"time": min(d, e + 0.2), "name": None}]}],
        [{"time": e, "name": "hit"}])
    d, e = CLIPS["Ultimate"], EVENTS["Ultimate"]
    clip("Ultimate", [
        {"bone": "arm_l", "rotate": rot_keys((0, 0), (e * 0.8, -170), (e, -20), (d, 0))},
        {"bone": "arm_r", "rotate": rot_keys((0, 0), (e * 0.8, 170), (e, 20), (d, 0))},
        {"bone": "hip", "translate": tr_keys((0, 0, 0), (e * 0.8, 0, 0.35), (e, 0, -0.05), (d, 0, 0))},
    ], [{"slot": "fx", "attachment": [{"time": 0, "name": None}, {"time": e, "name": "burst"},
                                       {"time": min(d, e + 0.3), "name": None}]}],
        [{"time": e, "name": "hit"}])
    d = CLIPS["UI"]
    clip("UI", [
        {"bone": "torso", "translate": tr_keys((0, 0, 0), (d / 2, 0, 0.04), (d, 0, 0))},
        {"bone": "arm_r", "rotate": rot_keys((0, 0), (d / 2, 20), (d, 0))},
        {"bone": "head", "rotate": rot_keys((0, 0), (d / 4, 6), (3 * d / 4, -6), (d, 0))},
    ])
    return out


STEEL = "#B0BEC5"
DARK_STEEL = "#546E7A"
PLUME = "#F5F5F5"


def arc(r, a0, a1, n, cx=0.0, cy=0.0):
    return [[round(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)), 3),
             round(cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n)), 3)] for i in range(n + 1)]


def dome(r=0.235, y0=0.09, lip=0.03):
    """A round helmet over the head (head space: the face is a circle of 0.2 about (0, 0.05))."""
    return arc(r, 0, 180, 10, 0, y0) + [[-r - lip, y0 - 0.03], [r + lip, y0 - 0.03]]


def headgear(tier, body_color, accent):
    """Tier t always wears headgear t (the same on both chains), so a tier reads by its outline
    alone: cap, headband with tails, round helmet, helmet with a visor and a short plume, a tall
    plume, wings, horns, a crest of spikes, a spiked cone, a crown."""
    top = 0.25  # the head's top in head space
    if tier == 0:
        return {"helmet": {"helmet": rect(0.42, 0.1, body_color, y=0.2, radius=0.05)}}
    if tier == 1:
        return {"helmet": {"helmet": rect(0.44, 0.08, "#C62828", y=0.13, radius=0.03)},
                "crest": {"crest": poly([[-0.2, 0.16], [-0.46, 0.24], [-0.4, 0.15], [-0.5, 0.06],
                                         [-0.2, 0.1]], "#C62828")}}
    if tier == 2:
        return {"helmet": {"helmet": poly(dome(), STEEL)}}
    if tier == 3:
        return {"helmet": {"helmet": poly(dome(), STEEL)},
                "crest": {"crest": poly([[-0.03, top + 0.08], [0.02, top + 0.2], [0.08, top + 0.2],
                                         [0.05, top + 0.08]], "#C62828")}}
    if tier == 4:
        return {"helmet": {"helmet": poly(dome(), STEEL)},
                "crest": {"crest": poly([[0.02, top + 0.07], [-0.02, top + 0.3], [-0.18, top + 0.42],
                                         [-0.34, top + 0.34], [-0.14, top + 0.3], [-0.06, top + 0.07]],
                                        "#C62828")}}
    if tier == 5:
        wing_l = [[-0.22, 0.14], [-0.44, 0.36], [-0.36, 0.2], [-0.46, 0.22], [-0.26, 0.08]]
        wing_r = [[0.26, 0.08], [0.46, 0.22], [0.36, 0.2], [0.44, 0.36], [0.22, 0.14]]
        return {"helmet": {"helmet": poly(dome(), GOLD)},
                "crest": {"crest": poly(wing_l + [[0, top + 0.02]] + wing_r, PLUME)}}
    if tier == 6:
        horns = [[-0.2, 0.16], [-0.36, 0.3], [-0.3, 0.5], [-0.26, 0.32], [-0.12, top],
                 [0.12, top], [0.26, 0.32], [0.3, 0.5], [0.36, 0.3], [0.2, 0.16]]
        return {"helmet": {"helmet": poly(dome(), DARK_STEEL)},
                "crest": {"crest": poly(horns, "#FFF8E1")}}
    if tier == 7:
        spikes = []
        for i in range(5):
            a = 150 - i * 30
            spikes.append([round(0.2 * math.cos(math.radians(a)), 3), round(0.1 + 0.2 * math.sin(math.radians(a)), 3)])
            b = a - 15
            spikes.append([round(0.4 * math.cos(math.radians(b)), 3), round(0.1 + 0.4 * math.sin(math.radians(b)), 3)])
        spikes.append([round(0.2 * math.cos(math.radians(15)), 3), round(0.1 + 0.2 * math.sin(math.radians(15)), 3)])
        return {"helmet": {"helmet": poly(dome(), STEEL)},
                "crest": {"crest": poly(spikes, accent)}}
    if tier == 8:
        cone = [[-0.27, 0.05], [-0.24, 0.16], [0, top + 0.36], [0.24, 0.16], [0.27, 0.05]]
        return {"helmet": {"helmet": poly(cone, DARK_STEEL)},
                "crest": {"crest": poly([[-0.05, top + 0.2], [0, top + 0.5], [0.05, top + 0.2]], GOLD)}}
    crown = [[-0.24, 0.14], [-0.28, 0.44], [-0.14, 0.3], [-0.07, 0.5], [0, 0.32], [0.07, 0.5],
             [0.14, 0.3], [0.28, 0.44], [0.24, 0.14]]
    return {"helmet": {"helmet": poly(crown, GOLD)},
            "crest": {"crest": circle(0.05, "#E53935", y=0.26)}}


def skeleton(name, kind, body_color, tier, label, size, accent, monster=False, boss=False):
    """A humanoid of vector shapes facing +x. kind: 'melee' or 'ranged'."""
    skin = MONSTER_SKIN if monster else SKIN_TONE
    bones = [
        bone("root", sx=size, sy=size),
        bone("hip", "root", 0, 0.55),
        bone("torso", "hip", 0, 0.05),
        bone("belly", "torso", 0, 0.2),
        bone("head", "torso", 0, 0.58),
        bone("arm_l", "torso", -0.2, 0.42, -100),
        bone("hand_l", "arm_l", 0.36, 0),
        bone("arm_r", "torso", 0.2, 0.42, -80),
        bone("hand_r", "arm_r", 0.36, 0),
        bone("weapon", "hand_r", 0, 0, 80),
        bone("leg_l", "hip", -0.1, 0, -90),
        bone("foot_l", "leg_l", 0.5, 0),
        bone("leg_r", "hip", 0.1, 0, -90),
        bone("foot_r", "leg_r", 0.5, 0),
    ]
    slots = [
        {"name": "leg_l", "bone": "leg_l", "attachment": "leg"},
        {"name": "leg_r", "bone": "leg_r", "attachment": "leg"},
        {"name": "arm_l", "bone": "arm_l", "attachment": "arm"},
        {"name": "torso", "bone": "torso", "attachment": "body"},
        {"name": "emblem", "bone": "belly", "attachment": "emblem"},
        {"name": "tier", "bone": "belly", "attachment": "number"},
        {"name": "head", "bone": "head", "attachment": "face"},
        {"name": "helmet", "bone": "head", "attachment": "helmet"},
        {"name": "hat", "bone": "head"},
        {"name": "arm_r", "bone": "arm_r", "attachment": "arm"},
        {"name": "weapon", "bone": "weapon", "attachment": "weapon"},
        {"name": "fx", "bone": "hand_r"},
    ]
    if kind == "ranged":  # a bow: its string and a nocked arrow draw over the bow's limbs
        slots[-1:-1] = [{"name": "bowstring", "bone": "weapon", "attachment": "bowstring"},
                        {"name": "arrow", "bone": "weapon", "attachment": "arrow"}]
    bulk = 1.25 if boss else (1.1 if kind == "melee" else 0.9)
    body_w = 0.42 * bulk
    att = {
        "leg_l": {"leg": rect(0.5, 0.15 * bulk, "#37474F", x=0.25, radius=0.05)},
        "leg_r": {"leg": rect(0.5, 0.15 * bulk, "#455A64", x=0.25, radius=0.05)},
        "arm_l": {"arm": rect(0.36, 0.12 * bulk, skin, x=0.18, radius=0.05)},
        "arm_r": {"arm": rect(0.36, 0.12 * bulk, skin, x=0.18, radius=0.05)},
        "torso": {"body": rect(body_w, 0.62, body_color, y=0.25, radius=0.09)},
        "head": {"face": circle(0.2 if not boss else 0.25, skin, y=0.05)},
    }
    # The emblem's points rise with the tier (3..12); bosses wear a crown-like star.
    points = 3 + tier
    att["emblem"] = {"emblem": poly(star_points(points, 0.14, 0.07) if points > 3 else regular(3, 0.14), accent)}
    att["tier"] = {"number": text(label, 0.16, "#FFFFFF")}
    if monster:
        att["helmet"] = {"helmet": poly([[-0.16, 0.18], [-0.1, 0.38], [-0.03, 0.2], [0.03, 0.2], [0.1, 0.38], [0.16, 0.18]], "#5D4037")}
    elif boss:
        att["helmet"] = {"helmet": poly([[-0.24, 0.18], [-0.2, 0.45], [-0.08, 0.3], [0, 0.5], [0.08, 0.3], [0.2, 0.45], [0.24, 0.18]], GOLD)}
    else:
        att.update(headgear(tier, body_color, accent))
    if kind == "melee":
        length = 0.45 + 0.03 * tier
        att["weapon"] = {"weapon": poly([[0, -0.04], [length, -0.03], [length + 0.12, 0], [length, 0.03], [0, 0.04]], accent)}
        att["fx"] = {"slash": poly([[0.1, -0.3], [0.5, 0], [0.1, 0.3], [0.3, 0]], "#FFFFFFC0", outline=False),
                     "burst": circle(0.3, "#FFF59DA0", outline=False)}
    else:
        # A bow held at its grip: the limbs curve towards the target, the string sits on the
        # archer's side, an arrow lies on the string. The wood is brown unless the unit has a
        # coloured accent (gold for the high tiers, the monsters' and letters' own colours).
        half, depth, thick = 0.27 + 0.012 * tier, 0.16, 0.06
        wood = "#8D5524" if accent == "#ECEFF1" else accent
        steps = [i / 8.0 for i in range(-8, 9)]
        outer = [[round(thick / 2 - depth * t * t, 3), round(half * t, 3)] for t in steps]
        inner = [[round(-thick / 2 - (depth - thick) * t * t, 3), round(half * t, 3)] for t in reversed(steps[1:-1])]
        att["weapon"] = {"weapon": poly(outer + inner, wood)}
        sx = round(thick / 2 - depth, 3)
        att["bowstring"] = {"bowstring": rect(0.022, 2 * half, "#F5F5F5", x=sx, outline=False)}
        tip = 0.3 + 0.015 * tier
        att["arrow"] = {"arrow": poly([[sx, -0.014], [tip, -0.014], [tip, -0.045], [tip + 0.1, 0], [tip, 0.045],
                                       [tip, 0.014], [sx, 0.014]], "#CFD8DC")}
        att["fx"] = {"flash": circle(0.12, "#FFF59D", x=0.55, outline=False),
                     "burst": circle(0.3, "#B3E5FCA0", outline=False)}
    if "crest" in att:  # the headgear's second piece: behind the helmet, a crown's gem before it
        at = next(i for i, sl in enumerate(slots) if sl["name"] == "helmet") + (1 if tier >= 9 else 0)
        slots.insert(at, {"name": "crest", "bone": "head", "attachment": "crest"})
    skins = [
        {"name": "default", "attachments": att},
        {"name": "normal", "attachments": {}},
        {"name": "noel", "attachments": {"hat": {"santa": poly([[-0.2, 0.2], [0.2, 0.2], [0.05, 0.55]], "#D32F2F")}}},
    ]
    events = [{"name": "hit"}, {"name": "throw"}, {"name": "refill"}]
    return {"name": name, "bones": bones, "slots": slots, "skins": skins, "events": events,
            "animations": clips(kind, "crest" in att)}


# ---------------------------------------------------------------- definitions
BONES = [{"id": "TayTrai", "name": "hand_l"}, {"id": "TayPhai", "name": "hand_r"},
         {"id": "ChanTrai", "name": "foot_l"}, {"id": "ChanPhai", "name": "foot_r"},
         {"id": "Bung", "name": "belly"}]
BONE_NAMES = ["root", "hip", "torso", "belly", "head", "arm_l", "hand_l", "arm_r", "hand_r", "weapon",
              "leg_l", "foot_l", "leg_r", "foot_r"]
SKINS = ["default", "normal", "noel"]


def variant(anim, reach, direction=None, event=None, effects=None, **flags):
    v = {"anim": anim}
    if direction: v["direction"] = direction
    if event: v["animEventNormal"] = event
    if reach != 1: v["attackRange"] = reach
    if effects: v["effects"] = effects
    v.update(flags)
    return v


def anim_infos(kind, hit_fx, hand_fx, skill_name):
    reach = RANGED_REACH if kind == "ranged" else 1.4
    attack_fx = [{"bone": "hand_r", "delay": EVENTS["Attack_1"], "alwayPlay": False, "fxItems": [hand_fx]}] if hand_fx else None
    infos = [
        {"id": "Idle", "animDatas": [variant("Idle_1", reach), variant("Idle_2", reach),
                                      variant("Idle_Xuong", reach, "Xuong")]},
        {"id": "Attack", "animDatas": [
            variant("Attack_1", reach, event=EVENTS["Attack_1"], effects=attack_fx),
            variant("Attack_2", reach, event=EVENTS["Attack_2"], skin2=False),
            # The stronger swing of a hero two stars above its definition.
            variant("Attack_2", reach, event=EVENTS["Attack_2"], skin0=False, skin1=False, name="Power strike"),
        ]},
        {"id": "Die", "animDatas": [variant("Die", reach, effects=[{"bone": "belly", "fxItems": ["Fx_Die"]}])]},
        {"id": "Run", "animDatas": [variant("Run", reach)]},
        {"id": "Hit", "animDatas": [variant("Hit", reach, effects=[{"bone": "belly", "fxItems": [hit_fx]}])]},
        {"id": "Victory", "animDatas": [variant("Victory", reach)]},
        {"id": "Skill", "animDatas": [variant("Skill", reach, event=EVENTS["Skill"], name=skill_name),
                                       variant("Skill", reach, "Xuong", EVENTS["Skill"], name=skill_name)]},
        {"id": "Ultimate", "animDatas": [variant("Ultimate", reach, event=EVENTS["Ultimate"]),
                                          variant("Ultimate", reach, "Xuong", EVENTS["Ultimate"])]},
        {"id": "UI", "animDatas": [variant("UI", reach)]},
    ]
    return infos


def spine(key):
    return {"skeletonDataAsset": key, "skins": SKINS, "AllBones": BONE_NAMES, "boneDatas": BONES}


def upgrade_table(so_lan):
    table = []
    for i in range(1, so_lan + 2):
        reqs = [{"type": "Level", "attributeModifys": [{"attribute": "HP", "modifyType": "Percent", "value": 0.1}]}]
        if i != so_lan + 1:
            reqs.append({"type": "Evolve", "requires": [{"item": "Ads", "value": 1}],
                         "attributeModifys": [{"attribute": "Damage", "modifyType": "Percent", "value": 0.1}]})
        table.append({"level": 5 * i, "requires": reqs})
    return table


def definition(uid, name, kind, hp, atk, merge, desc, bullet="None", ult="None", destroy="None",
               tu="None", hit_fx="Attack_fx_1", hand_fx=None, skill="Burst", hero=False, unlock=0, videos=0):
    d = {"id": uid, "characterName": name, "mergeOrder": merge, "baseHP": hp, "baseAtk": atk,
         "rateUpgradeHP": max(1, round(hp * 0.02)), "rateUpgradeAtk": round(atk * 0.02, 3),
         "moveSpeed": 3.0, "description": desc,
         "spineData": spine("Skeletons/" + uid), "uiSpineData": spine("Skeletons/" + uid),
         "animInfos": anim_infos(kind, hit_fx, hand_fx, skill)}
    for k, v in (("bulletID", bullet), ("ultimateBullet", ult), ("bulletDestroy", destroy), ("tu_skill_fx", tu)):
        if v != "None": d[k] = v
    if hero:
        d.update({"soLanEvovle": 1, "level_unlock_require": unlock, "videoUnlock": videos,
                  "baseGoldLevelUp": 1000, "addGoldLevelup": 250 * (merge + 1)})
        d["upgradeDatas"] = upgrade_table(1)
    else:
        d["upgradeDatas"] = upgrade_table(0)
    return d


def stat(base, tier):
    return int(round(base * GROWTH ** tier))


MELEE_NAMES = ["Recruit", "Brawler", "Swordsman", "Knight", "Guardian", "Champion", "Warlord",
               "Paladin", "Titan", "Legend"]
RANGED_NAMES = ["Slinger", "Archer", "Ranger", "Marksman", "Gunner", "Sniper", "Mage",
                "Sorcerer", "Archmage", "Oracle"]


def main():
    registry = {k: [] for k in ("meelesMergerOrder", "rangesMergerOrder", "bossesData", "lexariMelee",
                                "lexariRange", "monsterMelee", "monsterRange")}
    skeletons = {}

    for m in range(10):
        uid = "Danh_Gan_%d" % (m + 1)
        registry["meelesMergerOrder"].append(definition(
            uid, "%s %d" % (MELEE_NAMES[m], m + 1), "melee", stat(160, m), stat(16, m), m,
            "Tier %d melee: sturdy, walks up and strikes." % (m + 1),
            hit_fx="Attack_fx_%d" % (1 + m % 3), skill="Whirl", hero=True, unlock=2 * m, videos=m // 3))
        skeletons[uid] = skeleton(uid, "melee", PALETTES["melee"][m], m, str(m + 1), 0.85 + 0.035 * m,
                                  GOLD if m >= 5 else "#ECEFF1")
        uid = "Danh_Xa_%d" % (m + 1)
        bullet = "Arrow" if m == 0 else ("Level10_Bullet" if m == 9 else "Level%d_bullet" % (m + 1))
        hand = None if m == 0 else "Lv%d_Tay_fx" % (m + 1)
        registry["rangesMergerOrder"].append(definition(
            uid, "%s %d" % (RANGED_NAMES[m], m + 1), "ranged", stat(90, m), stat(22, m), m,
            "Tier %d ranged: fragile, shoots across the board." % (m + 1),
            bullet=bullet, hand_fx=hand, tu=hand or "None", skill="Volley", hero=True, unlock=2 * m, videos=m // 3))
        skeletons[uid] = skeleton(uid, "ranged", PALETTES["ranged"][m], m, str(m + 1), 0.82 + 0.035 * m,
                                  GOLD if m >= 5 else "#ECEFF1")

    for m in range(10):
        uid = "MonsterDanhGan%d" % (m + 1)
        registry["monsterMelee"].append(definition(
            uid, "Brute %d" % (m + 1), "melee", stat(150, m), stat(15, m), m,
            "Tier %d monster brute." % (m + 1), hit_fx="Attack_fx_%d" % (1 + m % 3)))
        skeletons[uid] = skeleton(uid, "melee", PALETTES["monsterMelee"][m], m, str(m + 1), 0.85 + 0.035 * m,
                                  "#D84315", monster=True)
        uid = "MonsterDanhXa%d" % (m + 1)
        registry["monsterRange"].append(definition(
            uid, "Spitter %d" % (m + 1), "ranged", stat(85, m), stat(20, m), m,
            "Tier %d monster spitter." % (m + 1), bullet="Ki_Blast" if m % 2 else "Arrow"))
        skeletons[uid] = skeleton(uid, "ranged", PALETTES["monsterRange"][m], m, str(m + 1), 0.82 + 0.035 * m,
                                  "#7CB342", monster=True)

    # Bosses: the strongest unit of their levels (their authored attack beats every unit a boss
    # level fields); the battle replaces their stats by the boss rules.
    for k in range(4):
        uid = "Boss_meo_%d" % (k + 1)
        tier = 5 + k
        registry["bossesData"].append(definition(
            uid, "Boss %d" % (k + 1), "ranged", stat(160, tier) * 2, stat(22, tier) + 1, k,
            "Boss %d: hurls heavy shots and crushing ultimates." % (k + 1),
            bullet="Boss%d_Bullet" % (k + 1) if k < 3 else "Boss4_bullet",
            ult="Boss%d_Bullet" % (k + 1) if k < 3 else "Boss4_bullet"))
        skeletons[uid] = skeleton(uid, "ranged", PALETTES["boss"][k], 9, "B%d" % (k + 1), 1.3, GOLD, boss=True)

    letters_melee = ["A", "B", "C", "D", "E", "F", "G", "M", "N", "O", "P"]
    for i, L in enumerate(letters_melee):
        tier = 2 + i % 5
        registry["lexariMelee"].append(definition(
            L, "Letter %s" % L, "melee", stat(160, tier), stat(16, tier), tier,
            "Letter unit %s, a melee fighter." % L,
            hit_fx="%s_Die_fx" % L if L in ("A", "B", "G") else "Attack_fx_2"))
        skeletons[L] = skeleton(L, "melee", PALETTES["lexariMelee"][0], tier, L, 0.95, "#5D4037")
    letters_range = {
        "I": ("I_Bullet", "None", "I_Bullet_Destroy"), "J": ("JokerBullet", "None", "None"),
        "H": ("Rasengan", "None", "None"), "K": ("Ki_Blast", "None", "None"),
        "L": ("LokiBullet", "None", "Loki_Bullet_Destroy"), "S": ("SpiderMan_Bullet", "SpiderMan_Tu_fx", "SpiderMan_Bullet_Destroy"),
        "T": ("ThorBullet", "Thor_Tu_fx", "None"), "U": ("U_Bullet", "None", "None"),
        "V": ("LaserBullet", "Vision_Tu_fx", "V_Hit_fx"), "W": ("W_Bullet", "None", "None"),
    }
    for i, L in enumerate(["I", "J", "H", "K", "L", "S", "T", "U", "V", "W"]):
        tier = 2 + i % 5
        bullet, tu, destroy = letters_range[L]
        registry["lexariRange"].append(definition(
            L, "Letter %s" % L, "ranged", stat(90, tier), stat(22, tier), tier,
            "Letter unit %s, a ranged fighter." % L, bullet=bullet, tu=tu, destroy=destroy,
            ult="New_I_Bullet" if L == "I" else "None"))
        skeletons[L] = skeleton(L, "ranged", PALETTES["lexariRange"][0], tier, L, 0.95, "#0D47A1")

    for uid, sk in skeletons.items():
        with open(os.path.join(HERE, uid + ".json"), "w") as f:
            json.dump(sk, f, separators=(",", ":"))
            f.write("\n")
    with open(os.path.join(ASSETS, "Managers", "CharacterDataManager.json"), "w") as f:
        json.dump(registry, f, indent=1)
        f.write("\n")
    print("wrote %d skeletons and %d definitions" % (len(skeletons), sum(len(v) for v in registry.values())))


if __name__ == "__main__":
    main()
