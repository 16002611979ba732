#!/usr/bin/env python3
"""Puts the browser edition together: one HTML file with the core, the script, the styles and the
field map inside, and beside it the few files that only a web server uses.

Every text, position, range and step the page shows comes from the window's form ui/Unit1.ui and
from data/de.json; the info page's measures and drawing positions from ui/InfoPageLayout.h and
ui/InfoDrawing.h; the measures of the time marks, the colours' legend and the caption strip of a
saved picture from data/look.json. Nothing of that is written here or in web/.

The page's JavaScript modules are joined into one inline module script, since a page opened from
file:// cannot load module files. Each module is written so that this is safe: imports on single
lines at the top, exports only as "export function/const/class", and no two modules declaring the
same top-level name (checked here).

Usage: build_page.py --core bahnwender-core.js --out DIR
"""
import argparse
import ast
import base64
import hashlib
import html
import json
import operator
import re
import shutil
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

WEB = Path(__file__).resolve().parent.parent
ROOT = WEB.parent
MAX_PAGE_BYTES = 400 * 1024
ENTRY_MODULE = "main.js"
# The icons a browser offers when the page is installed, and the small one of the tab.
ICON_SIZES = (192, 512)
TAB_ICON_SIZE = 32


def fail(message):
    sys.exit(f"build_page.py: {message}")


# --- The window's form -------------------------------------------------------------------------

def colour_of(widget, role):
    """The active colour of a palette role as #rrggbb, or None."""
    for colorrole in widget.findall("./property[@name='palette']/palette/active/colorrole"):
        if colorrole.get("role") == role:
            c = colorrole.find("./brush/color")
            return "#%02x%02x%02x" % tuple(int(c.find(k).text) for k in ("red", "green", "blue"))
    return None


def read_form(path):
    """Every widget of the form by name, with the properties the page uses."""
    root = ElementTree.parse(path).getroot()
    form = root.find("widget")
    widgets = {}

    def prop(widget, name):
        node = widget.find(f"./property[@name='{name}']")
        return node[0] if node is not None and len(node) else None

    def visit(widget):
        entry = {"class": widget.get("class")}
        rect = prop(widget, "geometry")
        if rect is not None:
            for key, tag in (("x", "x"), ("y", "y"), ("w", "width"), ("h", "height")):
                entry[key] = int(rect.find(tag).text)
        for key, name in (("text", "text"), ("accessibleName", "accessibleName"), ("title", "windowTitle"),
                          ("toolTip", "toolTip"), ("shortcut", "shortcut")):
            node = prop(widget, name)
            if node is not None:
                entry[key] = node.text or ""
        # Where a slider's label stands while it shows its value too.
        values_rect = widget.find("./property[@name='valuesGeometry']/rect")
        if values_rect is not None:
            entry["valuesBox"] = [int(values_rect.find(tag).text) for tag in ("x", "y", "width", "height")]
        visible = prop(widget, "visible")
        if visible is not None:
            entry["visible"] = visible.text == "true"
        # A preset button's setting, stored with it as the positions field, spread and divergence.
        for key, name in (("min", "minimum"), ("max", "maximum"), ("small", "singleStep"),
                          ("large", "pageStep"), ("value", "value"), ("field", "field"),
                          ("spread", "spread"), ("divergence", "divergence")):
            node = prop(widget, name)
            if node is not None:
                entry[key] = int(node.text)
        for key, role in (("background", "Window"), ("ink", "WindowText")):
            colour = colour_of(widget, role)
            if colour:
                entry[key] = colour
        style = prop(widget, "styleSheet")
        if style is not None:
            match = re.search(r"font:\s*(bold\s+)?(\d+)px", style.text or "")
            if match:
                entry["fontPx"] = int(match.group(2))
                entry["bold"] = bool(match.group(1))
        widgets[widget.get("name")] = entry
        for child in widget.findall("widget"):
            visit(child)

    visit(form)
    return widgets


# --- Constants of the window's C++ headers ------------------------------------------------------

_OPERATORS = {ast.Add: operator.add, ast.Sub: operator.sub, ast.Mult: operator.mul,
              ast.FloorDiv: operator.floordiv, ast.USub: operator.neg}


