// The pictures the engines are held to: what bahnwender-trace writes for a setting, and where the page
// may differ from it (the readout label over the simulation area).
import {execFileSync} from "node:child_process";
import {existsSync, mkdtempSync, readFileSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join, resolve} from "node:path";
import {fileURLToPath, pathToFileURL} from "node:url";
import {PNG} from "pngjs";

const repository = resolve(fileURLToPath(import.meta.url), "../../../..");

export const pagePath = resolve(process.env.BAHNWENDER_PAGE ?? join(repository, "build-web/bahnwender.html"));
export const pageUrl = pathToFileURL(pagePath).href;
export const tracePath = resolve(process.env.BAHNWENDER_TRACE ?? join(repository, "build/tools/trace/bahnwender-trace"));

/** Why the page cannot be compared here, or null when it can. */
export function missingForComparison() {
    if (!existsSync(pagePath)) return `the browser edition is not built (${pagePath}; scripts/build-web.sh builds it)`;
    if (!existsSync(tracePath)) return `bahnwender-trace is not built (${tracePath})`;
    return null;
}

/** The RGBA pixels `bahnwender-trace --png` writes for a setting. */
export function tracedPicture({field, spread, divergence}) {
    const directory = mkdtempSync(join(tmpdir(), "bahnwender-engines-"));
    try {
        const file = join(directory, "area.png");
        execFileSync(tracePath, ["--png", file, String(field), String(spread), String(divergence)], {stdio: ["ignore", "ignore", "pipe"]});
        const png = PNG.sync.read(readFileSync(file));
        return {width: png.width, height: png.height, data: png.data};
    } finally {
        rmSync(directory, {recursive: true, force: true});
    }
}

function geometry(form, widgetName) {
    const widget = form.match(new RegExp(`<widget [^>]*name="${widgetName}"[^>]*>([\\s\\S]*?)</widget>`));
    const rect = widget?.[1].match(/<x>(\d+)<\/x>\s*<y>(\d+)<\/y>\s*<width>(\d+)<\/width>\s*<height>(\d+)<\/height>/);
    if (!rect) throw new Error(`ui/Unit1.ui: no geometry for ${widgetName}`);
    const [x, y, width, height] = rect.slice(1).map(Number);
    return {x, y, width, height, body: widget[1]};
}

/** The readout label's box in area pixels, from the window's form. The label sizes itself to its text
 *  with its left and top edges fixed, so the box reaches as far right as the longest readout could:
 *  no glyph is wider than the font's pixel size. One pixel around it, as the window's tests allow. */
export function readoutBox() {
    const form = readFileSync(join(repository, "ui/Unit1.ui"), "utf8");
    const area = geometry(form, "Image1");
    const label = geometry(form, "Label4");
    const fontPixels = Number(label.body.match(/font:\s*(\d+)px/)?.[1]);
    if (!fontPixels) throw new Error("ui/Unit1.ui: no pixel font size for Label4");
    const texts = JSON.parse(readFileSync(join(repository, "data/de.json"), "utf8"));
    // The largest spread reads "10,0", the widest number the readout shows.
    const longestReadout = texts.readout.dispersion.replace("%1", "10,0");
    const width = Math.max(label.width, longestReadout.length * fontPixels);
    return {left: label.x - area.x - 1, top: label.y - area.y - 1, right: label.x - area.x + width + 1,
        bottom: label.y - area.y + label.height + 1};
}

/** The field map without rays, as the tracer draws under them. */
export function fieldMapPicture() {
    const png = PNG.sync.read(readFileSync(join(repository, "assets/fieldmap.png")));
    return {width: png.width, height: png.height, data: png.data};
}

const samePixel = (a, b, i) => a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2] && a[i + 3] === b[i + 3];
const rgba = (data, i) => `rgba(${data[i]},${data[i + 1]},${data[i + 2]},${data[i + 3]})`;

/** The pixels where the page's picture differs from the expected one: their count and the first few.
 *  Given the readout (its box and the field map), the page may show its label inside the box, but the
 *  rays lie over the label there, so wherever the expected picture has a ray the page must show it. */
export function differingPixels(shown, expected, readout = null, listed = 5) {
    if (shown.width !== expected.width || shown.height !== expected.height)
        return {count: Infinity, summary: `${shown.width}×${shown.height} pixels instead of ${expected.width}×${expected.height}`};
    const {box, fieldMap} = readout ?? {};
    let count = 0;
    const first = [];
    for (let y = 0; y < expected.height; ++y) {
        for (let x = 0; x < expected.width; ++x) {
            const i = 4 * (y * expected.width + x);
            const underLabel = box && x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            if (underLabel && samePixel(expected.data, fieldMap.data, i)) continue;
            if (samePixel(shown.data, expected.data, i)) continue;
            if (++count <= listed) first.push(`(${x},${y}) ${rgba(shown.data, i)} instead of ${rgba(expected.data, i)}`);
        }
    }
    return {count, summary: `${count} pixel(s) differ; first: ${first.join("; ")}`};
}
