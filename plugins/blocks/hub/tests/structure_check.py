#!/usr/bin/env python3
"""The structure of the sensor-hub families, checked on the tree and the build.

  structure_check.py layers <hub folder>
      a layer includes only the headers of the layers below it, in the order
      of HUB_FOLDERS in the folder's CMakeLists.txt
  structure_check.py c-pairs <nm> <static library>...
      no two objects of a C library call each other
  structure_check.py size <folder> <most lines>
      the folder's files hold fewer lines than that
  structure_check.py links <link list> <hub folder>...
      no target outside the hub folders links a chip's block library, directly
      or through other targets (the list is written by hub_write_link_list)
Each prints what breaks the rule and exits with 1 then.
"""

import os
import re
import subprocess
import sys

# Targets outside the hub folders that are device plug-ins or benchmarks on a
# chip's framework build by their nature: the tool bar's test devices and the
# hub benchmarks.
LINKS_ALLOWED = {
    "WeftPluginKXTEST", "WeftPluginKXTESTB", "WeftPluginPlainDesigners",
    "WeftPluginKXTEST_2_0_0", "WeftPluginKXTEST_0_9_0", "HubBench", "HublineFlowBench",
}

INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')


def layer_folders(hub):
    text = open(os.path.join(hub, "CMakeLists.txt")).read()
    match = re.search(r"set\(HUB_FOLDERS([^)]*)\)", text)
    if not match:
        raise SystemExit("no HUB_FOLDERS in " + hub + "/CMakeLists.txt")
    return match.group(1).split()


def files_under(folder):
    for path, _, names in os.walk(folder):
        for name in sorted(names):
            yield os.path.join(path, name)


def check_layers(hub):
    layers = layer_folders(hub)
    owner = {}
    for index, layer in enumerate(layers):
        include = os.path.join(hub, layer, "include")
        for path in files_under(include):
            owner[os.path.relpath(path, include)] = index
    found = set()
    for index, layer in enumerate(layers):
        for part in ("include", "src"):
            for path in files_under(os.path.join(hub, layer, part)):
                with open(path, errors="replace") as source:
                    for line in source:
                        match = INCLUDE.match(line)
                        if match and owner.get(match.group(1), -1) > index:
                            found.add(os.path.relpath(path, hub) + ": " + match.group(1))
    return ["includes a higher layer: " + item for item in sorted(found)]


def check_c_pairs(nm, libraries):
    faults = []
    for library in libraries:
        output = subprocess.run([nm, "-P", "-A", library], check=True, capture_output=True,
                                text=True).stdout
        defined, used = {}, {}
        for line in output.splitlines():
            # "<library>[<object>]: <symbol> <kind> [<value> <size>]"
            where, _, rest = line.partition("]: ")
            fields = rest.split()
            if len(fields) < 2:
                continue
            member = where.rpartition("[")[2]
            symbol, kind = fields[0], fields[1]
            if kind == "U":
                used.setdefault(member, set()).add(symbol)
            elif kind in "TDBR":
                defined.setdefault(symbol, member)
        calls = {(member, defined[symbol]) for member, symbols in used.items()
                 for symbol in symbols if symbol in defined and defined[symbol] != member}
        for first, second in sorted(calls):
            if first < second and (second, first) in calls:
                faults.append(f"{os.path.basename(library)}: {first} and {second} call each other")
    return faults


def check_size(folder, most):
    lines = 0
    for path in files_under(folder):
        with open(path, "rb") as source:
            lines += source.read().count(b"\n")
    if lines >= most:
        return [f"{folder} holds {lines} lines, {most} at most are allowed"]
    return []


def check_links(link_list, hub_folders):
    chips, links, where = set(), {}, {}
    for line in open(link_list):
        fields = line.split()
        if fields[0] == "chip-blocks":
            chips.add(fields[1])
        elif fields[0] == "target":
            where[fields[1]] = fields[2]
            links[fields[1]] = fields[3:]
    if not chips:
        return ["no chip block library listed in " + link_list]

    def closure(target, seen):
        for linked in links.get(target, []):
            if linked not in seen:
                seen.add(linked)
                closure(linked, seen)
        return seen

    faults = []
    for target, folder in sorted(where.items()):
        if target in LINKS_ALLOWED or any(folder.startswith(hub) for hub in hub_folders):
            continue
        reached = sorted(closure(target, set()) & chips)
        if reached:
            faults.append(f"{target} ({folder}) links {', '.join(reached)}")
    return faults


def main(arguments):
    if len(arguments) < 2:
        raise SystemExit(__doc__)
    rule, rest = arguments[0], arguments[1:]
    if rule == "layers":
        faults = check_layers(rest[0])
    elif rule == "c-pairs":
        faults = check_c_pairs(rest[0], rest[1:])
    elif rule == "size":
        faults = check_size(rest[0], int(rest[1]))
    elif rule == "links":
        faults = check_links(rest[0], rest[1:])
    else:
        raise SystemExit("unknown rule " + rule)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
