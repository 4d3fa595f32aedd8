#!/usr/bin/env python3
"""Writes the world, generator and managers tables of Las Vegas, Chicago, Raverid and the five event worlds.

Each further world keeps the home world's pacing (cycle lengths and growth rates) and scales
its prices and profits by one factor, so its first cash upgrade (332,500 in Las Vegas,
15,000,000 in Chicago) comes at the point of play where the home world's 250,000 comes. Cards
are named after the home card at the same position; codes add the world's suffix.

An event world is a fresh start for the weeks its event runs: its first three cards keep the home
world's pace, so the third (whose unlock opens the event pack's offer in the Japan event) comes
within minutes; the cards above them grow in price evenly in orders of magnitude up to the
event's "lastPrice", so the last one takes most of a day or more of attentive play
(bench/player/pace_player --scene NAME --expect "last business"). The last prices differ by what
each event's catalogues give: the Japan and Russia events' milestones multiply by 64 and their
cash upgrades run to 1e55, China Town has its own; the Italy and Election Debate events have no
upgrade tables and the home world's first milestone list. Each card pays as the home card at its
place pays for its price. Event worlds hire no accountants; their accountant rows repeat the home
world's, which the managers screen hides in an event room.

Las Vegas and Chicago have since been tuned in their own files (their bonuses, and cards that
predate the home world's retune), so the script writes only the event worlds unless it is asked
for a world by name. Raverid, the town of the old business and exploration screens, is written
when named.

Run from the repository root: scripts/make_worlds.py [WORLD ...]
"""
import copy
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "data"

