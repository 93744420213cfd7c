#!/usr/bin/env python3
"""Reads a comma-separated table into a dict keyed by one column with Python's csv module, as CSVParser
does (values without the key column, first row of a key wins); prints the number of rows.

Usage: csv_dict.py FILE KEY
"""
import csv
import sys


def main():
    path, key = sys.argv[1], sys.argv[2]
    values = {}
    with open(path, newline="", encoding="utf-8-sig") as f:
        reader = csv.reader(f)
        header = next(reader)
        k = header.index(key)
        for row in reader:
            if len(row) <= k:
                continue
            if row[k] not in values:
                values[row[k]] = row[:k] + row[k + 1:]
    print(len(values))


if __name__ == "__main__":
    main()