def evaluate(expression, names):
    """Whole-number arithmetic over numbers and known names, as the constexpr headers write it."""
    expression = re.sub(r"(\w+)\.width\(\)", r"\1__w", expression)
    expression = re.sub(r"(\w+)\.height\(\)", r"\1__h", expression)
    expression = re.sub(r"(\w+)\.size\(\)", r"\1__size", expression)
    expression = re.sub(r"(\w+)\.left\(\)", r"\1__x", expression)
    expression = re.sub(r"(\w+)\.top\(\)", r"\1__y", expression)
    expression = expression.replace("/", "//")

    def value(node):
        if isinstance(node, ast.Constant) and isinstance(node.value, (int, float)):
            return node.value
        if isinstance(node, ast.Name) and node.id in names:
            return names[node.id]
        if isinstance(node, ast.BinOp) and type(node.op) in _OPERATORS:
            return _OPERATORS[type(node.op)](value(node.left), value(node.right))
        if isinstance(node, ast.UnaryOp) and type(node.op) in _OPERATORS:
            return _OPERATORS[type(node.op)](value(node.operand))
        raise ValueError(ast.dump(node))

    return value(ast.parse(" ".join(expression.split()), mode="eval").body)


def read_constants(*paths):
    """The constexpr ints, reals, sizes, rects and slider positions of C++ headers, by name."""
    names = {}
    pattern = re.compile(r"constexpr\s+(int|qreal|double|QSize|QRect|QPoint|sim::SliderPositions)\s+(\w+)\s*"
                         r"(?:=\s*([^;{]+)|\(([^;{]*)\)|\{([^;{]*)\})\s*;")
    colour = re.compile(r"const\s+QColor\s+(\w+)\s*\(([\d\s,]+)\)\s*;")
    for path in paths:
        text = Path(path).read_text(encoding="utf-8")
        # Colours as [red, green, blue, alpha].
        for name, channels in colour.findall(text):
            values = [int(c) for c in channels.split(",")]
            names[name] = values + [255] * (4 - len(values))
        for kind, name, scalar, call, braces in pattern.findall(text):
            try:
                if kind in ("int", "qreal", "double"):
                    names[name] = evaluate(scalar, names)
                    continue
                if scalar:
                    values = list(evaluate(scalar, names))
                else:
                    values = [evaluate(a, names) for a in (call or braces).split(",")]
            except (ValueError, KeyError, SyntaxError, TypeError) as error:
                fail(f"{path}: cannot read {name}: {error}")
            if kind == "QSize":
                names[name + "__w"], names[name + "__h"] = values
                names[name] = values
            elif kind == "QRect":
                names[name] = values
                names[name + "__x"], names[name + "__y"] = values[0], values[1]
                names[name + "__w"], names[name + "__h"] = values[2], values[3]
                names[name + "__size"] = values[2:]
            else:
                names[name] = values
    return names


def info_layout(c):
    """Where everything sits on the info page, worked out as ui/InfoPageLayout.h does."""
    try:
        page_w, page_h = c["kPageSize"]
        draw_w, draw_h = c["kInfoDrawingArea"][2:]
        figures = c["kFigureCount"]
        figures_left = page_w - c["kMargin"] - figures * draw_w - (figures - 1) * c["kFigureGap"]
        columns_bottom = c["kColumnsBottom"]
        drawing_top = c["kColumnsTop"] + c["kCaptionHeight"] + c["kCaptionToDrawing"]
        labels_top = drawing_top + draw_h + c["kDrawingToLabels"]
        return {
            "page": [page_w, page_h],
            "title": c["kTitleRect"],
            "ruleY": c["kRuleY"],
            "margin": c["kMargin"],
            "body": c["kBodyRect"],
            # The text's own room, above the section on the model in numbers at the column's foot.
            "paragraphsBottom": c["kParagraphsBottom"],
            "model": c["kModelRect"],
            "modelRuleY": c["kModelRuleY"],
            "modelPx": c["kModelPixelSize"],
            "modelField": c["kFocusDrawingPositions"][0],
            "figures": [
                {
                    "caption": [figures_left + f * (draw_w + c["kFigureGap"]), c["kColumnsTop"], draw_w,
                                c["kCaptionHeight"]],
                    "drawing": [figures_left + f * (draw_w + c["kFigureGap"]), drawing_top, draw_w, draw_h],
                    "labels": [figures_left + f * (draw_w + c["kFigureGap"]), labels_top, draw_w,
                               columns_bottom - labels_top],
                }
                for f in range(figures)
            ],
            "titlePx": c["kTitlePixelSize"],
            "bodyPx": c["kBodyPixelSize"],
            "captionPx": c["kCaptionPixelSize"],
            "labelPx": c["kLabelPixelSize"],
            "lineHeightPercent": c["kBodyLineHeightPercent"],
            "paragraphSpacing": c["kParagraphSpacing"],
            "drawingArea": c["kInfoDrawingArea"],
            "focusPositions": c["kFocusDrawingPositions"],
            "fanPositions": c["kFanDrawingPositions"],
        }
    except KeyError as missing:
        fail(f"the info page's layout lacks {missing}")