WORLDS = [
    {
        "scene": "Las Vegas",
        "suffix": "_LasVegas",
        "scale": 332500 / 250000,
        "startingCash": 5,
        "businesses": [
            ("Souvenir Stand", "🎲"), ("Wedding Chapel", "💒"), ("All-You-Can-Eat Buffet", "🍤"),
            ("Slot Parlor", "🎰"), ("Cabaret Lounge", "💃"), ("Magic Show", "🎩"), ("Boxing Arena", "🥊"),
            ("Poker Room", "🃏"), ("Resort Hotel", "🏨"), ("Grand Casino", "💎"),
        ],
        "managers": [
            ("Dice Donnie", "🎲"), ("Reverend Elvis", "🕺"), ("Shrimp Cocktail Sue", "🦐"), ("One-Armed Benny", "🎰"),
            ("Feathers Fontaine", "🪶"), ("The Great Vincenzo", "🪄"), ("Knuckles Malone", "🥊"),
            ("Poker Face Pete", "😐"), ("Bellhop Bobby", "🛎️"), ("Mister Jackpot", "🤑"),
        ],
        "accountants": [
            ("Penny Slots", "🪙"), ("Bugsy Ledger", "📒"), ("Chip Counter", "🧮"), ("Sal the Cage", "🔐"),
            ("Comp Clara", "🎟️"), ("House Edge Harry", "📈"), ("Neon Nancy", "💡"), ("Vault Vinnie", "🗄️"),
            ("Double Down Dora", "♦️"), ("High Roller Hal", "💰"),
        ],
        "ez": ("Fast Freddie", "Buy the next upgrade from the main screen", "🛒"),
    },
    {
        "scene": "Chicago",
        "suffix": "_Chicago",
        "scale": 15000000 / 250000,
        "startingCash": 5,
        "businesses": [
            ("Newsstand", "📰"), ("Barbershop", "💈"), ("Hot Dog Cart", "🌭"), ("Jazz Club", "🎷"),
            ("Bootleg Brewery", "🍺"), ("Dog Track", "🐕"), ("Rail Yard", "🚂"), ("Union Stockyards", "🐄"),
            ("Skyscraper", "🏙️"), ("Lakeshore Bank", "🏦"),
        ],
        "managers": [
            ("Paperboy Pauly", "🧢"), ("Clippers Capone", "✂️"), ("Mustard Moe", "🌭"), ("Scat Cat Sammy", "🎺"),
            ("Bathtub Gin Ginny", "🛁"), ("Greyhound Gus", "🐕"), ("Iron Horse Ike", "🚂"), ("Butcher Bruno", "🔪"),
            ("Steel Beam Sal", "🏗️"), ("Mister Untouchable", "🕶️"),
        ],
        "accountants": [
            ("Ticker Tape Tess", "📜"), ("Slide Rule Sid", "📏"), ("Adding Machine Al", "🧮"), ("Tommy Tax", "🧾"),
            ("Loophole Lou", "🔍"), ("Cook-the-Books Carl", "📚"), ("Ledger Lenny", "📒"), ("Wire Room Wanda", "☎️"),
            ("Two-Sets Sonny", "📊"), ("Frank the Fixer", "💼"),
        ],
        "ez": ("Quick Nicky", "Buy the next upgrade from the main screen", "🛒"),
    },
    {
        # The riverside town where the older business and exploration screens still run.
        "scene": "Raverid",
        "suffix": "_Raverid",
        "scale": 2,
        "startingCash": 5,
        "scaleCoin": True,
        "businesses": [
            ("Bait Shop", "🎣"), ("Ferry Kiosk", "⛴️"), ("Fish Fry Shack", "🐟"), ("Riverboat Bar", "🍹"),
            ("Dance Hall", "🪩"), ("Night Market", "🏮"), ("Water Taxi Line", "🚤"), ("Warehouse Raves", "🎧"),
            ("Marina", "⚓"), ("Casino Barge", "🎲"),
        ],
        "managers": [
            ("Hooks Hanlon", "🪝"), ("Captain Tiny", "⚓"), ("Catfish Carla", "🐟"), ("Muddy Waters Mo", "🍸"),
            ("Disco Dante", "🕺"), ("Lantern Lucy", "🏮"), ("Outboard Ollie", "🚤"), ("DJ Smoke", "🎧"),
            ("Harbormaster Hugo", "🧭"), ("Lady Luck Lola", "🍀"),
        ],
        "accountants": [
            ("Tackle Box Tom", "🧰"), ("Toll Booth Tina", "🎫"), ("Scales Sully", "⚖️"), ("Tab Runner Ray", "🧾"),
            ("Cover Charge Cass", "💵"), ("Stall Rent Stan", "🏷️"), ("Meter Mick", "⏱️"), ("Door Count Dee", "🔢"),
            ("Slip Fee Phil", "📋"), ("Cage Boss Carmine", "🔐"),
        ],
        "ez": ("Quick Quinn", "Buy the next upgrade from the main screen", "🛒"),
        # The old business screen: each business's price in cash and its opening in seconds;
        # neither counts down until it is bought.
        "oldBusinesses": {
            "Resort": {"title": "River Resort", "price": 1000000, "seconds": 600, "running": False},
            "OldSchool": {"title": "Old School Speakeasy", "price": 100000000, "seconds": 3600, "running": False},
        },
        # The old exploration screen: a rare and a common job with fixed rewards, a label per reward
        # item of the card (diamonds, multiplier, time warp). The common job's length is drawn
        # by the game (6, 8 or 9 hours).
        "oldExploration": {
            "rareHours": 12,
            "timeBoostSeconds": 3600,
            "intro": "The Quenlix crew works the river, Boss. Send them on a job and they come back with Diamonds, a profit multiplier and a Time-Warp.",
            "rare": {"title": "The Big Score", "diamonds": 15, "timeWarpDays": 2, "multiplier": 3, "multiplierHours": 4,
                     "labels": ["15 Diamonds", "x3 for 4 hrs", "2 Days Time-Warp"]},
            "common": {"title": "The River Round", "diamonds": 5, "timeWarpDays": 1, "multiplier": 2, "multiplierHours": 2,
                       "labels": ["5 Diamonds", "x2 for 2 hrs", "1 Day Time-Warp"]},
        },
    },
]


JAPAN_SCALE = 333333 / 250000

