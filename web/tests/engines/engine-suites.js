// The checks every engine runs: first its driver against a page whose picture is known, then the
// browser edition against bahnwender-trace for a table of settings opened through the fragment.
import assert from "node:assert/strict";
import {after, before, describe, it} from "node:test";
import {tracedMark} from "./page-contract.js";
import {differingPixels, fieldMapPicture, missingForComparison, pageUrl, readoutBox, tracedPicture} from "./pictures.js";

const fixtureUrl = new URL("fixture/page.html", import.meta.url).href;

// No field, the window's heaviest setting and each of its quantities alone (with divergence the lowest
// ray passes under the readout), and fields strong enough to turn the rays back out of the magnet.
const settings = [
    {field: 0, spread: 0, divergence: 0},
    {field: 2013, spread: 0, divergence: 100},
    {field: 2013, spread: 300, divergence: 0},
    {field: 2013, spread: 300, divergence: 100},
    {field: 9000, spread: 150, divergence: 50},
    {field: 4500, spread: 300, divergence: 100},
];

/** The fixture page's picture, computed as the page paints it. */
function fixturePicture({field, spread, divergence}, width = 720, height = 570) {
    const data = Buffer.alloc(4 * width * height);
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
            const i = 4 * (y * width + x);
            data[i] = (7 * x + y + field) & 255;
            data[i + 1] = (x + 5 * y + spread) & 255;
            data[i + 2] = (x ^ y ^ divergence) & 255;
            data[i + 3] = 255;
        }
    }
    return {width, height, data};
}

// A backstop for a browser that stops answering; the drivers' own limits say more and come first.
const stepLimit = {timeout: 120_000};

export function engineSuites(engineName, launch, {refusesRequests = false} = {}) {
    describe(engineName, () => {
        let engine;
        before(async () => {
            engine = await launch();
        }, stepLimit);
        after(async () => {
            await engine?.close();
        }, stepLimit);

        describe("driver", () => {
            for (const setting of [{field: 0, spread: 0, divergence: 0}, {field: 4500, spread: 123, divergence: 77}]) {
                it(`waits for the run of ${tracedMark(setting)} and reads every pixel of the area`, stepLimit, async () => {
                    const shown = await engine.tracedArea(fixtureUrl, setting);
                    const difference = differingPixels(shown, fixturePicture(setting));
                    assert.equal(difference.count, 0, difference.summary);
                });
            }

            it("gives up on a page that never traces, saying what the page had done", stepLimit, async () => {
                const stalled = `${fixtureUrl}?stall`;
                await assert.rejects(engine.tracedArea(stalled, {field: 1, spread: 2, divergence: 3}, {timeout: 1500}),
                    new RegExp(`${engineName}: .*page\\.html\\?stall#field=1&spread=2&divergence=3 was not traced ` +
                        'as "1,2,3" within 1500 ms \\(traced=null, ready="1"\\)'));
            });
        });

        describe("the browser edition against bahnwender-trace", () => {
            let readout;
            before(() => {
                const missing = missingForComparison();
                if (missing) throw new Error(missing);
                readout = {box: readoutBox(), fieldMap: fieldMapPicture()};
            });
            for (const setting of settings) {
                it(`shows ${tracedMark(setting)} as bahnwender-trace draws it, with the rays over the readout`, stepLimit, async () => {
                    const shown = await engine.tracedArea(pageUrl, setting);
                    const difference = differingPixels(shown, tracedPicture(setting), readout);
                    assert.equal(difference.count, 0, `${engineName}, ${tracedMark(setting)}: ${difference.summary}`);
                });
            }
            if (refusesRequests) {
                it("fetches nothing while it runs", () => {
                    assert.deepEqual(engine.refusedRequests, []);
                });
            }
        });
    });
}

