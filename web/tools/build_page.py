#!/usr/bin/env python3
"""Puts the browser edition together: one HTML file with the engine, the script, the styles and
the field map inside, and beside it the few files that only a web server uses.

Every text, position, range and step the page shows comes from the window's form ui/Unit1.ui and
from the shared data, data/de.json and data/look.json. Nothing of that is written here or in web/.
The modules import them as 'bahnwender-data/…': the form as form.js (one export per widget), the
shared data as the modules data/generate.py makes (one per object, one export per value). esbuild
bundles web/src/main.js with them into one inline module script, since a page opened from file://
cannot load module files; a name that the form or the data lacks stops it, naming the name.

Usage: build_page.py --engine bahnwender-engine.js --version X.Y.Z --out DIR --work DIR [--esbuild PATH]
"""
import argparse
import base64
import hashlib
import html
import json
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

WEB = Path(__file__).resolve().parent.parent
ROOT = WEB.parent
sys.path.insert(0, str(ROOT / "data"))
import generate  # noqa: E402  (the shared data's modules, made as for the window's headers)
# The whole program in one file that opens at once from a stick or a slow school network: the core
# with the beam, the motion and the fits, the QR library, and the texts.
MAX_PAGE_BYTES = 512 * 1024
ENTRY_MODULE = "main.js"
DATA_PACKAGE = "bahnwender-data"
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


# --- The modules of the shared data and the form, and the bundle ---------------------------------

def sealed(page_bytes):
    """The page with its seal as the last line: the SHA-256 of every byte before it. The service
    worker keeps a page it fetched only where the seal checks out, so that neither a captive
    portal's login page nor a page cut short in the upload ever replaces the page it keeps."""
    digest = hashlib.sha256(page_bytes).hexdigest()
    return page_bytes + f"<!-- bahnwender-page sha256={digest} -->\n".encode("ascii")


def write_if_changed(path, text):
    """Left alone when unchanged, so that the bundler sees no change for nothing."""
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def form_module(widgets, extent):
    """One export per widget of the form, so that a misspelt name stops the bundle with its name."""
    lines = ["// Made by web/tools/build_page.py from ui/Unit1.ui: do not edit."]
    for name, widget in widgets.items():
        lines.append(f"export const {name} = Object.freeze({json.dumps(widget, ensure_ascii=False)});")
    lines.append(f"export const extent = Object.freeze({json.dumps(extent)});")
    return "\n".join(lines) + "\n"


def bundle(work, esbuild):
    """web/src/main.js and all it imports as one module script, the shared data from `work`."""
    out = work / "app.js"
    # Minified, so that the page with its libraries stays within its size.
    command = [esbuild, str(WEB / "src" / ENTRY_MODULE), "--bundle", "--format=esm", "--charset=utf8",
               "--minify",
               "--legal-comments=none", "--log-level=warning", f"--alias:{DATA_PACKAGE}={work}",
               # A name the shared data or the form does not have stops the build, naming it.
               "--log-override:import-is-undefined=error", f"--outfile={out}"]
    try:
        subprocess.run(command, check=True)
    except (OSError, subprocess.CalledProcessError) as error:
        fail(f"bundling the page failed: {error}")
    return out.read_text(encoding="utf-8")


def minified_engine(work, esbuild, engine):
    """The engine's script as Emscripten made it, its names minified (Emscripten's own minifier
    needs the Closure Compiler, which Debian does not have): the page stays within its size."""
    out = work / "engine.min.js"
    command = [esbuild, str(engine), "--minify", "--charset=utf8", "--legal-comments=none", "--log-level=warning",
               f"--outfile={out}"]
    try:
        subprocess.run(command, check=True)
    except (OSError, subprocess.CalledProcessError) as error:
        fail(f"minifying the engine failed: {error}")
    return out.read_text(encoding="utf-8")


def css_families(families):
    return ", ".join(f'"{name}"' if " " in name else name for name in families) + ", sans-serif"


def rgb(colour):
    return "#" + "".join(f"{c:02x}" for c in colour[:3])


def shared_style(look):
    """The shared fonts and the info page's colours as custom properties of the root."""
    info = look["info"]
    properties = {
        "--layout-font": css_families(look["fonts"]["layout"]),
        "--page-font": css_families(look["fonts"]["page"]),
        "--info-ink": rgb(info["ink"]),
        "--info-rule": rgb(info["rule"]),
    }
    return ":root {\n" + "".join(f"  {k}: {v};\n" for k, v in properties.items()) + "}\n"


# --- The page -----------------------------------------------------------------------------------

def box(widget, parent=None):
    """CSS position and size of a widget, relative to its parent, as custom properties."""
    return f"--x:{widget['x']}px;--y:{widget['y']}px;--w:{widget['w']}px;--h:{widget['h']}px"


