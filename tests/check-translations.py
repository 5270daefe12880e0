#!/usr/bin/env python3
"""Checks that a translation covers every text of the program, finished and usable.

    check-translations.py LUPDATE TS_FILE SOURCE...

lupdate reads the sources into a copy of TS_FILE, so a text added to the code but not yet to the
translation shows as unfinished. Each translation must be finished, keep the source's placeholders
(%1, %2...) and, where the source has an Alt letter (&), have one too. Entries whose text left the
code (vanished or obsolete) must be gone from TS_FILE itself.
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def placeholders(text):
    return sorted(set(re.findall(r"%\d+", text)))


def has_mnemonic(text):
    return re.search(r"&[^&\s]", text.replace("&&", "")) is not None


def messages(root):
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            yield name, message.findtext("source") or "", message.find("translation")


def main():
    lupdate, ts_file, *sources = sys.argv[1:]
    problems = []
    for name, source, translation in messages(ET.parse(ts_file).getroot()):
        if translation is not None and translation.get("type") in ("vanished", "obsolete"):
            problems.append(f'{name}: "{source}" is no longer in the code; remove it (lupdate -no-obsolete)')

    with tempfile.TemporaryDirectory() as folder:
        copy = f"{folder}/check.ts"
        shutil.copyfile(ts_file, copy)
        subprocess.run([lupdate, "-silent", "-locations", "none", "-no-obsolete", *sources, "-ts", copy],
                       check=True)
        updated = ET.parse(copy).getroot()

    count = 0
    for name, source, translation in messages(updated):
        count += 1
        # A count's text (tr with %n) has one form for each plural the language has: each must be
        # there, keep the placeholders and say %n.
        forms = [f.text or "" for f in translation.iter("numerusform")] if translation is not None else []
        text = (translation.text or "") if translation is not None else ""
        if forms:
            text = forms[0]
        if translation is None or translation.get("type") == "unfinished" or not text.strip() \
                or any(not f.strip() for f in forms):
            problems.append(f'{name}: "{source}" has no finished translation')
        elif any(placeholders(source) != placeholders(f) or "%n" not in f for f in forms):
            problems.append(f'{name}: a plural form of "{source}" does not keep its placeholders and %n')
        elif placeholders(source) != placeholders(text):
            problems.append(f'{name}: "{text}" does not keep the placeholders of "{source}"')
        elif has_mnemonic(source) and not has_mnemonic(text):
            problems.append(f'{name}: "{text}" has no Alt letter (&) as "{source}" has')
    if count == 0:
        problems.append("lupdate found no texts in " + " ".join(sources))

    for problem in problems:
        print(f"{ts_file}: {problem}", file=sys.stderr)
    if problems:
        print("After changing texts: cmake --build build --target update_translations, then translate "
              "the new entries (Qt Linguist) and mark them finished.", file=sys.stderr)
        return 1
    print(f"{count} texts, all translated")
    return 0


if __name__ == "__main__":
    sys.exit(main())
