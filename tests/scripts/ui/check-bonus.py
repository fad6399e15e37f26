#!/usr/bin/env python3
"""check-bonus.py DUMP: the bonus level's wheel (the first of the two dumps) offers
L x 1000 + r x 200 + 1600 for L = 2 and some r in 0..4, and "No thanks" (the second) adds
exactly that to the coins."""
import json
import sys

lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
if len(lines) != 2:
    sys.exit("check-bonus: expected two dumps, found %d" % len(lines))
wheel, paid = lines
reward = wheel["spin"]["reward"]
allowed = [2 * 1000 + r * 200 + 1600 for r in range(5)]
problems = []
if reward not in allowed:
    problems.append("reward %d is none of %s" % (reward, allowed))
if paid["gold"] != wheel["gold"] + reward:
    problems.append("coins %d after, %d before, reward %d" % (paid["gold"], wheel["gold"], reward))
print("check-bonus: reward %d, coins %d -> %d" % (reward, wheel["gold"], paid["gold"]))
for p in problems:
    print("check-bonus: " + p)
sys.exit(1 if problems else 0)
