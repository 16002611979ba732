#!/usr/bin/env python3
"""Turns the shared data files into code for both editions.

Every JSON file here (de.json, look.json) holds what the window and the page show alike. This
script writes, for a file NAME.json with the namespace NS given on the command line:

  --cpp DIR   DIR/SharedNs.h (SharedTexts.h, SharedLook.h): the C++ namespace NS, one nested namespace per JSON object and one
              `inline constexpr` per value. A renamed or removed key is a compile error that
              names it.
  --js DIR    DIR/NS.js and DIR/NS/<object>/….js: one ES module per JSON object, one named export
              per value. The page is bundled with esbuild's import-is-undefined check as an error,
              so a renamed or removed key there stops the build with its name too.

Values: strings, whole numbers, other numbers, true/false, and lists of them (a list of lists of
numbers too, such as colours). Keys are identifiers that C++ and JavaScript both accept; keys
beginning with "_" are comments and are left out. Anything else stops the script with the path of
the offending key.

Usage: generate.py --namespace texts de.json [--cpp DIR] [--js DIR]
"""
import argparse
import json
import keyword
import re
import sys
from pathlib import Path

IDENTIFIER = re.compile(r"^[A-Za-z][A-Za-z0-9]*$")
# Words that cannot name a C++ or JavaScript constant.
RESERVED = set(keyword.kwlist) | {
    "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class", "const",
    "constexpr", "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "export",
    "extern", "false", "float", "for", "friend", "function", "goto", "if", "import", "inline", "int",
    "let", "long", "namespace", "new", "not", "null", "operator", "or", "private", "protected", "public",
    "register", "return", "short", "signed", "sizeof", "static", "struct", "switch", "template", "this",
    "throw", "true", "try", "typedef", "typeof", "union", "unsigned", "using", "var", "virtual", "void",
    "volatile", "while", "with", "xor", "yield", "await", "arguments", "eval", "instanceof", "in", "of",
}


def fail(message):
    sys.exit(f"generate.py: {message}")


def members(obj, path):
    """The object's keys that are not comments, each checked."""
    for key, value in obj.items():
        if key.startswith("_"):
            continue
        where = ".".join(path + [key])
        if not IDENTIFIER.match(key) or key in RESERVED:
            fail(f"{where}: a key must be a plain identifier (letters and digits, not a keyword)")
        yield key, value, where


def kind_of(value, where):
    """'object', 'string', 'bool', 'int', 'real', or ('list', element kind, length)."""
    if isinstance(value, dict):
        return "object"
    if isinstance(value, bool):
        return "bool"
    if isinstance(value, int):
        return "int"
    if isinstance(value, float):
        return "real"
    if isinstance(value, str):
        return "string"
    if isinstance(value, list):
        if not value:
            fail(f"{where}: an empty list has no type")
        kinds = {kind_of(item, where) for item in value}
        if kinds == {"int", "real"}:
            kinds = {"real"}
        if len(kinds) != 1:
            fail(f"{where}: the items of a list must be of one kind")
        (item_kind,) = kinds
        if item_kind == "object":
            fail(f"{where}: a list of objects is not supported; use an object of objects")
        if isinstance(item_kind, tuple) and isinstance(item_kind[1], tuple):
            fail(f"{where}: lists nest at most two deep")
        if isinstance(item_kind, tuple) and len({len(item) for item in value}) != 1:
            fail(f"{where}: the lists in a list must have one length")
        return ("list", item_kind, len(value))
    fail(f"{where}: {type(value).__name__} is not a value the data may hold")


# --- C++ -----------------------------------------------------------------------------------------

def cpp_string(text):
    """A C++ string literal of the UTF-8 bytes; octal escapes, which never swallow what follows."""
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char == '"' or char == "\\":
            out.append("\\" + char)
        elif 0x20 <= byte < 0x7F and char != "?":  # "?" would start a trigraph in old modes
            out.append(char)
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def cpp_type(kind):
    if kind == "string":
        return "std::string_view"
    if kind == "bool":
        return "bool"
    if kind == "int":
        return "int"
    if kind == "real":
        return "double"
    _, item, length = kind
    return f"std::array<{cpp_type(item)}, {length}>"


def cpp_value(value, kind):
    if kind == "string":
        return cpp_string(value)
    if kind == "bool":
        return "true" if value else "false"
    if kind == "int":
        return str(value)
    if kind == "real":
        return repr(float(value))
    _, item, _ = kind
    # std::array is a struct around a C array: two braces, so that arrays of arrays nest.
    return "{{" + ", ".join(cpp_value(v, item) for v in value) + "}}"


def write_cpp(data, namespace, source_name):
    lines = [
        f"// Made by data/generate.py from data/{source_name}: do not edit.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <string_view>",
        "",
    ]

    def visit(obj, path, indent):
        pad = "    " * indent
        lines.append(f"{pad}namespace {path[-1]} {{")
        for key, value, where in members(obj, path):
            kind = kind_of(value, where)
            if kind == "object":
                visit(value, path + [key], indent + 1)
            else:
                lines.append(f"{pad}    inline constexpr {cpp_type(kind)} {key} = {cpp_value(value, kind)};")
        lines.append(f"{pad}}} // namespace {path[-1]}")

    visit(data, [namespace], 0)
    return "\n".join(lines) + "\n"


# --- JavaScript ----------------------------------------------------------------------------------

def js_value(value):
    text = json.dumps(value, ensure_ascii=False)
    # Lists are frozen, so no module can change what another reads.
    return f"Object.freeze({text})" if isinstance(value, list) else text


def write_js(data, namespace, source_name, out):
    """One module per object: NS.js for the file, NS/<key>.js for an object under it, and so on."""
    written = []

    def visit(obj, path, file):
        lines = [f"// Made by data/generate.py from data/{source_name} ({'.'.join(path)}): do not edit."]
        for key, value, where in members(obj, path):
            kind = kind_of(value, where)
            if kind == "object":
                visit(value, path + [key], file.parent / file.stem / f"{key}.js")
            else:
                lines.append(f"export const {key} = {js_value(value)};")
        file.parent.mkdir(parents=True, exist_ok=True)
        text = "\n".join(lines) + "\n"
        # Left alone when unchanged, so that the page is not bundled again for nothing.
        if not file.exists() or file.read_text(encoding="utf-8") != text:
            file.write_text(text, encoding="utf-8")
        written.append(file)

    visit(data, [namespace], out / f"{namespace}.js")
    return written


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source", help="a JSON file of data/")
    parser.add_argument("--namespace", required=True, help="the name of its root: texts, look")
    parser.add_argument("--cpp", help="the folder for the C++ header")
    parser.add_argument("--js", help="the folder for the JavaScript modules")
    args = parser.parse_args()
    source = Path(args.source)
    try:
        data = json.loads(source.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        fail(f"{source}: {error}")
    if not isinstance(data, dict):
        fail(f"{source}: the file must hold one object")
    if not IDENTIFIER.match(args.namespace):
        fail(f"{args.namespace}: not a namespace")
    if args.cpp:
        out = Path(args.cpp)
        out.mkdir(parents=True, exist_ok=True)
        text = write_cpp(data, args.namespace, source.name)
        header = out / f"Shared{args.namespace[0].upper()}{args.namespace[1:]}.h"
        if not header.exists() or header.read_text(encoding="utf-8") != text:
            header.write_text(text, encoding="utf-8")
    if args.js:
        write_js(data, args.namespace, source.name, Path(args.js))


if __name__ == "__main__":
    main()
