// WebKit, as on iPads: WebKitGTK's MiniBrowser started with --automation by Debian's WebKitWebDriver,
// on a virtual X server of its own, driven by selenium-webdriver.
import {spawn} from "node:child_process";
import {once} from "node:events";
import {accessSync, constants as fileConstants, readFileSync, readdirSync} from "node:fs";
import {createServer} from "node:net";
import {constants} from "node:os";
import {Capabilities, WebDriver, error as webdriverError} from "selenium-webdriver";
import {Executor, HttpClient} from "selenium-webdriver/http/index.js";
import {decodeAreaPixels, describeMarks, readAreaPixels, readMarks, settingUrl, tracedMark} from "./page-contract.js";

export const webkitDriverPath = process.env.BAHNWENDER_WEBKIT_DRIVER ?? "/usr/bin/WebKitWebDriver";

/** MiniBrowser lives in the directory of whichever WebKitGTK API version Debian ships (4.0, 4.1, …). */
export function findMiniBrowser() {
    if (process.env.BAHNWENDER_MINIBROWSER) return process.env.BAHNWENDER_MINIBROWSER;
    for (const libDir of ["/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib"]) {
        let apiDirs = [];
        try {
            apiDirs = readdirSync(libDir).filter((name) => /^webkit2gtk-4\.\d+$/.test(name));
        } catch {
            continue;
        }
        for (const apiDir of apiDirs.sort().reverse()) {
            const candidate = `${libDir}/${apiDir}/MiniBrowser`;
            try {
                accessSync(candidate, fileConstants.X_OK);
                return candidate;
            } catch {
                // not in this version's directory
            }
        }
    }
    return null;
}

/** Starts an X server on a display number it picks itself (-displayfd), so parallel runs never collide. */
async function startXvfb() {
    const xvfb = track(spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        {stdio: ["ignore", "ignore", "pipe", "pipe"]}));
    let stderr = "";
    xvfb.stderr.on("data", (chunk) => (stderr += chunk));
    let written = "";
    const display = await new Promise((resolve, reject) => {
        xvfb.stdio[3].on("data", (chunk) => {
            written += chunk;
            if (written.includes("\n")) resolve(written.trim());
        });
        xvfb.on("error", reject);
        xvfb.on("exit", (code) => reject(new Error(`Xvfb ended (exit ${code}) before naming its display: ${stderr.trim()}`)));
    });
    return {process: xvfb, display: `:${display}`};
}

async function freePort() {
    const server = createServer();
    server.listen(0, "127.0.0.1");
    await once(server, "listening");
    const {port} = server.address();
    server.close();
    await once(server, "close");
    return port;
}

