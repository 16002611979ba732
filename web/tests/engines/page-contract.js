// What every engine driver asks of the page: the fragment that opens a setting, the mark the page sets
// once that setting's run has been drawn, and the pixels of its simulation area.

/** The fragment's and the "traced" mark's order of the three positions. */
export function tracedMark({field, spread, divergence}) {
    return `${field},${spread},${divergence}`;
}

/** The page's address with a setting in its fragment. */
export function settingUrl(pageUrl, {field, spread, divergence}) {
    const url = new URL(pageUrl);
    url.hash = `field=${field}&spread=${spread}&divergence=${divergence}`;
    return url.href;
}

// The functions below run inside the page, so they use nothing from this module.

/** The page's marks, for waiting and for saying what the page had done when a wait ran out. */
export function readMarks() {
    const {traced, ready} = document.documentElement.dataset;
    // The start of the page's text, where a page that could not start says why.
    const text = (document.body?.innerText ?? "").trim().slice(0, 300);
    return {traced: traced ?? null, ready: ready ?? null, canvas: Boolean(document.getElementById("area")), text};
}

/** The simulation area's RGBA pixels, base64-encoded: one string crosses a WebDriver link far faster
 *  than an array of a million and a half numbers. */
export function readAreaPixels() {
    const area = document.getElementById("area");
    if (!area) return {error: 'the page has no <canvas id="area">'};
    const context = area.getContext("2d");
    if (!context) return {error: "the simulation area has no 2D context"};
    const data = context.getImageData(0, 0, area.width, area.height).data;
    let binary = "";
    for (let start = 0; start < data.length; start += 0x8000)
        binary += String.fromCharCode.apply(null, data.subarray(start, start + 0x8000));
    return {width: area.width, height: area.height, base64: btoa(binary)};
}

/** The pixels as read in the page, decoded; throws with the page's own complaint. */
export function decodeAreaPixels(result, where) {
    if (!result || result.error) throw new Error(`${where}: ${result ? result.error : "no answer from the page"}`);
    return {width: result.width, height: result.height, data: Buffer.from(result.base64, "base64")};
}

export function describeMarks(marks) {
    return `traced=${JSON.stringify(marks.traced)}, ready=${JSON.stringify(marks.ready)}` +
        (marks.canvas ? "" : ', no <canvas id="area">') + (marks.ready ? "" : `, page text: ${JSON.stringify(marks.text)}`);
}
