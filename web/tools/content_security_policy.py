#!/usr/bin/env python3
"""Writes the strictest Content-Security-Policy under which the page still works, for a school
server that wants one: its inline scripts by their SHA-256 hashes (which change with every build of
the page), WebAssembly, the inline styles the page's layout is written in, and its own files.

Usage: content_security_policy.py PAGE.html OUT.txt
"""
import base64
import hashlib
import re
import sys
from pathlib import Path

SCRIPT = re.compile(r"<script\b[^>]*>(.*?)</script>", re.S | re.I)


def policy(page):
    """The policy for the page's text: one directive after the other, as the header's value."""
    hashes = [
        "'sha256-%s'" % base64.b64encode(hashlib.sha256(script.encode("utf-8")).digest()).decode("ascii")
        for script in SCRIPT.findall(page)
    ]
    if not hashes:
        sys.exit("content_security_policy.py: the page has no inline script")
    return "; ".join([
        "default-src 'self'",
        # The core is WebAssembly, compiled in the page from the bytes the script holds.
        "script-src " + " ".join(hashes + ["'wasm-unsafe-eval'"]),
        # The service worker that keeps the page for offline use.
        "worker-src 'self'",
        # Every control is placed by a style attribute; styles cannot run code.
        "style-src 'self' 'unsafe-inline'",
        # The tab's icon and the saved picture are data: and blob: addresses; the core's script
        # first tries to fetch its WebAssembly from a data: address.
        "img-src 'self' data: blob:",
        "connect-src 'self' data:",
    ])


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    page = Path(sys.argv[1]).read_text(encoding="utf-8")
    Path(sys.argv[2]).write_text(policy(page) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
