#!/usr/bin/env python3
"""Writes assets/Managers/GridCreator.json: every normal, boss, bonus and challenge level.

The difficulty curve is the few constants below; change them and run the script again
(python3 board/tools/make_levels.py). Enemy strength is counted in first-tier units: a unit of
tier t (merge order t) counts as 2**t, which is what the player pays for it in coins.
"""
import json
import math
import os
import random

NORMAL_LEVELS = 60
BONUS_LEVELS = 12
CHALLENGE_LEVELS = 12

# Normal level L fields an enemy worth BUDGET_BASE + BUDGET_STEP * L first-tier units.
BUDGET_BASE = 2.0
BUDGET_STEP = 1.5
BOSS_BUDGET = 1.25        # a boss level is this much harder than its neighbours
MAX_ENEMIES = 9           # of the 15 enemy cells
CHALLENGE_BUDGET = 1.3    # challenge i plays like normal level 4 i + 6, this much harder
SEED = 20261222

MELEE = "Danh_Gan_{}"     # tier t is Danh_Gan_{t+1}
RANGE = "Danh_Xa_{}"
BOSSES = ["Boss_meo_1", "Boss_meo_2", "Boss_meo_3", "Boss_meo_4"]
COLUMN_ORDER = [2, 1, 3, 0, 4]

rng = random.Random(SEED)


def budget(level):
    return BUDGET_BASE + BUDGET_STEP * level


def enemy_count(level):
    return min(MAX_ENEMIES, 2 + level // 3)


def tiers_for(total, count):
    """count tiers (0..9) whose values 2**t add up to about total, strongest first."""
    total = max(total, count)
    base = min(9, int(math.floor(math.log2(total / count))))
    tiers = [base] * count
    rest = total - count * (2 ** base)
    i = 0
    while i < count and base < 9 and rest >= 2 ** base:
        tiers[i] += 1
        rest -= 2 ** base
        i += 1
    return sorted(tiers, reverse=True)


def place(units, rows_melee=(3, 4), rows_range=(5, 4), taken=None):
    """Melee units stand in the enemy front row (y 3), ranged units in the back row (y 5)."""
    taken = set() if taken is None else taken
    ids, slots = [], []
    for kind, tier in units:
        rows = rows_melee if kind == "melee" else rows_range
        cell = None
        for row in rows + (4, 3, 5):
            for x in COLUMN_ORDER:
                if (x, row) not in taken:
                    cell = (x, row)
                    break
            if cell:
                break
        if cell is None:
            break
        taken.add(cell)
        ids.append((MELEE if kind == "melee" else RANGE).format(tier + 1))
        slots.append(list(cell))
    return ids, slots


def army(total, count, level):
    tiers = tiers_for(total, count)
    units = []
    for i, t in enumerate(tiers):
        # about three melee units for every two ranged ones; the mix shifts with the level
        kind = "range" if (i + level) % 5 in (1, 3) else "melee"
        units.append((kind, t))
    return units


def normal_level(level, boss_index):
    total = budget(level)
    taken = set()
    ids, slots = [], []
    if boss_index is not None:
        total *= BOSS_BUDGET
        taken.update({(2, 4), (2, 5)})  # nothing stands hidden behind the enlarged boss
        ids.append(BOSSES[boss_index % len(BOSSES)])
        slots.append([2, 4])
        total *= 0.6  # the boss carries the rest of the budget itself
    count = enemy_count(level) - (1 if boss_index is not None else 0)
    more_ids, more_slots = place(army(total, max(1, count), level), taken=taken)
    return {"level": level, "doiHinh": {"quanIDs": ids + more_ids, "quanSlots": slots + more_slots}}


def boss_player_units(level):
    """The army a player brings to a boss level; its size sets the boss's strength."""
    n = min(11, int(math.floor(math.log2(budget(level) * BOSS_BUDGET * 0.5))) + 2)
    top = max(0, n - 3)
    ids = []
    for i in range(n):
        tier = max(0, top - i // 2)
        ids.append((MELEE if i % 2 == 0 else RANGE).format(tier + 1))
    return {"level": level, "quanIDs": ids}


def bonus_level(i):
    level = 5 * i + 2
    chain = min(7, 3 + i // 3)             # equal first-tier units the player can chain
    kind = "melee" if i % 2 == 0 else "range"
    unit = (MELEE if kind == "melee" else RANGE).format(1)
    ids, slots = [], []
    cells = [(x, y) for y in range(3) for x in range(5)]
    rng.shuffle(cells)
    for c in cells[:chain]:
        ids.append(unit)
        slots.append(list(c))
    # a few units of the other kind that do not chain
    other = (RANGE if kind == "melee" else MELEE).format(1)
    for c in cells[chain:chain + 2]:
        ids.append(other)
        slots.append(list(c))
    is_boss = i % 3 == 2
    enemy_total = 0.6 * 2 ** (chain - 1)
    taken = set()
    if is_boss:
        ids.append(BOSSES[i % len(BOSSES)])
        slots.append([2, 4])
        taken.update({(2, 4), (2, 5)})
        enemy_total *= 0.5
    e_ids, e_slots = place(army(enemy_total, min(5, 2 + i // 2), level), taken=taken)
    return {"level": level, "isLevelBoss": is_boss,
            "levelBonusDoiHinh": {"quanIDs": ids + e_ids, "quanSlots": slots + e_slots}}


def challenge_level(i):
    total = budget(4 * i + 6) * CHALLENGE_BUDGET
    count = min(MAX_ENEMIES, 3 + i // 2)
    ids, slots = place(army(total, count, i))
    hero_tier = min(9, 2 + i // 2)
    hero = (MELEE if i % 2 == 0 else RANGE).format(hero_tier + 1)
    maps = {3: "shop_map_1", 7: "shop_map_2", 11: "shop_map_3"}
    return {"level": i, "levelChallengeDoiHinh": {"quanIDs": ids, "quanSlots": slots},
            "goldReward": i * 1000 + 4300, "heroReward": hero,
            "mapReward": maps.get(i, "None")}


def main():
    levels, bosses = [], []
    boss_index = 0
    for level in range(NORMAL_LEVELS):
        if (level + 1) % 5 == 0:
            levels.append(normal_level(level, boss_index))
            bosses.append(boss_player_units(level))
            boss_index += 1
        else:
            levels.append(normal_level(level, None))
    data = {
        "slotTemplate": "Slot_0",
        "levelDatas": levels,
        "levelBonusDatas": [bonus_level(i) for i in range(BONUS_LEVELS)],
        "levelChallengeDatas": [challenge_level(i) for i in range(CHALLENGE_LEVELS)],
        "listPlayerQuanID": bosses,
    }
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = os.path.join(root, "assets", "Managers", "GridCreator.json")
    with open(out, "w") as f:
        f.write(dump(data))
    print("wrote", out)


def dump(data):
    # one level record per line keeps diffs of a retuned curve readable
    lines = ["{"]
    keys = list(data.keys())
    for k in keys:
        v = data[k]
        comma = "," if k != keys[-1] else ""
        if isinstance(v, list):
            lines.append('  "%s": [' % k)
            for i, rec in enumerate(v):
                lines.append("    " + json.dumps(rec, separators=(", ", ": ")) +
                             ("," if i + 1 < len(v) else ""))
            lines.append("  ]" + comma)
        else:
            lines.append('  "%s": %s%s' % (k, json.dumps(v), comma))
    lines.append("}")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    main()
