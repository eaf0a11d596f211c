#!/usr/bin/env python3
'''Writes a plug-in's help document (the XML the help engine reads) from the
family's readable help source (TOML).

    make_help_document.py filter|panel <output.xml> <source.toml>...

The source holds one table per block type (or per panel factory):

    [FilterGain]
    brief = "Multiplies every value by a gain."      # required, one line
    detailed = """...                                # a short paragraph,
    ..."""                                           # wrapped as wanted
    keywords = ["gain", "scale"]
    running-mode = "host-and-embedded"               # any further key is
    deprecated = "Use FilterAffine."                 # written as it is

    [FilterGain.inputs]
    in = { brief = "Values to scale", datatype = "matrix" }
    [FilterGain.outputs]
    out = "Scaled values"                            # a text: the brief alone
    [FilterGain.properties]
    gain = { brief = "The factor", dataunit = "1" }

A plug-in that gathers types of several families names their sources; a
type described in several sources takes its table from the last one.

Any further key becomes an element of that name: a table a nested element,
a list repeated elements, and a key starting with "@" an attribute of the
element it is in. A key "+" holds a list of tables whose entries are written
in that order, for elements of several names that must interleave (the
arguments of a block's code-generation functions). Pins named "acc#1", "acc#2"
(or "acc[0]", "acc[1]") are described once, as "acc".
'''

import sys
import tomllib
import xml.etree.ElementTree as ET

SECTIONS = (("inputs", "inputpins", "pin"), ("outputs", "outputpins", "pin"),
            ("properties", "properties", "property"))


class SourceError(Exception):
    pass


def text_of(value, where):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (str, int, float)):
        return str(value)
    raise SourceError(f"{where}: expected a text or a number, found {type(value).__name__}")


def add_entries(parent, table, where):
    for key, value in table.items():
        if key == "+":
            if not isinstance(value, list) or not all(isinstance(i, dict) for i in value):
                raise SourceError(f"{where}.+: expected a list of tables")
            for item in value:
                add_entries(parent, item, f"{where}.+")
        elif key.startswith("@"):
            parent.set(key[1:], text_of(value, f"{where}.{key}"))
        elif isinstance(value, dict):
            add_entries(ET.SubElement(parent, key), value, f"{where}.{key}")
        elif isinstance(value, list):
            for item in value:
                child = ET.SubElement(parent, key)
                if isinstance(item, dict):
                    add_entries(child, item, f"{where}.{key}")
                else:
                    child.text = text_of(item, f"{where}.{key}")
        else:
            ET.SubElement(parent, key).text = text_of(value, f"{where}.{key}")


def add_named(parent, tag, name, entry, where):
    if isinstance(entry, str):
        entry = {"brief": entry}
    if not isinstance(entry, dict):
        raise SourceError(f"{where}: expected a text or a table")
    if not str(entry.get("brief", "")).strip():
        raise SourceError(f"{where}: no brief")
    element = ET.SubElement(parent, tag, name=name, dynamicname=name)
    add_entries(element, entry, where)


def add_type(root, kind, name, entry, where):
    if not isinstance(entry, dict):
        raise SourceError(f"{where}: expected a table")
    if not str(entry.get("brief", "")).strip():
        raise SourceError(f"{where}: no brief")
    element = ET.SubElement(root, kind, name=name + ("Panel" if kind == "panel" else ""))
    rest = dict(entry)
    for key in ("brief", "detailed", "deprecated"):
        if key in rest:
            # Paragraphs may be wrapped in the source; the page flows them.
            text = text_of(rest.pop(key), f"{where}.{key}")
            ET.SubElement(element, key).text = " ".join(text.split())
    keywords = rest.pop("keywords", [])
    if not isinstance(keywords, list):
        raise SourceError(f"{where}.keywords: expected a list")
    if keywords:
        words = ET.SubElement(element, "keywords")
        for word in keywords:
            ET.SubElement(words, "keyword").text = text_of(word, f"{where}.keywords")
    sections = {source: rest.pop(source, {}) for source, _, _ in SECTIONS}
    add_entries(element, rest, where)
    for source, tag, child in SECTIONS:
        table = sections[source]
        if not isinstance(table, dict):
            raise SourceError(f"{where}.{source}: expected a table")
        if not table:
            continue
        group = ET.SubElement(element, tag)
        for pin, pin_entry in table.items():
            add_named(group, child, pin, pin_entry, f"{where}.{source}.{pin}")


def make_document(kind, sources):
    types = {}
    for source in sources:
        with open(source, "rb") as file:
            for name, entry in tomllib.load(file).items():
                types[name] = (entry, f"{source}: {name}")
    root = ET.Element("help")
    for name, (entry, where) in types.items():
        add_type(root, kind, name, entry, where)
    ET.indent(root, "\t")
    return ET.tostring(root, encoding="unicode") + "\n"


def main(argv):
    if len(argv) < 4 or argv[1] not in ("filter", "panel"):
        print(__doc__.splitlines()[3].strip(), file=sys.stderr)
        return 2
    try:
        text = make_document(argv[1], argv[3:])
    except (OSError, tomllib.TOMLDecodeError, SourceError) as error:
        print(f"make_help_document: {error}", file=sys.stderr)
        return 1
    with open(argv[2], "w", encoding="utf-8") as file:
        file.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
