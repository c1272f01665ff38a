#!/usr/bin/env python3
"""Checks the operator's manual as the build lays it out.

    check-manual.py HELP_DIR RESOURCE_IDS_HEADER

- F1 opens the page at "topic-N", N = 0x20000 + a window's template number,
  so every IDD_ number in the resource header needs its element with that id.
- The page must open anywhere, offline: no script, and nothing loaded from
  another host (links to elsewhere in the text are fine).
- Every picture has alternative text and is laid out beside the page.
- Every link within the page leads to an element that exists.
- Every topic has its page beside the manual, topic-N.html, that opens the
  manual at the topic (for openers that drop the #fragment).
- The Contents give each part the number of its heading.
"""
import html.parser
import os
import re
import sys

HELP_TOPIC_BASE = 0x20000


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.ids = []
        self.faults = []
        self.images = []
        self.fragments = []

    def handle_starttag(self, tag, attrs):
        self.check(tag, dict(attrs))

    def handle_startendtag(self, tag, attrs):
        self.check(tag, dict(attrs))

    def check(self, tag, attrs):
        line = self.getpos()[0]
        where = f"line {line}: <{tag}>"
        if "id" in attrs:
            self.ids.append(attrs["id"])
        if tag in ("script", "iframe", "object", "embed", "base"):
            self.faults.append(f"{where} is not allowed: the page stays self-contained")
        for name, value in attrs.items():
            if name.startswith("on"):
                self.faults.append(f"{where} has an event handler, {name}")
            if value and re.match(r"\s*javascript:", value, re.I):
                self.faults.append(f"{where} has a javascript: address")
        # Anything the browser would fetch by itself must be local.
        fetched = [attrs.get(n) for n in ("src", "srcset", "data", "poster")]
        if tag == "link":
            fetched.append(attrs.get("href"))
        for value in filter(None, fetched):
            if re.match(r"\s*([a-z][a-z0-9+.-]*:|//)", value, re.I):
                self.faults.append(f"{where} loads {value} from elsewhere")
        if tag == "a" and attrs.get("href", "").startswith("#"):
            self.fragments.append((line, attrs["href"][1:]))
        if tag == "img":
            alt = (attrs.get("alt") or "").strip()
            if not alt:
                self.faults.append(f"{where} {attrs.get('src')} has no alternative text")
            self.images.append((line, attrs.get("src") or ""))


class Contents(html.parser.HTMLParser):
    """The numbers a browser shows beside the Contents' entries, as "3.1",
    and the numbers the headings they lead to carry."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.lists = []  # per open list: [ordered, count]
        self.in_nav = False
        self.shown = {}  # id: number shown in the Contents
        self.heading = None
        self.headings = {}  # id: heading text

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "nav":
            self.in_nav = True
        elif self.in_nav and tag in ("ol", "ul"):
            start = int(attrs.get("start", "1"))
            self.lists.append([tag == "ol", start - 1])
        elif self.in_nav and tag == "li" and self.lists:
            self.lists[-1][1] += 1
        elif self.in_nav and tag == "a" and attrs.get("href", "").startswith("#"):
            if all(ordered for ordered, _ in self.lists):
                self.shown[attrs["href"][1:]] = ".".join(str(n) for _, n in self.lists)
        elif tag in ("h2", "h3") and "id" in attrs:
            self.heading = [attrs["id"], ""]

    def handle_endtag(self, tag):
        if tag == "nav":
            self.in_nav = False
        elif self.in_nav and tag in ("ol", "ul"):
            self.lists.pop()
        elif tag in ("h2", "h3") and self.heading:
            self.headings[self.heading[0]] = self.heading[1]
            self.heading = None

    def handle_data(self, data):
        if self.heading:
            self.heading[1] += data


def contents_faults(text):
    contents = Contents()
    contents.feed(text)
    contents.close()
    faults = []
    for target, shown in contents.shown.items():
        heading = contents.headings.get(target, "")
        number = re.match(r"(\d+(?:\.\d+)*)\.?\s", heading)
        if number and number.group(1) != shown:
            faults.append(f"the Contents number #{target} {shown or 'not at all'}, "
                          f"its heading {number.group(1)}")
        elif not number and shown and target in contents.headings:
            faults.append(f"the Contents number #{target} {shown}, its heading not at all")
    return faults


def template_numbers(header):
    with open(header, encoding="utf-8") as f:
        return {m.group(1): int(m.group(2), 0)
                for m in re.finditer(r"\b(IDD_\w+)\s*=\s*(0x[0-9a-fA-F]+|\d+)", f.read())}


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    help_dir, header = sys.argv[1:]
    index = os.path.join(help_dir, "index.html")
    with open(index, encoding="utf-8") as f:
        text = f.read()
    if re.search(r"<\s*style[^>]*>[^<]*@import", text, re.I) or re.search(r"url\(\s*['\"]?\s*(https?:)?//", text, re.I):
        print("FAIL: the style sheet loads something from elsewhere", file=sys.stderr)
        return 1

    page = Page()
    page.feed(text)
    page.close()
    faults = page.faults

    seen = set()
    for i in page.ids:
        if i in seen:
            faults.append(f"id {i} is used twice")
        seen.add(i)

    windows = template_numbers(header)
    if not windows:
        faults.append(f"no IDD_ template numbers found in {header}")
    for name, number in sorted(windows.items()):
        topic = f"topic-{HELP_TOPIC_BASE + number}"
        if topic not in seen:
            faults.append(f"no element with id {topic}, the help topic of {name} ({number})")

        topic_page = os.path.join(help_dir, f"{topic}.html")
        refresh = f'<meta http-equiv="refresh" content="0; url=index.html#{topic}">'
        if not os.path.isfile(topic_page):
            faults.append(f"no page {topic_page} for the help topic of {name}")
        else:
            with open(topic_page, encoding="utf-8") as f:
                if refresh not in f.read():
                    faults.append(f"{topic_page} does not open index.html#{topic}")

    faults += contents_faults(text)

    for line, src in page.images:
        path = os.path.join(help_dir, src)
        if not src or not os.path.isfile(path):
            faults.append(f"line {line}: the picture {src!r} is not at {path}")

    for line, fragment in page.fragments:
        if fragment not in seen:
            faults.append(f"line {line}: the link #{fragment} leads nowhere")

    for fault in faults:
        print(f"FAIL: {fault}", file=sys.stderr)
    if faults:
        return 1
    print(f"{index}: {len(windows)} help topics, {len(page.images)} pictures, "
          f"{len(page.fragments)} links within the page: all present")
    return 0


if __name__ == "__main__":
    sys.exit(main())
