# Prints what openpyxl reads of a workbook, one line per sheet and per row:
# the sheet's title, frozen cell, filter range and whether its header is
# bold; then each row's cells as s:TEXT or n:NUMBER ("-" for none), with
# tab, line ends and backslash escaped. On standard error: each sheet's
# column widths.
import sys

import openpyxl


def cell(value):
    if value is None:
        return "-"
    if isinstance(value, str):
        text = value.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")
        return "s:" + text.replace("\r", "\\r")
    if isinstance(value, bool):
        return "b:" + str(value)
    if isinstance(value, int):
        return "n:" + str(value)
    return "?:" + repr(value)


book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    bold = all(c.font.b for c in sheet[1])
    print("\t".join(["sheet", sheet.title, str(sheet.freeze_panes), str(sheet.auto_filter.ref),
                     "bold" if bold else "plain"]))
    widths = [sheet.column_dimensions[c].width for c in "ABCDE"]
    print(" ".join(str(int(w)) for w in widths), file=sys.stderr)
    for row in sheet.iter_rows(values_only=True):
        print("\t".join(cell(v) for v in row))
