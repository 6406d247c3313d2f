#!/usr/bin/env python3
"""The manual page, rendered by man -l, against brivo --help and --version.

Usage: manual_page_check.py BRIVO_BINARY MANUAL_PAGE

man renders the page without a warning; it has the sections a manual page
needs; its synopsis is help's usage line; its OPTIONS section names the same
options and arguments as help, each with help's words; its footer names the
version the program prints. Exits 77 (skipped) when man is missing.
"""
import os
import re
import shutil
import subprocess
import sys

SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "ENVIRONMENT", "EXIT STATUS"]


def words(text):
    return " ".join(text.split())


def help_entries(help_text):
    """{'-h, --help': 'Displays ...', 'file': 'A BMP ...'} from help's Options and Arguments."""
    entries, section = {}, None
    for line in help_text.splitlines():
        if line in ("Options:", "Arguments:"):
            section = line
        elif section and line.startswith("  "):
            name, _, text = line.strip().partition("  ")
            entries[name] = words(text)
        elif not line.strip():
            section = None
    return entries


def manual_sections(rendered):
    sections, name = {}, None
    for line in rendered.splitlines():
        if line and not line[0].isspace():
            name = line.strip()
            sections[name] = []
        elif name:
            sections[name].append(line)
    return sections


def manual_entries(lines):
    """The tagged paragraphs of a section: a tag at the section's indent, its text
    at the next indent, on the tag's own line when the tag is short. Untagged
    paragraphs are left out."""
    def indent(line):
        return len(line) - len(line.lstrip())

    entries, tag = {}, None
    for i, line in enumerate(lines):
        if not line.strip():
            tag = None
        elif indent(line) == 7:
            short = re.fullmatch(r"(\S(?:.*\S)?)\s{2,}", line[7:14])
            if short and line[14:15].strip():
                tag = short.group(1)
                entries[tag] = words(line[14:])
            elif i + 1 < len(lines) and lines[i + 1].strip() and indent(lines[i + 1]) > 7:
                tag = line.strip()
                entries[tag] = ""
            else:
                tag = None
        elif tag is not None:
            entries[tag] = words(entries[tag] + " " + line)
    return entries


def main():
    brivo, page = sys.argv[1], sys.argv[2]
    if not shutil.which("man"):
        print("skipped: man is not installed")
        return 77
    env = dict(os.environ, LANG="C", LC_ALL="C", MANWIDTH="200")
    env.pop("DISPLAY", None)
    shown = subprocess.run(["man", "--warnings", "-l", page], env=env, capture_output=True, text=True)
    help_text = subprocess.run([brivo, "--help"], env=env, capture_output=True, text=True).stdout
    version = subprocess.run([brivo, "--version"], env=env, capture_output=True, text=True).stdout
    failed = []
    if shown.returncode != 0 or shown.stderr.strip():
        failed.append(f"man -l reports: {shown.stderr.strip() or shown.returncode}")
    sections = manual_sections(shown.stdout)
    failed += [f"no {s} section" for s in SECTIONS if s not in sections]

    usage = re.match(r"Usage: \S*brivo (.*)", help_text)
    synopsis = words(" ".join(sections.get("SYNOPSIS", [])))
    if not usage or synopsis != "brivo " + usage.group(1).strip():
        failed.append(f"the synopsis '{synopsis}' is not help's usage line")

    wanted = help_entries(help_text)
    documented = manual_entries(sections.get("OPTIONS", []))
    if not wanted:
        failed.append("help lists no options")
    for name, text in wanted.items():
        if name not in documented:
            failed.append(f"the manual page does not name {name}")
        elif not documented[name].startswith(text):
            failed.append(f"the manual page says '{documented[name]}' for {name}; help says '{text}'")
    failed += [f"the manual page names {n}, which help does not" for n in documented if n not in wanted]

    footer = shown.stdout.strip().splitlines()[-1] if shown.stdout.strip() else ""
    if not version.strip() or not footer.startswith(version.strip() + " "):
        failed.append(f"the footer '{footer}' does not name '{version.strip()}'")

    for f in failed:
        print("FAIL:", f)
    if not failed:
        print(f"the manual page names {', '.join(wanted)} as help does")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
