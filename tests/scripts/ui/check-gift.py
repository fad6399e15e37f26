#!/usr/bin/env python3
"""check-gift.py DUMP: the gift script's four dumps. The gift popup (1) offers
(L x 200 + 1000) x r coins for the level L it was sent on and its r parts (2 to 4); after a
failed and an empty advertisement (2) nothing is paid and nothing saved; the played one (3)
credits exactly the gift at once, and when its coins have landed (4) the counter shows the
store's coins and the gift is spent."""
import json
import sys

lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
if len(lines) != 4:
    sys.exit("check-gift: expected four dumps, found %d" % len(lines))
shown, refused, paid, landed = lines
gift = shown["gift"]["popup"]
parts, gold, level = gift["parts"], gift["gold"], shown["level"]
problems = []
if parts not in (2, 3, 4):
    problems.append("%d parts is not 2 to 4" % parts)
if gold != (level * 200 + 1000) * parts:
    problems.append("gift %d on level %d in %d parts" % (gold, level, parts))
if refused["gold"] != shown["gold"]:
    problems.append("a refused advertisement changed the coins: %d -> %d"
                    % (shown["gold"], refused["gold"]))
if paid["gold"] != shown["gold"] + gold:
    problems.append("paid %d -> %d for a gift of %d" % (shown["gold"], paid["gold"], gold))
if landed["gold"] != paid["gold"]:
    problems.append("coins changed after the claim: %d -> %d" % (paid["gold"], landed["gold"]))
if landed["hud"]["coinsInFlight"] != 0:
    problems.append("coins still in flight at the end")
print("check-gift: level %d, %d parts, gift %d, coins %d -> %d"
      % (level, parts, gold, shown["gold"], landed["gold"]))
for p in problems:
    print("check-gift: " + p)
sys.exit(1 if problems else 0)
