#!/usr/bin/env python3
"""Reads a game log (coinche --game-log) and checks every deal against the
rules as docs/rules.md states them, independently of the game's code:
the deal, the auction's order, the cards each seat may play, trick winners
and points, the deal's settlement, the totals, the payout and the coins.
Both rule sets: the game's own, and the official one (a "rules":"official"
table, or a deal that names its rules).

    tools/checklog.py games.jsonl [more.jsonl ...]

Prints one line per fault and exits 1 when there is any."""
import json
import sys

PLAIN = {7: 1, 8: 2, 9: 3, 11: 4, 12: 5, 13: 6, 10: 7, 14: 8}
TRUMP = {7: 1, 8: 2, 12: 3, 13: 4, 10: 5, 14: 6, 9: 7, 11: 8}
PTS_PLAIN = {7: 0, 8: 0, 9: 0, 10: 10, 11: 2, 12: 3, 13: 4, 14: 11}
PTS_TRUMP = {7: 0, 8: 0, 9: 14, 10: 10, 11: 20, 12: 3, 13: 4, 14: 11}
# All trumps (AT) and No trumps (NT), official rules only: 38 a suit, 152 a deal.
PTS_AT = {7: 0, 8: 0, 9: 9, 10: 5, 11: 14, 12: 1, 13: 3, 14: 6}
PTS_NT = {7: 0, 8: 0, 9: 0, 10: 10, 11: 2, 12: 3, 13: 4, 14: 19}


def suit(c):
    return c[0]


def value(c):
    return int(c[2:])


def is_trump(c, trump):
    return trump == "AT" or suit(c) == trump


def rank(c, trump):
    return (TRUMP if is_trump(c, trump) else PLAIN)[value(c)]


def points(c, trump):
    if trump == "AT":
        return PTS_AT[value(c)]
    if trump == "NT":
        return PTS_NT[value(c)]
    return (PTS_TRUMP if suit(c) == trump else PTS_PLAIN)[value(c)]


def beats(c, b, trump):
    if suit(c) == suit(b):
        return rank(c, trump) > rank(b, trump)
    return is_trump(c, trump) and not is_trump(b, trump)


def best_index(cards, trump):
    best = 0
    for i in range(1, len(cards)):
        if beats(cards[i], cards[best], trump):
            best = i
    return best


def winner(trick, trump):
    return trick[best_index([c for _, c in trick], trump)][0]


def official_allowed(hand, cur, trump):
    """The cards the official rules allow on the trick `cur` (cards in order)."""
    if not cur:
        return set(hand)
    led = suit(cur[0])
    b = best_index(cur, trump)
    high = cur[b]
    above = [c for c in hand if is_trump(c, trump) and
             (not is_trump(high, trump) or (suit(c) == suit(high) and rank(c, trump) > rank(high, trump)))]
    follow = [c for c in hand if suit(c) == led]
    if follow:
        if not is_trump(cur[0], trump):
            return set(follow)
        over = [c for c in follow if c in above]
        return set(over or follow)
    if trump in ("AT", "NT"):
        return set(hand)
    partner_wins = len(cur) >= 2 and b == len(cur) - 2
    trumps = [c for c in hand if suit(c) == trump]
    if partner_wins or not trumps:
        return set(hand)
    return set(above or trumps)


