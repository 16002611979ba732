// Firefox (Debian's firefox-esr) driven by puppeteer-core over WebDriver BiDi: headless, a fresh
// profile for each launch, and no request leaves the machine.
import puppeteer from "puppeteer-core";
import {decodeAreaPixels, describeMarks, readAreaPixels, readMarks, settingUrl, tracedMark} from "./page-contract.js";

export const firefoxPath = process.env.BAHNWENDER_FIREFOX ?? "/usr/bin/firefox-esr";

// Nothing but the page's own file and what it makes in memory; a request anywhere else is refused and noted.
const localUrl = /^(file|data|blob|about):/;

// Firefox's own background traffic (updates, safe browsing, telemetry) goes to a proxy nobody listens on.
const offlinePrefs = {
    "network.proxy.type": 1,
    "network.proxy.http": "127.0.0.1",
    "network.proxy.http_port": 9,
    "network.proxy.ssl": "127.0.0.1",
    "network.proxy.ssl_port": 9,
    "network.proxy.no_proxies_on": "",
    "network.proxy.allow_hijacking_localhost": true,
};

export async function launchFirefox({timeout = 30000} = {}) {
    const browser = await puppeteer.launch({
        browser: "firefox",
        executablePath: firefoxPath,
        protocol: "webDriverBiDi",
        headless: true,
        extraPrefsFirefox: offlinePrefs,
        timeout,
    });
    const refusedRequests = [];

    return {
        name: "Firefox",
        refusedRequests,

        /** Opens a setting in a new tab, waits for its run to be drawn and returns the area's pixels. */
        async tracedArea(pageUrl, setting, {timeout: waitLimit = timeout} = {}) {
            const url = settingUrl(pageUrl, setting);
            const expected = tracedMark(setting);
            const page = await browser.newPage();
            const pageErrors = [];
            page.on("pageerror", (error) => pageErrors.push(error.message));
            await page.setRequestInterception(true);
            page.on("request", (request) => {
                if (localUrl.test(request.url())) return request.continue();
                refusedRequests.push(request.url());
                return request.abort();
            });
            try {
                try {
                    await page.goto(url, {waitUntil: "load", timeout});
                } catch (error) {
                    throw new Error(`Firefox: ${url} did not open within ${timeout} ms (${error.name}: ${error.message})`, {cause: error});
                }
                try {
                    await page.waitForFunction((mark) => document.documentElement.dataset.traced === mark,
                        {timeout: waitLimit, polling: 50}, expected);
                } catch (error) {
                    if (error.name !== "TimeoutError") throw error;
                    const marks = await page.evaluate(readMarks);
                    throw new Error(`Firefox: ${url} was not traced as "${expected}" within ${waitLimit} ms ` +
                        `(${describeMarks(marks)}${pageErrors.length ? "; page errors: " + pageErrors.join(" | ") : ""})`);
                }
                return decodeAreaPixels(await page.evaluate(readAreaPixels), `Firefox: ${url}`);
            } finally {
                await page.close();
            }
        },

        /** Ends Firefox and waits for its process to be gone; puppeteer removes the profile. */
        async close() {
            await browser.close();
        },
    };
}
