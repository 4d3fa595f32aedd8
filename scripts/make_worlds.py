#!/usr/bin/env python3
"""Writes the world, generator and managers tables of Las Vegas and Chicago.

Each further world keeps the home world's pacing (cycle lengths and growth rates) and scales
its prices and profits by one factor, so its first cash upgrade (332,500 in Las Vegas,
15,000,000 in Chicago) comes at the point of play where the home world's 250,000 comes. Cards
are named after the home card at the same position; codes add the world's suffix.

Run from the repository root: scripts/make_worlds.py
"""
import json
import pathlib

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


def main():
    home_world = read(DATA / "worlds" / "MainScene.json")
    home_cards = read(DATA / "generators" / "MainScene.json")["generators"]
    home_managers = read(DATA / "managers" / "MainScene.json")
    for world in WORLDS:
        scene, suffix, scale = world["scene"], world["suffix"], world["scale"]
        table = dict(home_world)
        table["worldName"] = scene
        table["startingCash"] = world["startingCash"]
        write(DATA / "worlds" / f"{scene}.json", table)

        cards = []
        for home, (name, icon) in zip(home_cards, world["businesses"]):
            card = dict(home)
            card["code"] = home["code"] + suffix
            card["object"] = home["code"]
            card["name"] = name
            card["icon"] = icon
            card["baseProfit"] = rounded(home["baseProfit"] * scale)
            card["basePrice"] = rounded(home["basePrice"] * scale)
            cards.append(card)
        write(DATA / "generators" / f"{scene}.json", {"world": scene, "generators": cards})

        managers = {
            "world": scene,
            "colors": home_managers["colors"],
            "managers": [
                {"card": home["code"] + suffix, "name": name, "price": rounded(hire["price"] * scale), "icon": icon}
                for home, hire, (name, icon) in zip(home_cards, home_managers["managers"], world["managers"])
            ],
            "accountants": [
                {"name": name, "price": hire["price"], "icon": icon}
                for hire, (name, icon) in zip(home_managers["accountants"], world["accountants"])
            ],
            "specialRows": [
                dict(home_managers["specialRows"][0], name=world["ez"][0], description=world["ez"][1], icon=world["ez"][2])
            ],
        }
        write(DATA / "managers" / f"{scene}.json", managers)


if __name__ == "__main__":
    main()
