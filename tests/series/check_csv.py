#!/usr/bin/env python3
"""Reads a series' CSV file as a German spreadsheet would and compares every cell with the exact values.

Usage: check_csv.py CSV VALUES [--libreoffice]

VALUES is the JSON that series-csv-sample writes beside the CSV: the headings, each column's
decimals and every row's exact values (null for an empty cell).

Without --libreoffice the file is parsed with Python's csv module (";" between fields, decimal comma).
With it, headless LibreOffice Calc imports the file as a German user's double click does (UTF-8,
semicolon, German locale) and saves it as a flat OpenDocument spreadsheet, whose cells must be
numbers, not text. Exits 77 (skipped) when LibreOffice is not installed.
"""
import csv
import io
import json
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

SKIPPED = 77
# Digits, a decimal comma, an ASCII minus: nothing a spreadsheet would take for text.
CELL = re.compile(r"^-?[0-9]+(,[0-9]+)?$")
# LibreOffice's import: field separator ";" (59), text delimiter '"' (34), UTF-8 (76), from line 1,
# standard cell formats, German locale (1031).
CSV_IMPORT = "CSV:59,34,76,1,,1031"
NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}

failures = []


def fail(message):
    failures.append(message)


def check_cell(where, text, value, decimals):
    """A cell's text against its exact value: empty for none, else the value rounded to the decimals."""
    if value is None:
        if text != "":
            fail(f"{where}: {text!r} where the cell should be empty")
        return
    if not CELL.match(text):
        fail(f"{where}: {text!r} is not a plain number with a decimal comma")
        return
    written = text.split(",")
    if (len(written[1]) if len(written) == 2 else 0) != decimals:
        fail(f"{where}: {text!r} should have {decimals} decimals")
    number = float(text.replace(",", "."))
    if abs(number - value) > 0.5 * 10 ** -decimals * (1 + 1e-9):
        fail(f"{where}: {text!r} is not {value} rounded to {decimals} decimals")


def check_python(data, expect):
    if not data.startswith(b"\xef\xbb\xbf"):
        fail("no UTF-8 byte order mark")
    text = data.decode("utf-8-sig")
    if re.search(r"(?<!\r)\n", text) or re.search(r"\r(?!\n)", text):
        fail("a line does not end in CR LF")
    rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=";"))
    if rows[0] != expect["headings"]:
        fail(f"header {rows[0]} is not {expect['headings']}")
    if len(rows) - 1 != len(expect["rows"]):
        fail(f"{len(rows) - 1} rows, not {len(expect['rows'])}")
    for r, (cells, values) in enumerate(zip(rows[1:], expect["rows"]), start=1):
        if len(cells) != len(values):
            fail(f"row {r}: {len(cells)} fields, not {len(values)}")
            continue
        for c, (cell, value, decimals) in enumerate(zip(cells, values, expect["decimals"])):
            check_cell(f"row {r}, {expect['headings'][c]}", cell, value, decimals)


def spreadsheet_rows(fods):
    """Each row of the first sheet as a list of (value type, value, text), repeated cells expanded."""
    root = ET.parse(fods).getroot()
    sheet = root.find(".//table:table", NS)
    rows = []
    for row in sheet.findall("table:table-row", NS):
        cells = []
        for cell in row.findall("table:table-cell", NS):
            repeat = int(cell.get(f"{{{NS['table']}}}number-columns-repeated", "1"))
            kind = cell.get(f"{{{NS['office']}}}value-type")
            value = cell.get(f"{{{NS['office']}}}value")
            text = "".join(p.text or "" for p in cell.findall("text:p", NS))
            cells.extend([(kind, value, text)] * min(repeat, 100))
        rows.append(cells)
    return rows


def check_libreoffice(path, expect):
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if not soffice:
        print("LibreOffice is not installed: skipped")
        sys.exit(SKIPPED)
    with tempfile.TemporaryDirectory() as tmp:
        # A profile of its own, so that a LibreOffice the user has open is left alone.
        profile = Path(tmp, "profile").as_uri()
        subprocess.run([soffice, f"-env:UserInstallation={profile}", "--headless", "--norestore",
                        f"--infilter={CSV_IMPORT}", "--convert-to", "fods", "--outdir", tmp, str(path)],
                       check=True, timeout=600, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        rows = spreadsheet_rows(Path(tmp, Path(path).stem + ".fods"))
    headings = [text for _, _, text in rows[0][: len(expect["headings"])]]
    if headings != expect["headings"]:
        fail(f"LibreOffice reads the header as {headings}")
    for r, values in enumerate(expect["rows"], start=1):
        cells = rows[r] + [(None, None, "")] * len(values)
        for c, (value, decimals) in enumerate(zip(values, expect["decimals"])):
            kind, number, text = cells[c]
            where = f"row {r}, {expect['headings'][c]}"
            if value is None:
                if kind is not None:
                    fail(f"{where}: LibreOffice reads {text!r} where the cell is empty")
            elif kind != "float":
                fail(f"{where}: LibreOffice reads {text!r} as {kind}, not as a number")
            elif abs(float(number) - value) > 0.5 * 10 ** -decimals * (1 + 1e-9):
                fail(f"{where}: LibreOffice reads {number}, which is not {value} rounded to {decimals} decimals")


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "--libreoffice"):
        sys.exit(__doc__)
    path = Path(sys.argv[1])
    expect = json.loads(Path(sys.argv[2]).read_text(encoding="utf-8"))
    if len(sys.argv) == 4:
        check_libreoffice(path, expect)
    else:
        check_python(path.read_bytes(), expect)
    for message in failures:
        print(message)
    if failures:
        sys.exit(1)
    print(f"{len(expect['rows'])} rows of {len(expect['headings'])} cells as expected")


if __name__ == "__main__":
    main()