EVENTS = [
    {
        # "Youkosou! Welcome to Japan!": businesses run by the gokudo.
        "scene": "JapanEvent",
        "lastPrice": 1e97,
        "scale": JAPAN_SCALE,
        "businesses": [
            ("Takoyaki Stand", "🐙"), ("Ramen Shop", "🍜"), ("Sushi Bar", "🍣"), ("Karaoke Box", "🎤"),
            ("Pachinko Parlor", "🎯"), ("Sake Brewery", "🍶"), ("Hot Spring Inn", "♨️"), ("Fish Market", "🐟"),
            ("Kabukicho Nightclub", "🏮"), ("Shinjuku Tower", "🗼"),
        ],
        "managers": [
            ("Takeshi the Octopus", "🐙"), ("Noodle Kenji", "🍥"), ("Sushi Sato", "🔪"), ("Mic Drop Hiro", "🎙️"),
            ("Silver Ball Goro", "⚪"), ("Sake Sensei", "🍶"), ("Steamy Yumi", "🧖"), ("Tuna King Ota", "🎣"),
            ("Lantern Ryu", "🏮"), ("Oyabun Tanaka", "🐉"),
        ],
        "ez": ("Swift Shinobi", "Buy the next upgrade from the main screen", "🛒"),
    },
    {
        # "Welcome to the Billionaire's club!": money spent on the finest things.
        "scene": "ItalyEvent",
        "lastPrice": 1e20,
        "scale": JAPAN_SCALE,
        "businesses": [
            ("Espresso Bar", "☕"), ("Gelato Boutique", "🍨"), ("Designer Atelier", "👗"), ("Vineyard Estate", "🍇"),
            ("Supercar Showroom", "🏎️"), ("Yacht Marina", "🛥️"), ("Art Auction House", "🖼️"), ("Riviera Villa", "🏡"),
            ("Private Jet Charter", "🛩️"), ("Private Island", "🏝️"),
        ],
        "managers": [
            ("Don Cappuccino", "☕"), ("Stracciatella Sofia", "🍦"), ("Gucci Gino", "👠"), ("Barolo Bruno", "🍷"),
            ("Ferrari Franco", "🏁"), ("Captain Vito", "⚓"), ("Brushstroke Bianca", "🎨"), ("Villa Valentina", "🌹"),
            ("Jetset Gianni", "✈️"), ("Il Miliardario", "🎩"),
        ],
        "ez": ("Rapido Rocco", "Buy the next upgrade from the main screen", "🛒"),
    },
    {
        # "Welcome to the Graveyard!": scares that spike the income.
        "scene": "ElectionDebateEvent",
        "lastPrice": 1e20,
        "scale": JAPAN_SCALE,
        "businesses": [
            ("Pumpkin Patch", "🎃"), ("Costume Shop", "🎭"), ("Candy Factory", "🍬"), ("Fortune Teller", "🔮"),
            ("Haunted Hayride", "🚜"), ("Haunted House", "🏚️"), ("Funeral Parlor", "⚰️"), ("Graveyard Tours", "🪦"),
            ("Ghost Hotel", "👻"), ("Monster Movie Studio", "🎬"),
        ],
        "managers": [
            ("Jack O'Lantern", "🎃"), ("Masked Marco", "🎭"), ("Sugar Skull Sal", "💀"), ("Madame Zora", "🔮"),
            ("Headless Hank", "🐎"), ("Creaky Carl", "🕸️"), ("Digger Doyle", "⛏️"), ("Tombstone Tess", "🪦"),
            ("Boo Berry", "👻"), ("Count Spookula", "🧛"),
        ],
        "ez": ("Quick Banshee", "Buy the next upgrade from the main screen", "🛒"),
    },
    {
        # "Welcome Comrade! Let's have a drink and discuss business."
        "scene": "RussiaEvent",
        "lastPrice": 1e97,
        "scale": JAPAN_SCALE,
        "businesses": [
            ("Kvass Kiosk", "🥤"), ("Matryoshka Stall", "🪆"), ("Blini House", "🥞"), ("Banya Bathhouse", "🧖"),
            ("Vodka Distillery", "🥃"), ("Caviar Exchange", "🐟"), ("Fur Trading Post", "🧥"), ("Bolshoi Ballet", "🩰"),
            ("Trans-Siberian Freight", "🚂"), ("Gas Pipeline", "🛢️"),
        ],
        "managers": [
            ("Comrade Kolya", "🧢"), ("Little Doll Dasha", "🪆"), ("Pancake Pavel", "🥞"), ("Steamy Sergei", "🌿"),
            ("Vodka Vlad", "🥃"), ("Sturgeon Svetlana", "🐟"), ("Sable Sasha", "🦊"), ("Prima Polina", "🩰"),
            ("Iron Ivan", "🚂"), ("The Oligarch", "🐻"),
        ],
        "ez": ("Speedy Stepan", "Buy the next upgrade from the main screen", "🛒"),
    },
    {
        # Welcome to China Town: its markets, kitchens and back rooms.
        "scene": "ChinatownEvent",
        "lastPrice": 1e62,
        "scale": 3000000 / 250000,
        "businesses": [
            ("Dumpling Cart", "🥟"), ("Tea House", "🍵"), ("Noodle Bar", "🥡"), ("Herbal Pharmacy", "🌿"),
            ("Mahjong Parlor", "🀄"), ("Dim Sum Palace", "🥢"), ("Jade Emporium", "💚"), ("Firecracker Works", "🧨"),
            ("Import Warehouse", "📦"), ("Dragon Casino", "🐉"),
        ],
        "managers": [
            ("Dumpling Dan", "🥟"), ("Auntie Oolong", "🫖"), ("Takeout Tommy", "🥡"), ("Doctor Ginseng", "🌱"),
            ("Mahjong Mei", "🀄"), ("Chopsticks Chen", "🥢"), ("Jade Lady Lin", "💍"), ("Boom Boom Bo", "🧨"),
            ("Dockside Deng", "🚢"), ("Golden Dragon", "🐲"),
        ],
        "ez": ("Fast Feng", "Buy the next upgrade from the main screen", "🛒"),
    },
]


