#!/usr/bin/env python3
"""Checks the include graph of the program's own code: every include goes down
the layers (base <- exif <- sweep <- geotag, places <- output <- app, cli),
and no files include each other in a loop."""
import os
import re
import sys

LAYERS = {"base": 0, "exif": 1, "sweep": 2, "geotag": 3, "places": 3,
          "output": 4, "app": 5, "cli": 5}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main(root):
    files = {}
    for folder in LAYERS:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith((".h", ".cc")):
                    path = os.path.relpath(os.path.join(dirpath, name), root)
                    files[path] = open(os.path.join(root, path),
                                       encoding="utf-8", errors="replace").read()
    problems = []
    graph = {}
    for path, text in files.items():
        folder = path.split(os.sep)[0]
        graph[path] = []
        for included in INCLUDE.findall(text):
            # A bare name is a file of the same folder.
            target = included if "/" in included else os.path.join(
                os.path.dirname(path), included)
            if target not in files:
                continue  # generated headers, tests' support, Qt's ui_ files
            graph[path].append(target)
            to = target.split(os.sep)[0]
            if LAYERS[to] > LAYERS[folder] or (
                    LAYERS[to] == LAYERS[folder] and to != folder):
                problems.append(f"{path} includes {target}: upward or across")
    # Loops, on headers and their own sources taken as one unit.
    def unit(path):
        return os.path.splitext(path)[0]
    units = {}
    for path, targets in graph.items():
        units.setdefault(unit(path), set()).update(
            unit(t) for t in targets if unit(t) != unit(path))
    state = {}

    def visit(node, stack):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(units.get(node, ())):
            if state.get(nxt) == 1:
                loop = stack[stack.index(nxt):] + [nxt]
                problems.append("include loop: " + " -> ".join(loop))
            elif nxt not in state:
                visit(nxt, stack)
        stack.pop()
        state[node] = 2

    for node in sorted(units):
        if node not in state:
            visit(node, [])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