# --- Joining the modules ------------------------------------------------------------------------

IMPORT = re.compile(r"^import\s*\{[^}]*\}\s*from\s*'\./([\w-]+\.js)';\s*$", re.M)
DECLARATION = re.compile(r"^(?:export\s+)?(?:async\s+)?(?:function\*?|const|let|class)\s+(\w+)", re.M)


def bundle(source_dir, generated):
    """The modules reachable from the entry module, dependencies first, as one script."""
    order = []
    seen = set()

    def source_of(name):
        return generated[name] if name in generated else (source_dir / name).read_text(encoding="utf-8")

    def visit(name, path):
        if name in path:
            fail(f"modules import each other in a circle: {' -> '.join(path + [name])}")
        if name in seen:
            return
        for dependency in IMPORT.findall(source_of(name)):
            visit(dependency, path + [name])
        seen.add(name)
        order.append(name)

    visit(ENTRY_MODULE, [])
    declared = {}
    parts = []
    for name in order:
        text = source_of(name)
        if re.search(r"^\s*(import|export)\b(?!\s+(async\s+)?(function|const|class))", IMPORT.sub("", text), re.M):
            fail(f"{name}: only single-line named imports and 'export function/const/class' can be joined")
        for declaration in DECLARATION.findall(text):
            if declaration in declared:
                fail(f"{declaration} is declared in both {declared[declaration]} and {name}")
            declared[declaration] = name
        text = IMPORT.sub("", text)
        text = re.sub(r"^export\s+", "", text, flags=re.M)
        parts.append(f"// --- {name}\n{text.strip()}\n")
    return "\n".join(parts)


# --- The page -----------------------------------------------------------------------------------

def box(widget, parent=None):
    """CSS position and size of a widget, relative to its parent, as custom properties."""
    return f"--x:{widget['x']}px;--y:{widget['y']}px;--w:{widget['w']}px;--h:{widget['h']}px"


def safe_in_script(text):
    return text.replace("</script", "<\\/script").replace("<!--", "<\\!--")