def read(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def write(path, table):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(table, f, ensure_ascii=False, indent=2)
        f.write("\n")


def rounded(value):
    """Three significant figures: the prices a designer would write."""
    if value < 100:
        return round(value, 2) if value != int(value) else int(value)
    digits = len(str(int(value))) - 3
    return int(round(value / 10 ** digits) * 10 ** digits)


def large(value):
    """Amounts past what a double holds exactly are written with an exponent."""
    return float(value) if value >= 1e15 else value


def write_world(scene, suffix, table, factors, names, home):
    """The world, generator and managers tables of one world; card i scales the home card's
    prices and profits by factors[i], and its manager's price with them."""
    home_cards, home_managers = home
    write(DATA / "worlds" / f"{scene}.json", table)

    cards = []
    for home_card, factor, (name, icon) in zip(home_cards, factors, names["businesses"]):
        card = dict(home_card)
        card["code"] = home_card["code"] + suffix
        card["object"] = home_card["code"]
        card["name"] = name
        card["icon"] = icon
        card["baseProfit"] = large(rounded(home_card["baseProfit"] * factor))
        card["basePrice"] = large(rounded(home_card["basePrice"] * factor))
        cards.append(card)
    write(DATA / "generators" / f"{scene}.json", {"world": scene, "generators": cards})

    accountants = home_managers["accountants"]
    if "accountants" in names:
        accountants = [
            {"name": name, "price": hire["price"], "icon": icon} for hire, (name, icon) in zip(accountants, names["accountants"])
        ]
    managers = {
        "world": scene,
        "colors": home_managers["colors"],
        "managers": [
            {"card": home_card["code"] + suffix, "name": name, "price": large(rounded(hire["price"] * factor)), "icon": icon}
            for home_card, hire, factor, (name, icon) in zip(home_cards, home_managers["managers"], factors, names["managers"])
        ],
        "accountants": accountants,
        "specialRows": [dict(home_managers["specialRows"][0], name=names["ez"][0], description=names["ez"][1], icon=names["ez"][2])],
    }
    write(DATA / "managers" / f"{scene}.json", managers)


def event_factors(scale, home_cards, last):
    """The first three cards scaled as a further world; the prices of the rest grow evenly in
    orders of magnitude up to the last card's."""
    third = home_cards[2]["basePrice"] * scale
    step = (last / third) ** (1.0 / (len(home_cards) - 3))
    return [scale if i <= 2 else third * step ** (i - 2) / card["basePrice"] for i, card in enumerate(home_cards)]


def main():
    home_world = read(DATA / "worlds" / "MainScene.json")
    home_cards = read(DATA / "generators" / "MainScene.json")["generators"]
    home = (home_cards, read(DATA / "managers" / "MainScene.json"))
    wanted = set(sys.argv[1:]) or {event["scene"] for event in EVENTS}
    known = {w["scene"] for w in WORLDS} | {e["scene"] for e in EVENTS}
    if wanted - known:
        sys.exit(f"unknown worlds: {sorted(wanted - known)}; known: {sorted(known)}")
    for world in (w for w in WORLDS if w["scene"] in wanted):
        table = copy.deepcopy(home_world)
        table.update(worldName=world["scene"], startingCash=world["startingCash"])
        if world.get("scaleCoin"):
            coin = table["bonuses"]["coin"]
            coin["payouts"] = [rounded(payout * world["scale"]) for payout in coin["payouts"]]
        for section in ("oldBusinesses", "oldExploration"):
            if section in world:
                table[section] = world[section]
        write_world(world["scene"], world["suffix"], table, [world["scale"]] * len(home_cards), world, home)

    for event in (e for e in EVENTS if e["scene"] in wanted):
        scene, scale = event["scene"], event["scale"]
        table = copy.deepcopy(home_world)
        table.update(worldName=scene, startingCash=5, eventRoom=True)
        coin = table["bonuses"]["coin"]
        coin["payouts"] = [rounded(payout * scale) for payout in coin["payouts"]]
        write_world(scene, "_" + scene, table, event_factors(scale, home_cards, event["lastPrice"]), event, home)


if __name__ == "__main__":
    main()
