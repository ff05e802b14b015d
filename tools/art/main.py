# Regenerates every SVG of content/art: python3 tools/art/main.py
import sys, lib
import heroine, pickups, levels, ui
mods = [heroine, pickups, levels, ui]
for m in mods: m.build()
print(len(lib.MANIFEST), 'files')
