#!/usr/bin/env python3
"""Writes a comma-separated table of 20 columns keyed by "Key" (default 50 MB) for the CSV benchmarks.

The key is the first column (CSVParser takes a row's key from the raw piece at the key's index, so
quoted commas before it would shift it); every fourth column after it holds quoted texts with commas
in them; keys are unique. The same seed gives the same file. Usage: generate_csv_table.py OUT [MEGABYTES]
"""
import random
import sys

COLUMNS = 20
KEY_COLUMN = 0
WORDS = ["atom", "shell", "orbit", "proton", "neutron", "electron", "cloud", "ring", "nucleus", "spin",
         "Überlauf", "état", "quantum", "Bohr", "level"]


def cell(rng, column):
    if column % 4 == 1:
        return '"' + ", ".join(rng.choice(WORDS) for _ in range(rng.randint(2, 4))) + '"'
    if column % 4 == 2:
        return f"{rng.uniform(-1000, 1000):.4f}"
    if column % 4 == 3:
        return str(rng.randint(0, 1_000_000))
    return rng.choice(WORDS) + str(rng.randint(0, 99))


def main():
    out_path = sys.argv[1]
    target = int(float(sys.argv[2]) * 1_000_000) if len(sys.argv) > 2 else 50_000_000
    rng = random.Random(118)
    header = [f"Column{i}" for i in range(COLUMNS)]
    header[KEY_COLUMN] = "Key"
    written = 0
    with open(out_path, "w", encoding="utf-8", newline="") as out:
        line = ",".join(header) + "\n"
        out.write(line)
        written += len(line.encode())
        row = 0
        while written < target:
            cells = [cell(rng, c) for c in range(COLUMNS)]
            cells[KEY_COLUMN] = f"k{row:08d}"
            line = ",".join(cells) + "\n"
            out.write(line)
            written += len(line.encode())
            row += 1


if __name__ == "__main__":
    main()
