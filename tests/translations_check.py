#!/usr/bin/env python3
"""The Chinese translation against the texts the program shows.

Usage: translations_check.py LUPDATE SOURCE_DIR

Every text the code passes to the translation (as lupdate finds it) and
every resource text the program translates (dialog templates, command bar
tips) has a finished entry in res/brivo_zh_CN.ts with the values of its
source, and the file holds no entry for a text that is gone. For new code
texts, run lupdate into a scratch file as below and copy the new entries
across with their translations.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

LAYERS = ["platform", "settings", "colors", "picture", "canvas", "files", "app"]
# The string resources the command bar shows as tips (65003 is unused).
TIP_IDS = [65000, 65001, 65002, 65004, 65005, 65006, 65007]


def entries(ts_path):
    found = {}
    for ctx in ET.parse(ts_path).getroot().iter("context"):
        name = ctx.findtext("name")
        for m in ctx.iter("message"):
            t = m.find("translation")
            found[(name, m.findtext("source"))] = (t.text or "", t.get("type"),
                                                   m.findtext("extracomment") or "")
    return found


def code_texts(lupdate, src):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "code.ts")
        subprocess.run([lupdate, "-silent", "-locations", "none", "-source-language", "en",
                        "-target-language", "zh_CN", *LAYERS, "-ts", out],
                       cwd=src, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return entries(out)


def resource_texts(src):
    with open(os.path.join(src, "res", "resources.json"), encoding="utf-8") as f:
        res = json.load(f)
    texts = {("brivo::CommandBar", res["strings"][str(i)]) for i in TIP_IDS}
    for d in res["dialogs"].values():
        for text in [d["caption"]] + [c.get("text", "") for c in d["controls"]]:
            if text:
                texts.add(("brivo::Dialogs", text))
    return texts


def places(text):
    return set(re.findall(r"%[1-9]", text))


def main():
    lupdate, src = sys.argv[1], sys.argv[2]
    zh = entries(os.path.join(src, "res", "brivo_zh_CN.ts"))
    code = code_texts(lupdate, src)
    wanted = set(code) | resource_texts(src)
    problems = []
    for key in sorted(wanted - set(zh)):
        problems.append("no entry: %s %r" % key)
    for key in sorted(set(zh) - wanted):
        problems.append("entry for a text no longer shown: %s %r" % key)
    for key, (text, kind, _) in sorted(zh.items()):
        # A place the code's comment for translators names may be shown
        # instead of the source's own.
        optional = places(code.get(key, ("", None, ""))[2])
        source = places(key[1])
        if kind is not None or not text:
            problems.append("not translated (%s): %s %r" % (kind or "empty", *key))
        elif not source - optional <= places(text) <= source | optional:
            problems.append("values differ: %s %r -> %r" % (*key, text))
    for p in problems:
        print(p)
    print("%d texts, %d entries, %d problems" % (len(wanted), len(zh), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
