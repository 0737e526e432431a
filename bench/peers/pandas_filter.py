# The filter's peer: pandas on a DataFrame already loaded, only the masks
# timed. Prints "ms NAME VALUE" and "count NAME VALUE".
#   python3 pandas_filter.py CSV RUNS
import sys
import time

import pandas as pd

csv, runs = sys.argv[1], int(sys.argv[2])
df = pd.read_csv(csv)
masks = {
    "status": lambda: df["Статус"] == "Санируемый",
    "capital": lambda: df["Капитал"] > 100000000,
    "name": lambda: df["Название"].str.contains("ок", case=False, regex=False),
}
masks["three"] = lambda: masks["status"]() & masks["capital"]() & masks["name"]()
for name, mask in masks.items():
    least, count = float("inf"), -1
    for _ in range(runs):
        start = time.perf_counter()
        m = mask()
        least = min(least, (time.perf_counter() - start) * 1000)
        count = int(m.sum())
    print(f"ms pandas_{name} {least}")
    print(f"count pandas_{name} {count}")