class Checker:
    def __init__(self, name):
        self.name = name
        self.faults = []
        self.games = self.deals = 0

    def fault(self, where, what):
        self.faults.append(f"{self.name}:{where}: {what}")

    def run(self, events):
        table = None
        deal = None
        balance = None
        wallet_logged = False
        for n, (line, e) in enumerate(events, 1):
            ev = e["ev"]
            if ev == "coins":
                if balance is not None and e["balance"] != balance + e["delta"]:
                    self.fault(n, f"coins: {balance} + {e['delta']} is not {e['balance']}")
                balance = e["balance"]
                wallet_logged = True
            elif ev == "table":
                table = {"boot": e["boot"], "target": e["target"], "totals": [0, 0], "dealer": e["dealer"],
                         "chips": [s["chip"] for s in e["seats"]], "rules": e.get("rules", "own")}
                if table["rules"] not in ("own", "official"):
                    self.fault(n, f"unknown rules {table['rules']}")
                balance = e["seats"][0]["chip"]
                # A replay's log holds the rule events alone: no wallet to hold the payout to.
                wallet_logged = False
            elif ev == "deal":
                # A deal names its rules only when they differ from the table's.
                deal = {"hands": [list(h) for h in e["hands"]], "first": e["first"], "speeches": [],
                        "plays": [], "tricks": [], "contract": None,
                        "official": e.get("rules", table["rules"]) == "official"}
                if sorted(sum(e["hands"], [])) != sorted(e["deck"]) or len(set(e["deck"])) != 32:
                    self.fault(n, "the hands are not the deck")
                if e["first"] != (e["dealer"] + 1) % 4:
                    self.fault(n, "the first speaker is not after the dealer")
            elif ev == "speak":
                deal["speeches"].append(e)
            elif ev == "thrown_in":
                if any(s["action"] == "bid" for s in deal["speeches"]):
                    self.fault(n, "thrown in after a bid")
                deal = None
            elif ev == "contract":
                deal["contract"] = e
                self.check_auction(n, deal)
            elif ev == "play":
                self.check_play(n, deal, e)
            elif ev == "trick":
                deal["tricks"].append(e)
                self.check_trick(n, deal, e)
            elif ev == "deal_end":
                self.check_deal_end(n, deal, table, e)
                self.deals += 1
            elif ev == "game_end":
                self.check_game_end(n, table, e, balance if wallet_logged else None)
                self.games += 1

    def check_auction(self, n, deal):
        sp = deal["speeches"]
        c = deal["contract"]
        bids = [s for s in sp if s["action"] == "bid"]
        if not bids:
            self.fault(n, "a contract without a bid")
            return
        last = bids[-1]
        if (c["holder"], c["value"], c["suit"]) != (last["seat"], last["value"], last["suit"]):
            self.fault(n, "the contract is not the last bid")
        for a, b in zip(bids, bids[1:]):
            if b["value"] <= a["value"]:
                self.fault(n, f"a bid of {b['value']} after {a['value']}")
        for b in bids:
            if b["seat"] != 0 and b["value"] > 160:
                self.fault(n, "a robot bid above 160")
            if b["suit"] in ("AT", "NT") and not deal["official"]:
                self.fault(n, f"a bid in {b['suit']} under the game's own rules")
            # Own: up to 180 ("Capot Belote"); official: up to 160, then the capot, 250.
            if b["value"] % 10 or not (80 <= b["value"] <= 180 if not deal["official"]
                                       else 80 <= b["value"] <= 160 or b["value"] == 250):
                self.fault(n, f"a bid of {b['value']}")
        coinches = [s for s in sp if s["action"] == "coinche"]
        if c["coinche"] != -1:
            if (c["holder"] % 2) == (c["coinche"] % 2):
                self.fault(n, "a side coinched its own contract")

    def check_play(self, n, deal, e):
        seat, card = e["seat"], e["card"]
        hand = deal["hands"][seat]
        if card not in hand:
            self.fault(n, f"seat {seat} played {card}, not in its hand")
            return
        trick_no = len(deal["plays"]) // 4
        cur = deal["plays"][4 * trick_no:]
        if cur:
            if seat != (cur[-1][0] + 1) % 4:
                self.fault(n, "out of turn")
            led = suit(cur[0][1])
            if deal["official"]:
                allowed = official_allowed(hand, [c for _, c in cur], deal["contract"]["suit"])
                if card not in allowed:
                    self.fault(n, f"seat {seat} may not play {card} (allowed: {' '.join(sorted(allowed))})")
            elif suit(card) != led and any(suit(c) == led for c in hand):
                self.fault(n, f"seat {seat} did not follow {led} with {card}")
        else:
            lead = deal["first"] if not deal["tricks"] else deal["tricks"][-1]["winner"]
            if seat != lead:
                self.fault(n, f"seat {seat} led instead of {lead}")
        hand.remove(card)
        deal["plays"].append((seat, card))

    def check_trick(self, n, deal, e):
        trump = deal["contract"]["suit"]
        t = len(deal["tricks"]) - 1
        trick = deal["plays"][4 * t:4 * t + 4]
        if len(trick) != 4:
            self.fault(n, "a trick of fewer than four cards")
            return
        w = winner(trick, trump)
        if e["winner"] != w:
            self.fault(n, f"trick won by {e['winner']}, not {w}")
        p = sum(points(c, trump) for _, c in trick) + (10 if t == 7 else 0)
        if e["points"] != p:
            self.fault(n, f"trick worth {e['points']}, not {p}")

    def check_deal_end(self, n, deal, table, e):
        c = deal["contract"]
        trump = c["suit"]
        side_pts = [0, 0]
        won = [0, 0]
        for t in deal["tricks"]:
            side_pts[t["winner"] % 2] += t["points"]
            won[t["winner"] % 2] += 1
        official = deal["official"]
        # Own rules: a side whose deal points are 0 is capot (tricks worth nothing
        # do not save it), and the other side gets 90 more. Official: all eight
        # tricks, 250 in all.
        count = won if official else side_pts
        capot_side = 0 if count[1] == 0 else 1 if count[0] == 0 else -1
        capot = capot_side >= 0
        if capot:
            side_pts[capot_side] += 88 if official else 90
        belote = -1
        if trump not in ("AT", "NT"):
            for s in range(4):
                mine = [card for seat, card in deal["plays"] if seat == s]
                if f"{trump}_12" in mine and f"{trump}_13" in mine:
                    belote = s
        holder = c["holder"] % 2
        if not official:
            made = side_pts[holder] >= c["value"]
        elif c["value"] >= 250:
            made = capot_side == holder
        else:
            made = side_pts[holder] + (20 if belote >= 0 and belote % 2 == holder else 0) >= c["value"]
        mult = 1 if c["coinche"] == -1 else (2 if c["surcoinche"] == -1 else 4)
        add = [0, 0]
        if made:
            add[holder] = side_pts[holder] + c["value"]
            add[1 - holder] = side_pts[1 - holder]
        else:
            add[1 - holder] = side_pts[1 - holder] if capot_side == 1 - holder else mult * c["value"] + 162
        tricks = list(side_pts)
        if belote >= 0:
            add[belote % 2] += 20
            tricks[belote % 2] += 20
        table["totals"] = [table["totals"][0] + add[0], table["totals"][1] + add[1]]
        want = {"holder": c["holder"], "made": made, "capot": capot, "belote": belote, "tricks": tricks,
                "points": add, "totals": table["totals"]}
        for k, v in want.items():
            if e[k] != v:
                self.fault(n, f"deal_end {k} is {e[k]}, not {v}")
        if len(deal["plays"]) != 32:
            self.fault(n, "a deal of fewer than 32 cards")

    def check_game_end(self, n, table, e, balance):
        us, them = table["totals"]
        target = table["target"]
        if us < target and them < target:
            self.fault(n, "the game ended before a side reached the target")
        us_won = us >= target and (them < target or us >= them)
        if e["winner"] != ("us" if us_won else "them"):
            self.fault(n, f"winner {e['winner']} at {us}:{them}")
        if e["totals"] != [us, them]:
            self.fault(n, "game_end totals differ from the deals'")
        boot = table["boot"]
        want = [c - boot + (2 * boot if (k % 2 == 0) == us_won else 0) for k, c in enumerate(table["chips"])]
        if e["chips"] != want:
            self.fault(n, f"chips {e['chips']}, not {want}")
        if balance is not None and (e["profile_chip"] != balance or e["chips"][0] != balance):
            self.fault(n, "the profile's coins are not the wallet's")


def main(paths):
    bad = 0
    for p in paths:
        events = []
        with open(p) as f:
            for line in f:
                events.append((line, json.loads(line)))
        c = Checker(p)
        c.run(events)
        for fault in c.faults:
            print(fault)
        bad += len(c.faults)
        print(f"{p}: {c.games} games, {c.deals} deals, {len(c.faults)} faults")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
