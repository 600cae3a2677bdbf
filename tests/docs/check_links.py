#!/usr/bin/env python3
"""Checks the links of the project's Markdown pages.

Usage: check_links.py [ROOT]

Every relative link and image in README.md, CHANGELOG.md and docs/*.md under
ROOT (default: the current folder) must name a file or folder that exists
inside ROOT, and a "#fragment" must name a heading of the target page
(GitHub's anchors: lower case, punctuation dropped, spaces made hyphens, a
repeated heading numbered -1, -2, ...) or, in an HTML page, an id or name.
Links with a scheme (https:, http:, mailto:, ...) are not followed. Code
blocks and code spans are skipped. Each broken link is printed as
FILE:LINE: TARGET: REASON, and the exit status is 1 when there is any.
"""

import html
import os
import re
import sys
import unicodedata
from urllib.parse import unquote

PAGES = ["README.md", "CHANGELOG.md", "docs/*.md"]

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
ATX_HEADING = re.compile(r"^ {0,3}(#{1,6})(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$")
SETEXT_UNDERLINE = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
CODE_SPAN = re.compile(r"(`+)(.+?)(?<!`)\1(?!`)")
REFERENCE_DEFINITION = re.compile(r"^ {0,3}\[([^\]]+)\]:[ \t]*(<[^>]*>|\S+)")
FULL_REFERENCE = re.compile(r"!?\[([^\]]*)\]\[([^\]]*)\]")
HTML_LINK = re.compile(r"<(?:a|img)\b[^>]*?\b(?:href|src)\s*=\s*[\"']([^\"']*)[\"']", re.IGNORECASE)
HTML_ANCHOR = re.compile(r"<[a-z][^>]*?\b(?:id|name)\s*=\s*[\"']([^\"']*)[\"']", re.IGNORECASE)
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def source_lines(text):
    """(line number, line, line with its code spans blanked) of every line
    outside fenced code blocks."""
    fence = None
    for number, line in enumerate(text.splitlines(), 1):
        match = FENCE.match(line)
        if fence:
            if match and match.group(1)[0] == fence[0] and len(match.group(1)) >= len(fence):
                fence = None
            continue
        if match:
            fence = match.group(1)
            continue
        yield number, line, CODE_SPAN.sub(lambda m: " " * len(m.group(0)), line)


def slug(heading):
    """The anchor GitHub gives a heading's text."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)  # links and images: their text
    text = re.sub(r"<[^>]+>", "", text)  # inline HTML
    text = text.replace("`", "").replace("*", "")
    text = html.unescape(text).strip().lower()
    kept = "".join(c for c in text if c in " -" or unicodedata.category(c)[0] in "LMN" or unicodedata.category(c) == "Pc")
    return kept.replace(" ", "-")


def anchors_of_markdown(text):
    anchors, seen = set(), {}
    previous = None
    for _, line, _ in source_lines(text):
        title = None
        match = ATX_HEADING.match(line)
        if match:
            title = match.group(2) or ""
        elif previous and previous.strip() and SETEXT_UNDERLINE.match(line) and not previous.lstrip().startswith(("|", "-", "*", ">")):
            title = previous.strip()
        if title is not None:
            base = slug(title)
            count = seen.get(base, 0)
            seen[base] = count + 1
            anchors.add(base if count == 0 else "%s-%d" % (base, count))
        anchors.update(HTML_ANCHOR.findall(line))
        previous = None if match else line
    return anchors


def inline_targets(line):
    """(column, target) of each inline link or image: [text](target "title")."""
    index = 0
    while True:
        start = line.find("](", index)
        if start < 0:
            return
        position, depth = start + 2, 0
        while position < len(line):
            char = line[position]
            if char == "\\":
                position += 2
                continue
            if char == "(":
                depth += 1
            elif char == ")":
                if depth == 0:
                    break
                depth -= 1
            position += 1
        inside = line[start + 2 : position].strip()
        if inside.startswith("<") and ">" in inside:
            target = inside[1 : inside.index(">")]
        else:
            target = inside.split()[0] if inside.split() else ""
        yield start, target
        index = position


class Checker:
    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.anchor_cache = {}
        self.problems = []

    def anchors(self, path):
        if path not in self.anchor_cache:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            if path.lower().endswith((".md", ".markdown")):
                self.anchor_cache[path] = anchors_of_markdown(text)
            else:
                self.anchor_cache[path] = set(HTML_ANCHOR.findall(text))
        return self.anchor_cache[path]

    def report(self, page, number, target, reason):
        self.problems.append("%s:%d: %s: %s" % (os.path.relpath(page, self.root), number, target, reason))

    def check_target(self, page, number, target):
        if not target:
            self.report(page, number, "()", "empty link")
            return
        if SCHEME.match(target) or target.startswith("//"):
            return  # https:, http:, mailto: and the like are not followed
        path_part, _, fragment = target.partition("#")
        path_part = unquote(path_part.split("?")[0])
        if not path_part:
            resolved = page
        elif path_part.startswith("/"):
            resolved = os.path.normpath(os.path.join(self.root, path_part.lstrip("/")))
        else:
            resolved = os.path.normpath(os.path.join(os.path.dirname(page), path_part))
        real = os.path.realpath(resolved)
        if real != self.root and not real.startswith(self.root + os.sep):
            self.report(page, number, target, "points outside the repository")
            return
        if not os.path.exists(resolved):
            self.report(page, number, target, "no such file or folder")
            return
        if not fragment:
            return
        if os.path.isdir(resolved) or not resolved.lower().endswith((".md", ".markdown", ".html", ".htm")):
            return  # line anchors of source files and the like are GitHub's own
        if unquote(fragment) not in self.anchors(resolved):
            self.report(page, number, target, "no heading or anchor #%s in %s" % (unquote(fragment), os.path.relpath(resolved, self.root)))

    def check_page(self, page):
        with open(page, encoding="utf-8", errors="replace") as f:
            text = f.read()
        lines = list(source_lines(text))
        definitions = {}
        for number, _, line in lines:
            match = REFERENCE_DEFINITION.match(line)
            if match:
                definitions[match.group(1).strip().lower()] = (number, match.group(2).strip("<>"))
        for number, _, line in lines:
            if REFERENCE_DEFINITION.match(line):
                continue
            for _, target in inline_targets(line):
                self.check_target(page, number, target)
            for target in HTML_LINK.findall(line):
                self.check_target(page, number, html.unescape(target))
            for match in FULL_REFERENCE.finditer(line):
                label = (match.group(2) or match.group(1)).strip().lower()
                if label not in definitions:
                    self.report(page, number, "[%s]" % label, "no reference definition")
        for number, target in definitions.values():
            self.check_target(page, number, target)


def pages(root):
    found = []
    for pattern in PAGES:
        folder, _, name = pattern.rpartition("/")
        base = os.path.join(root, folder)
        if "*" in name:
            if os.path.isdir(base):
                suffix = name.replace("*", "")
                found += sorted(os.path.join(base, n) for n in os.listdir(base) if n.endswith(suffix))
        elif os.path.isfile(os.path.join(base, name)):
            found.append(os.path.join(base, name))
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else "."
    checker = Checker(root)
    checked = pages(checker.root)
    if not checked:
        print("check_links: no pages under %s" % checker.root, file=sys.stderr)
        return 1
    for page in checked:
        checker.check_page(page)
    for problem in checker.problems:
        print(problem)
    if checker.problems:
        print("check_links: %d broken link(s) in %d page(s)" % (len(checker.problems), len(checked)), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