/** Waits until the driver answers on its port, or says why it never did. */
async function waitForDriver(driver, url, output, timeout) {
    const deadline = Date.now() + timeout;
    while (Date.now() < deadline) {
        if (driver.exitCode !== null || driver.signalCode !== null)
            throw new Error(`WebKitWebDriver ended before it answered: ${output().trim()}`);
        try {
            if ((await fetch(`${url}/status`)).ok) return;
        } catch {
            // not listening yet
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    throw new Error(`WebKitWebDriver did not answer on ${url} within ${timeout} ms: ${output().trim()}`);
}

/** Ends a process we started (with its whole group when it leads one) and waits until it is gone. */
async function endProcess(child, {group = false} = {}) {
    if (child.exitCode !== null || child.signalCode !== null) return;
    const exited = once(child, "exit");
    const signal = (name) => {
        try {
            if (group) process.kill(-child.pid, name);
            else child.kill(name);
        } catch {
            // already gone
        }
    };
    signal("SIGTERM");
    const killer = setTimeout(() => signal("SIGKILL"), 5000);
    await exited;
    clearTimeout(killer);
}

/** Waits until the group's leader is the only process left in it. */
async function groupEmptied(leader, timeout) {
    const deadline = Date.now() + timeout;
    while (Date.now() < deadline && groupMembers(leader).some((pid) => pid !== leader))
        await new Promise((resolve) => setTimeout(resolve, 50));
}

function groupMembers(group) {
    const members = [];
    for (const name of readdirSync("/proc")) {
        if (!/^\d+$/.test(name)) continue;
        try {
            // Fields after the command's closing parenthesis: state, parent, process group, …
            const stat = readFileSync(`/proc/${name}/stat`, "utf8");
            const [state, , pgrp] = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
            if (Number(pgrp) === group && state !== "Z") members.push(Number(name));
        } catch {
            // ended while we looked
        }
    }
    return members;
}

// Should the test process end without closing (an uncaught error, Ctrl-C, a time limit's signal), its
// X server and browser still go: the driver leads a process group of its own that no signal reaches.
const running = new Set();
function killRunning() {
    for (const {child, group} of running) {
        try {
            if (group) process.kill(-child.pid, "SIGKILL");
            else child.kill("SIGKILL");
        } catch {
            // already gone
        }
    }
}
let cleanupInstalled = false;
function installCleanup() {
    if (cleanupInstalled) return;
    cleanupInstalled = true;
    process.on("exit", killRunning);
    for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"]) {
        process.once(signal, () => {
            killRunning();
            process.exit(128 + constants.signals[signal]);
        });
    }
}

function track(child, group = false) {
    installCleanup();
    const entry = {child, group};
    running.add(entry);
    child.on("exit", () => running.delete(entry));
    return child;
}

export async function launchWebKit({timeout = 30000} = {}) {
    const miniBrowser = findMiniBrowser();
    if (!miniBrowser) throw new Error("WebKitGTK's MiniBrowser was not found (Debian package webkit2gtk-driver)");

    const xvfb = await startXvfb();
    let driverProcess = null;
    let session = null;
    const close = async () => {
        try {
            if (session) {
                await session.quit();
                // MiniBrowser ends on its own after quitting; the driver must still be there to reap it.
                if (driverProcess) await groupEmptied(driverProcess.pid, 5000);
            }
        } finally {
            session = null;
            if (driverProcess) await endProcess(driverProcess, {group: true});
            await endProcess(xvfb.process);
        }
    };

    try {
        const port = await freePort();
        const serverUrl = `http://127.0.0.1:${port}`;
        // Its own process group, so MiniBrowser and its web processes go with it.
        driverProcess = track(spawn(webkitDriverPath, [`--port=${port}`],
            {detached: true, stdio: ["ignore", "pipe", "pipe"], env: {...process.env, DISPLAY: xvfb.display}}), true);
        let output = "";
        driverProcess.stdout.on("data", (chunk) => (output += chunk));
        driverProcess.stderr.on("data", (chunk) => (output += chunk));
        await waitForDriver(driverProcess, serverUrl, () => output, timeout);

        const capabilities = new Capabilities({
            "webkitgtk:browserOptions": {binary: miniBrowser, args: ["--automation"]},
        });
        session = await WebDriver.createSession(new Executor(new HttpClient(serverUrl)), capabilities);
        await session.manage().setTimeouts({script: timeout, pageLoad: timeout});
    } catch (error) {
        await close();
        throw error;
    }

    return {
        name: "WebKit",
        display: xvfb.display,

        /** Opens a setting as a fresh document, waits for its run to be drawn and returns the area's pixels. */
        async tracedArea(pageUrl, setting, {timeout: waitLimit = timeout} = {}) {
            const url = settingUrl(pageUrl, setting);
            const expected = tracedMark(setting);
            // From one fragment to another is no new load; a blank page between makes it one.
            try {
                await session.get("about:blank");
                await session.get(url);
            } catch (error) {
                throw new Error(`WebKit: ${url} did not open within ${timeout} ms (${error.name}: ${error.message})`, {cause: error});
            }
            try {
                await session.wait(async () =>
                    (await session.executeScript((mark) => document.documentElement.dataset.traced === mark, expected)),
                waitLimit);
            } catch (error) {
                if (!(error instanceof webdriverError.TimeoutError)) throw error;
                const marks = await session.executeScript(readMarks);
                throw new Error(`WebKit: ${url} was not traced as "${expected}" within ${waitLimit} ms (${describeMarks(marks)})`);
            }
            return decodeAreaPixels(await session.executeScript(readAreaPixels), `WebKit: ${url}`);
        },

        /** Ends MiniBrowser, the driver and the X server, and waits until they are gone. */
        close,
    };
}
