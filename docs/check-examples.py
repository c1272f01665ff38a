#!/usr/bin/env python3
"""Runs every shell example of the README, of the manual pages and of the
HTML manual, verbatim, and compares what each prints with what the text
shows under it.

    check-examples.py BIN_DIR SOURCE_DIR FILE...

An example is a line that starts with "$ " inside a ```sh block of a
Markdown file, inside an .EX/.EE block of a manual page, or inside a <pre>
block of an HTML page (as the browser shows it: tags dropped, entities
read); the lines after
it, up to the next "$ " line or the end of the block, are its output
(standard output and standard error together). Each runs with /bin/sh in a
scratch directory that holds docs/examples/ and, for the manual pages' sake,
its files at the top as well, with BIN_DIR first on the PATH, as the README
says to set it up. Blocks without a "$ " line are not examples.

The README's examples run where the sources are, so they must leave no file
behind: one that does fails, as the scratch directory shows.
"""

import html
import os
import re
import shutil
import subprocess
import sys
import tempfile


def roff_text(line):
    # What man shows for the few escapes the pages' examples use.
    for escape, text in (("\\-", "-"), ("\\(dq", '"'), ("\\(aq", "'"), ("\\~", " "), ("\\e", "\\")):
        line = line.replace(escape, text)
    return line


def html_blocks(text):
    for pre in re.finditer(r"<pre\b[^>]*>(.*?)</pre>", text, re.S):
        first = text.count("\n", 0, pre.start(1)) + 1
        shown = html.unescape(re.sub(r"<[^>]*>", "", pre.group(1)))
        yield [(first + i, line) for i, line in enumerate(shown.split("\n"))]


def blocks(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if path.endswith(".html"):
        yield from html_blocks(text)
        return
    lines = text.split("\n")
    manual = not path.endswith(".md")
    block = None
    for number, line in enumerate(lines, 1):
        if manual:
            if line.startswith(".EX"):
                block = []
            elif line.startswith(".EE"):
                yield block
                block = None
            elif block is not None and not line.startswith(".\\\""):
                block.append((number, roff_text(line)))
        else:
            if block is None and re.match(r"^```(sh|console|shell)\s*$", line):
                block = []
            elif block is not None and line.startswith("```"):
                yield block
                block = None
            elif block is not None:
                block.append((number, line))


def examples(path):
    for block in blocks(path):
        current = None
        for number, line in block:
            if line.startswith("$ "):
                if current:
                    yield current
                current = (number, line[2:], [])
            elif current is not None:
                current[2].append(line)
        if current:
            yield current


def tree(top):
    return {os.path.relpath(os.path.join(d, f), top)
            for d, _, files in os.walk(top) for f in files}


def main():
    bin_dir, source_dir, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    failures = 0
    count = 0
    for path in files:
        with tempfile.TemporaryDirectory(prefix="ostraven-examples.") as scratch:
            shutil.copytree(os.path.join(source_dir, "docs", "examples"),
                            os.path.join(scratch, "docs", "examples"))
            for name in os.listdir(os.path.join(scratch, "docs", "examples")):
                shutil.copy(os.path.join(scratch, "docs", "examples", name), scratch)
            env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""),
                       LC_ALL="C.UTF-8")
            before = tree(scratch)
            for number, command, expected in examples(path):
                count += 1
                run = subprocess.run(["/bin/sh", "-c", command], cwd=scratch, env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     timeout=60)
                got = run.stdout.decode("utf-8", "replace").rstrip("\n").split("\n")
                if got == [""]:
                    got = []
                if got != expected:
                    failures += 1
                    print(f"FAIL: {os.path.relpath(path, source_dir)}:{number}: $ {command}")
                    print("  shown:\n    " + "\n    ".join(expected))
                    print("  printed:\n    " + "\n    ".join(got))
            left = sorted(tree(scratch) - before)
            if left:
                failures += 1
                print(f"FAIL: {os.path.relpath(path, source_dir)}: the examples leave "
                      + ", ".join(left) + " behind")
    if count == 0:
        print("FAIL: no examples found")
        return 1
    print(f"{count} examples run, {failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
