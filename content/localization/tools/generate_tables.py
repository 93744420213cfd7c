#!/usr/bin/env python3
"""Writes content/elements.csv and the element terms of content/localization/terms.csv.

Run from anywhere: python3 content/localization/tools/generate_tables.py
Rows of terms.csv whose keys this script does not make (tutorial, tooltip and other scene terms) are
kept as they are, after the generated ones.
"""

import csv
import os
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from elements_data import ARTICLE_TITLES, ELEMENTS, FILLING_EXCEPTIONS  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
ELEMENTS_CSV = os.path.join(ROOT, "content", "elements.csv")
TERMS_CSV = os.path.join(ROOT, "content", "localization", "terms.csv")

LANGUAGES = ["en", "de", "fr", "es", "ar"]
NAME_COLUMN = {"en": 3, "de": 4, "fr": 5, "es": 6, "ar": 7}

# The atomic-number text, "{0}" standing for the number: the bare number, which fits the corner of a
# picker cell; Arabic writes it in Arabic-Indic digits.
NUMBER_FORMAT = {lang: "{0}" for lang in ["en", "de", "fr", "es", "ar"]}

# Terms that scene texts use.
SCENE_TERMS = {
    "prompt_remove_atom": {"en": "Remove", "de": "Entfernen", "fr": "Supprimer", "es": "Eliminar", "ar": "إزالة"},
    "browser_back": {"en": "Back", "de": "Zurück", "fr": "Retour", "es": "Atrás", "ar": "رجوع"},
}

ARABIC_INDIC_DIGITS = str.maketrans("0123456789", "٠١٢٣٤٥٦٧٨٩")


def number_text(lang, z):
    digits = str(z).translate(ARABIC_INDIC_DIGITS) if lang == "ar" else str(z)
    return NUMBER_FORMAT[lang].format(digits)


def article_url(lang, stem, name):
    title = ARTICLE_TITLES[lang].get(stem, name).replace(" ", "_")
    return "https://%s.wikipedia.org/wiki/%s" % (lang, urllib.parse.quote(title, safe="_()"))


# Subshells in filling order: by n + l, then by n.
SUBSHELLS = sorted(
    ((n, l) for n in range(1, 8) for l in range(0, 4) if l < n),
    key=lambda s: (s[0] + s[1], s[0]),
)
LETTERS = "spdf"


def shells(z):
    """Electrons per shell, K first, of element z's ground state."""
    occupancy = {}
    left = z
    for n, l in SUBSHELLS:
        take = min(left, 2 * (2 * l + 1))
        occupancy["%d%s" % (n, LETTERS[l])] = take
        left -= take
    occupancy.update(FILLING_EXCEPTIONS.get(z, {}))
    per_shell = [0] * 7
    for key, count in occupancy.items():
        per_shell[int(key[0]) - 1] += count
    while per_shell and per_shell[-1] == 0:
        per_shell.pop()
    assert sum(per_shell) == z and all(per_shell), (z, per_shell)
    return per_shell


def write_elements():
    with open(ELEMENTS_CSV, "w", newline="", encoding="utf-8") as f:
        out = csv.writer(f, lineterminator="\n")
        out.writerow(["AtomicNumber", "Stem", "Symbol", "Name", "Shells", "MassNumber"])
        for e in ELEMENTS:
            z, stem, symbol, name, mass = e[0], e[1], e[2], e[3], e[8]
            out.writerow([z, stem, symbol, name, " ".join(map(str, shells(z))), mass])


def element_rows():
    for e in ELEMENTS:
        z, stem, symbol = e[0], e[1], e[2]
        names = {lang: e[NAME_COLUMN[lang]] for lang in LANGUAGES}
        yield ["name_" + stem] + [names[lang] for lang in LANGUAGES]
        yield ["num_" + stem] + [number_text(lang, z) for lang in LANGUAGES]
        yield ["url_" + stem] + [article_url(lang, stem, names[lang]) for lang in LANGUAGES]
        yield ["sym_" + stem] + [symbol for _ in LANGUAGES]
    for key, texts in SCENE_TERMS.items():
        yield [key] + [texts[lang] for lang in LANGUAGES]


def write_terms():
    rows = list(element_rows())
    generated = {row[0] for row in rows}
    kept = []
    if os.path.exists(TERMS_CSV):
        with open(TERMS_CSV, newline="", encoding="utf-8") as f:
            existing = list(csv.reader(f))
        if existing and existing[0] != ["Key"] + LANGUAGES:
            sys.exit("terms.csv has the header %r; expected %r" % (existing[0], ["Key"] + LANGUAGES))
        kept = [row for row in existing[1:] if row and row[0] not in generated]
    with open(TERMS_CSV, "w", newline="", encoding="utf-8") as f:
        out = csv.writer(f, lineterminator="\n")
        out.writerow(["Key"] + LANGUAGES)
        out.writerows(rows + kept)


if __name__ == "__main__":
    write_elements()
    write_terms()