def info_styles(info):
    """The places and sizes of the info page's parts (data/look.json), as style attributes."""
    def at(x, y, w, h, **more):
        return ";".join([f"left:{x}px;top:{y}px;width:{w}px;height:{h}px"] + [f"{k.replace('_', '-')}:{v}" for k, v in more.items()])

    tx, ty, tw, th = info["title"]
    bx, by, bw, _ = info["body"]
    foot = dict(font_size=f"{info['modelPixelSize']}px", line_height=f"{info['lineHeightPercent']}%",
                border_top=f"1px solid {rgb(info['frame'])}", box_sizing="border-box")
    styles = {
        "info.title": at(tx, ty, tw, info["ruleY"] - ty, font_size=f"{info['titlePixelSize']}px",
                         padding_bottom=f"{info['ruleY'] - ty - th}px", box_sizing="border-box"),
        "info.body": at(bx, by, bw, info["paragraphsBottom"] - by, font_size=f"{info['bodyPixelSize']}px",
                        line_height=f"{info['lineHeightPercent']}%", __paragraph_spacing=f"{info['paragraphSpacing']}px"),
    }
    # The two sections at the foot, under one light rule: the model in numbers, momentum and speed.
    for name in ("model", "relativity"):
        x, y, w, h = info[name]
        styles[f"info.{name}"] = at(x, info["footRuleY"], w, y + h - info["footRuleY"],
                                    padding_top=f"{y - info['footRuleY'] - 1}px", **foot)
    # Each drawing with its caption above it, and its canvas: the drawing in a frame of one pixel
    # and the strip of words under it.
    for n, ((fx, fy, _, caption_h), (x, y, w, _), (_, labels_y, _, labels_h)) in enumerate(
            zip(info["captions"], info["drawings"], info["labels"])):
        styles[f"info.figure{n}"] = at(fx, fy, w, labels_y + labels_h - fy)
        styles[f"info.caption{n}Box"] = at(0, 0, w, caption_h, font_size=f"{info['captionPixelSize']}px")
        styles[f"info.drawing{n}"] = at(x - 1 - fx, y - 1 - fy, w + 2, labels_y + labels_h - y + 1)
    return styles


def safe_in_script(text):
    return text.replace("</script", "<\\/script").replace("<!--", "<\\!--")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", required=True, help="the engine's script made by emcc")
    parser.add_argument("--version", required=True, help="the program's version, which the info page names")
    parser.add_argument("--out", required=True, help="the folder for the page and its neighbours")
    parser.add_argument("--work", required=True, help="a folder for the generated modules and the bundle")
    parser.add_argument("--esbuild", default="esbuild", help="the bundler")
    args = parser.parse_args()
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    work = Path(args.work).resolve()
    work.mkdir(parents=True, exist_ok=True)

    widgets = read_form(ROOT / "ui" / "Unit1.ui")
    texts = json.loads((ROOT / "data" / "de.json").read_text(encoding="utf-8"))
    look = json.loads((ROOT / "data" / "look.json").read_text(encoding="utf-8"))
    generate.write_js(texts, "texts", "de.json", work)
    generate.write_js(look, "look", "look.json", work)

    form = widgets["Form1"]
    # The part of the form the controls cover, with the form's margin on the far sides too.
    margin = widgets["Image1"]["x"]
    extent = [max(w["x"] + w["w"] for n, w in widgets.items() if n.startswith("Panel")) + margin,
              max(w["y"] + w["h"] for n, w in widgets.items() if n.startswith("Panel")) + margin]

    write_if_changed(work / "form.js", form_module(widgets, extent))
    app = bundle(work, args.esbuild)

    icon_png = ROOT / "packaging" / "icons" / "png"
    tab_icon = base64.b64encode((icon_png / f"bahnwender-{TAB_ICON_SIZE}.png").read_bytes()).decode()

    def texts_at(path):
        value = texts
        for key in path.split("."):
            if not isinstance(value, dict) or key not in value:
                fail(f"page.html names texts.{path}, but data/de.json has no {key} there")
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
        "style": shared_style(look) + "\n" + (WEB / "style.css").read_text(encoding="utf-8"),
        # The texts of de.json are our own and carry inline tags meant as such.
        "info.paragraphs": paragraphs(),
        "info.caption0": texts["info"]["captions"][0],
        "info.caption1": texts["info"]["captions"][1],
        "info.version": html.escape(texts["info"]["version"].replace("%1", args.version)),
        **info_styles(look["info"]),
        "engine": safe_in_script(minified_engine(work, args.esbuild, Path(args.engine))),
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
    page_bytes = sealed(page.encode("utf-8"))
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
    worker = worker.replace("'{{cacheName}}'", json.dumps(f"bahnwender-{args.version}-{version}"))
    worker = worker.replace("['{{files}}']", json.dumps(cached))
    (out / "sw.js").write_text(worker, encoding="utf-8")
    print(f"{out / 'bahnwender.html'}: {len(page_bytes)} bytes")


if __name__ == "__main__":
    main()