def project_version():
    match = re.search(r"project\(\s*\w+\s+VERSION\s+([\d.]+)", (ROOT / "CMakeLists.txt").read_text())
    return match.group(1) if match else ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--core", required=True, help="the core script made by emcc")
    parser.add_argument("--out", required=True, help="the folder for the page and its neighbours")
    args = parser.parse_args()
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)

    widgets = read_form(ROOT / "ui" / "Unit1.ui")
    texts = json.loads((ROOT / "data" / "de.json").read_text(encoding="utf-8"))
    layout = info_layout(read_constants(ROOT / "ui" / "InfoDrawing.h", ROOT / "ui" / "InfoPageLayout.h"))
    # The instruments' drawings and number formats, as the window's own sources set them.
    instruments = {
        "marks": read_constants(ROOT / "ui" / "PictureMarks.h", ROOT / "ui" / "PictureMarks.cpp"),
        "screen": read_constants(ROOT / "ui" / "ScreenLine.cpp"),
        "decimals": read_constants(ROOT / "ui" / "MeasurementText.cpp"),
    }
    picture_layout = json.loads((ROOT / "data" / "look.json").read_text(encoding="utf-8"))

    form = widgets["Form1"]
    # The part of the form the controls cover, with the form's margin on the far sides too.
    margin = widgets["Image1"]["x"]
    extent = [max(w["x"] + w["w"] for n, w in widgets.items() if n.startswith("Panel")) + margin,
              max(w["y"] + w["h"] for n, w in widgets.items() if n.startswith("Panel")) + margin]

    data_module = (
        "// Made by web/tools/build_page.py from ui/Unit1.ui, data/de.json, data/look.json and the window's layout headers.\n"
        f"export const FORM = {json.dumps(widgets, ensure_ascii=False)};\n"
        f"export const FORM_EXTENT = {json.dumps(extent)};\n"
        f"export const TEXTS = {json.dumps(texts, ensure_ascii=False)};\n"
        f"export const INFO_LAYOUT = {json.dumps(layout)};\n"
        f"export const INSTRUMENTS = {json.dumps(instruments)};\n"
        f"export const PICTURE_LAYOUT = {json.dumps(picture_layout)};\n"
    )
    app = bundle(WEB / "src", {"data.js": data_module})

    icon_png = ROOT / "packaging" / "icons" / "png"
    tab_icon = base64.b64encode((icon_png / f"bahnwender-{TAB_ICON_SIZE}.png").read_bytes()).decode()

    def texts_at(path):
        value = texts
        for key in path.split("."):
            value = value[key]
        return value

    def paragraphs():
        return "".join(f"<p>{p}</p>" for p in texts["info"]["paragraphs"])

    values = {
        "form.title": html.escape(form["title"]),
        "form.panelColour": widgets["Panel1"]["background"],
        "form.size": (f"--form-w:{extent[0]}px;--form-h:{extent[1]}px;--form-colour:{form['background']};"
                      f"--panel-colour:{widgets['Panel1']['background']}"),
        "icon": f"data:image/png;base64,{tab_icon}",
        "style": (WEB / "style.css").read_text(encoding="utf-8"),
        # The texts of de.json are our own and carry inline tags meant as such.
        "info.paragraphs": paragraphs(),
        "info.caption0": texts["info"]["captions"][0],
        "info.caption1": texts["info"]["captions"][1],
        "info.version": html.escape(texts["info"]["version"].replace("%1", project_version())),
        "core": safe_in_script(Path(args.core).read_text(encoding="utf-8")),
        "app": safe_in_script(app),
    }

    def substitute(match):
        key = match.group(1)
        if key in values:
            return str(values[key])
        if key.startswith("texts."):
            return html.escape(texts_at(key[len("texts."):]))
        name, _, field = key.partition(".")
        if name not in widgets:
            fail(f"page.html names {key}, but the form has no {name}")
        widget = widgets[name]
        if field == "box":
            return box(widget)
        if field not in widget:
            fail(f"page.html names {key}, but {name} has no {field} in the form")
        return html.escape(str(widget[field]))

    template = (WEB / "page.html").read_text(encoding="utf-8")
    page = re.sub(r"\{\{([\w.]+)\}\}", substitute, template)
    page_bytes = page.encode("utf-8")
    if len(page_bytes) > MAX_PAGE_BYTES:
        fail(f"the page is {len(page_bytes)} bytes, more than {MAX_PAGE_BYTES}")
    (out / "bahnwender.html").write_bytes(page_bytes)

    # The neighbours a web server hands out with the page: installable, and offline after one visit.
    icons = []
    for size in ICON_SIZES:
        name = f"icon-{size}.png"
        shutil.copyfile(icon_png / f"bahnwender-{size}.png", out / name)
        icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png"})
    shutil.copyfile(ROOT / "packaging" / "icons" / "bahnwender.svg", out / "icon.svg")
    icons.append({"src": "icon.svg", "sizes": "any", "type": "image/svg+xml"})
    manifest = {
        "name": form["title"],
        "short_name": form["title"],
        "description": texts["info"]["title"],
        "lang": "de",
        "start_url": "bahnwender.html",
        "scope": "./",
        "display": "standalone",
        "background_color": form["background"],
        "theme_color": widgets["Panel1"]["background"],
        "icons": icons,
    }
    (out / "manifest.webmanifest").write_text(json.dumps(manifest, ensure_ascii=False, indent=2) + "\n",
                                              encoding="utf-8")
    cached = ["bahnwender.html", "manifest.webmanifest"] + [i["src"] for i in icons]
    version = hashlib.sha256(page_bytes).hexdigest()[:12]
    worker = (WEB / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("'{{cacheName}}'", json.dumps(f"bahnwender-{project_version()}-{version}"))
    worker = worker.replace("['{{files}}']", json.dumps(cached))
    (out / "sw.js").write_text(worker, encoding="utf-8")
    print(f"{out / 'bahnwender.html'}: {len(page_bytes)} bytes")


if __name__ == "__main__":
    main()
