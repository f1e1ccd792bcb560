#!/usr/bin/env python3
"""Whole-process comparison of vekhost with `links2 -dump` over generated pages.

Generates pages of 100 KB to 16 MB from a mix of what real pages hold
(headings, paragraphs with links, emphasis and entities, lists, small tables,
preformatted blocks, rules), then runs both programs on each page in pairs and
prints the median time ratio and each one's peak resident memory.

    bench/links2-compare.py [--vekhost PATH] [--other-vekhost PATH] [--runs N]
                            [--sizes 100K,1M,...]

--other-vekhost runs a second build in the same pairs (before and after a
change on one machine in one run). links2 comes from Debian's links2 package;
peaks are taken with GNU time (Debian's time package) when it is installed.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

WORDS = ("the of and to in is that for it as was with be by on not he this are or his from at which "
         "but have an they you were her she there been one all we their has would when if so no will "
         "page layout browser handset screen network cache cookie download picture table column row "
         "section heading paragraph document element attribute value request response server client "
         "protocol message session stream buffer character encoding font text label focus scroll key "
         "pen tap select option form field button image frame colour border width height margin").split()
ENTITIES = ("&amp;", "&lt;", "&gt;", "&nbsp;", "&copy;", "&quot;", "&#8212;", "&#x263A;")


def sentence(rng, words):
    out = []
    for i in range(words):
        w = rng.choice(WORDS)
        r = rng.random()
        if r < 0.04:
            w = '<a href="page%d.html#s%d">%s %s</a>' % (rng.randrange(500), i, w, rng.choice(WORDS))
        elif r < 0.06:
            w = "<b>%s</b>" % w
        elif r < 0.08:
            w = "<i>%s</i>" % w
        elif r < 0.10:
            w = rng.choice(ENTITIES) + w
        out.append(w)
    return " ".join(out).capitalize() + "."


def block(rng, n):
    r = rng.random()
    if r < 0.08:
        return "<h1>Chapter %d</h1>\n" % n if r < 0.02 else "<h2>Section %d %s</h2>\n" % (n, rng.choice(WORDS))
    if r < 0.60:
        return "<p>%s</p>\n" % " ".join(sentence(rng, rng.randrange(6, 22)) for _ in range(rng.randrange(1, 5)))
    if r < 0.72:
        items = "".join("<li>%s</li>\n" % sentence(rng, rng.randrange(3, 12)) for _ in range(rng.randrange(2, 7)))
        return "<ul>\n%s</ul>\n" % items
    if r < 0.82:
        rows = []
        for _ in range(rng.randrange(2, 6)):
            cells = "".join("<td>%s</td>" % sentence(rng, rng.randrange(1, 5)) for _ in range(3))
            rows.append("<tr>%s</tr>\n" % cells)
        return '<table border="1">\n%s</table>\n' % "".join(rows)
    if r < 0.90:
        lines = "\n".join("  %s = %s(%d);" % (rng.choice(WORDS), rng.choice(WORDS), rng.randrange(100))
                          for _ in range(rng.randrange(2, 9)))
        return "<pre>%s\n</pre>\n" % lines.replace("<", "&lt;")
    if r < 0.94:
        return "<hr>\n"
    return "%s<br>%s<br>\n" % (sentence(rng, 8), sentence(rng, 5))


def make_page(size, seed=1):
    rng = random.Random(seed)
    parts = ["<html><head><title>Generated page</title></head><body>\n"]
    total = len(parts[0])
    n = 0
    while total < size:
        b = block(rng, n)
        parts.append(b)
        total += len(b)
        n += 1
    parts.append("</body></html>\n")
    return "".join(parts)


# A child's peak as the kernel reports it to this script includes the
# resident size of the forked interpreter before the exec (some 10 MB), which
# hides the peaks of small pages; GNU time reports the peak of its own child,
# forked from a small program.
GNU_TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None


def run(cmd, peak_file):
    """Runs cmd, returns (seconds, peak resident kB)."""
    wrapped = [GNU_TIME, "-f", "%M", "-o", peak_file] + cmd if GNU_TIME else cmd
    start = time.perf_counter()
    proc = subprocess.Popen(wrapped, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: %s" % " ".join(cmd))
    if GNU_TIME:
        with open(peak_file) as f:
            return seconds, int(f.read().split()[-1])
    return seconds, usage.ru_maxrss


def parse_size(text):
    scale = {"K": 1000, "M": 1000 * 1000}
    return int(float(text[:-1]) * scale[text[-1]]) if text[-1] in scale else int(text)


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser()
    ap.add_argument("--vekhost", default=os.path.join(top, "build/release/bin/vekhost"))
    ap.add_argument("--other-vekhost")
    ap.add_argument("--runs", type=int, default=9)
    ap.add_argument("--sizes", default="100K,400K,1M,4M,16M")
    args = ap.parse_args()
    links2 = shutil.which("links2") or sys.exit("links2 not found (Debian package links2)")
    programs = [("vekhost", args.vekhost)] + ([("other", args.other_vekhost)] if args.other_vekhost else [])
    with tempfile.TemporaryDirectory() as tmp:
        save = os.path.join(tmp, "save")
        print("%-6s %-8s %9s %9s %8s %8s" % ("page", "program", "median s", "/links2", "peak MB", "links2"))
        for size_text in args.sizes.split(","):
            path = os.path.join(tmp, "page-%s.html" % size_text)
            with open(path, "w") as f:
                f.write(make_page(parse_size(size_text)))
            commands = [(name, [exe, "--save-dir", save, path]) for name, exe in programs]
            commands.append(("links2", [links2, "-dump", path]))
            times = {name: [] for name, _ in commands}
            peaks = {name: 0 for name, _ in commands}
            for _ in range(args.runs):
                for name, cmd in commands:
                    seconds, peak = run(cmd, os.path.join(tmp, "peak"))
                    times[name].append(seconds)
                    peaks[name] = max(peaks[name], peak)
            base = statistics.median(times["links2"])
            for name, _ in commands[:-1]:
                median = statistics.median(times[name])
                print("%-6s %-8s %9.3f %9.2f %8.1f %8.1f" % (size_text, name, median, median / base,
                                                           peaks[name] / 1024, peaks["links2"] / 1024))
            print("%-6s %-8s %9.3f" % (size_text, "links2", base))


if __name__ == "__main__":
    main()
