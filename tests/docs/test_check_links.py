#!/usr/bin/env python3
"""check_links.py passes a tree whose links hold and names, with file and
line, each link of a tree that does not."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_links.py")

GOOD_README = """# Title

[Manual](docs/manual.md#the-tuner-tab) and ![a picture](docs/screenshots/a.png)
[Here](#title), [changes](CHANGELOG.md#a-b--c), [outside](https://example.org/x), [mail](mailto:a@b.c)
`[code span](missing.md)`

```
[fenced](missing.md)
```
"""

GOOD_MANUAL = """# Manual

## The `Tuner` tab

![picture](screenshots/a.png) [back](../README.md#title) [ref][r]

[r]: ../CHANGELOG.md
"""


class CheckLinksTest(unittest.TestCase):
    def make_tree(self, readme, manual):
        root = tempfile.mkdtemp(prefix="check_links_")
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", root], check=True))
        os.makedirs(os.path.join(root, "docs", "screenshots"))
        files = {"README.md": readme, "CHANGELOG.md": "# Changes\n\n## A, b & c!\n",
                 "docs/manual.md": manual, "docs/screenshots/a.png": ""}
        for name, text in files.items():
            with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                f.write(text)
        return root

    def run_checker(self, root):
        return subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True, timeout=30)

    def test_links_that_hold_pass(self):
        result = self.run_checker(self.make_tree(GOOD_README, GOOD_MANUAL))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout, "")

    def test_each_broken_link_is_named_with_file_and_line(self):
        readme = GOOD_README + "\n[gone](docs/gone.md) ![gone](docs/screenshots/b.png)\n[anchor](docs/manual.md#no-such-heading)\n"
        manual = GOOD_MANUAL.replace("#title", "#titel")
        result = self.run_checker(self.make_tree(readme, manual))
        self.assertEqual(result.returncode, 1)
        lines = result.stdout.splitlines()
        self.assertIn("README.md:11: docs/gone.md: no such file or folder", lines)
        self.assertIn("README.md:11: docs/screenshots/b.png: no such file or folder", lines)
        self.assertIn("README.md:12: docs/manual.md#no-such-heading: no heading or anchor #no-such-heading in docs/manual.md", lines)
        self.assertIn(os.path.join("docs", "manual.md") + ":5: ../README.md#titel: no heading or anchor #titel in README.md", lines)
        self.assertEqual(len(lines), 4, result.stdout)


if __name__ == "__main__":
    unittest.main()
