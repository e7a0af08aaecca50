// Opens a page in Chromium, headless, over the DevTools protocol, and reports
// what a visitor's browser would show but a dumped DOM cannot: the console,
// timings in real time, a screenshot, the processor time and memory of all
// the browser's processes. The protocol goes through a pipe, not a socket, so
// that any node from Debian 12's on runs it.
//
//   node devtools.mjs URL [OPTION...]
//
//   --size=WxH          the window's size in CSS pixels (800x600)
//   --viewport          makes the page's viewport exactly that size (the
//                       window's own is smaller by the browser's frame)
//   --mobile            emulates a phone: a touch screen, device pixels 2
//   --reduced-motion    the browser reports prefers-reduced-motion: reduce
//   --no-script         the page's scripts do not run, as with JavaScript off
//   --until=EXPRESSION  waits until it is true, for at most two minutes or
//                       WAIT_MS milliseconds from the environment
//   --then=EXPRESSION   evaluated once the wait is over (awaited if a promise)
//   --repeat=N          --until, then --then, N times in all, noting the
//                       renderers' memory after each wait
//   --gc                collects the page's garbage before each such note
//   --downloads=FOLDER  lets the page save files there, and waits until the
//                       saving that --then starts has ended
//   --after=EXPRESSION  evaluated at the very end, its result in "after"
//   --count-bytes       sums the bytes the network brought the page, as sent
//                       (compressed or not), into "bytesReceived"
//   --throttle=KBIT     the network sends KBIT kilobits a second each way, with
//                       150 ms of latency, as DevTools' "Fast 3G" does
//   --screenshot=FILE   a PNG of the window at the end
//   --fullscreen=ID     asks for the element with that id in full screen first
//   --profile=N         samples the page's main thread and lists its N functions
//                       that take the most time themselves
//
// Prints one JSON object: console (every message and exception, with its
// level), value (the last --then's result), downloads (each saved file's
// name and how its saving ended), after (--after's result), cpuSeconds (all processes'
// processor time from the page's opening to the end), and heapBytes (the
// renderers' resident memory after each wait of --repeat).
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const waitLimitMs = Number(process.env.WAIT_MS || 120000);
const pollMs = 250;

const url = process.argv[2];
const options = Object.fromEntries(process.argv.slice(3).map(function (argument) {
  const [name, ...value] = argument.replace(/^--/, "").split("=");
  return [name, value.length ? value.join("=") : true];
}));
const [width, height] = (options.size || "800x600").split("x").map(Number);

const profile = mkdtempSync(join(tmpdir(), "devtools-"));
const asRoot = process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [];
const browser = spawn("chromium", [
  "--headless", ...asRoot, "--no-first-run", "--disable-gpu", "--user-data-dir=" + profile,
  "--disable-background-networking", "--disable-component-update",
  "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1", "--js-flags=--expose-gc",
  "--remote-debugging-pipe", "--window-size=" + width + "," + height, "about:blank",
], { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"], detached: true });

async function finish(code) {
  const ended = browser.exitCode !== null || browser.signalCode !== null
    ? Promise.resolve()
    : new Promise(function (resolve) { browser.on("exit", resolve); });
  // The browser leads a process group of its own, helpers included.
  try {
    process.kill(-browser.pid, "SIGTERM");
  } catch (error) {
    // already gone
  }
  await ended;
  // The browser's helper processes may still write into the profile for a
  // moment after it ends.
  rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 250 });
  process.exit(code);
}

let browserLog = "";
browser.stderr.on("data", function (chunk) { browserLog += chunk; });
browser.on("exit", function () {
  for (const { reject } of pending.values()) {
    reject(new Error("chromium ended: " + browserLog));
  }
});

// One connection to the browser, with sessions for its pages: the browser
// reads the protocol's messages from its descriptor 3 and writes its own to
// its descriptor 4, each ended by a zero byte.
const toBrowser = browser.stdio[3];
const fromBrowser = browser.stdio[4];
let nextId = 1;
const pending = new Map();
const listeners = [];
let unread = "";
fromBrowser.setEncoding("utf8");
fromBrowser.on("data", function (chunk) {
  unread += chunk;
  let end;
  while ((end = unread.indexOf("\0")) >= 0) {
    const message = JSON.parse(unread.slice(0, end));
    unread = unread.slice(end + 1);
    if (message.id && pending.has(message.id)) {
      const { resolve, reject } = pending.get(message.id);
      pending.delete(message.id);
      message.error ? reject(new Error(message.error.message)) : resolve(message.result);
    } else if (message.method) {
      listeners.forEach(function (listener) { listener(message); });
    }
  }
});
function send(method, params = {}, sessionId = undefined) {
  const id = nextId++;
  toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + "\0");
  return new Promise(function (resolve, reject) { pending.set(id, { resolve, reject }); });
}

// The resident memory of the renderers, from their processes' own account:
// the wasm memories of the program's instances live there, outside the
// JavaScript heap.
async function rendererMemoryBytes() {
  const info = await send("SystemInfo.getProcessInfo");
  return info.processInfo.filter(function (entry) { return entry.type === "renderer"; })
    .reduce(function (sum, entry) {
      return sum + Number(readFileSync("/proc/" + entry.id + "/statm", "utf8").split(" ")[1]) * 4096;
    }, 0);
}

// Processor seconds so far, by kind of process.
async function cpuSeconds() {
  const info = await send("SystemInfo.getProcessInfo");
  const byType = {};
  for (const entry of info.processInfo) {
    byType[entry.type] = (byType[entry.type] || 0) + entry.cpuTime;
  }
  return byType;
}

function cpuSpent(before, after) {
  const spent = { all: 0 };
  for (const type of Object.keys(after)) {
    spent[type] = after[type] - (before[type] || 0);
    spent.all += spent[type];
  }
  return spent;
}

// A saved file goes into --downloads, or nowhere.
await send("Browser.setDownloadBehavior", options.downloads
  ? { behavior: "allow", downloadPath: options.downloads, eventsEnabled: true }
  : { behavior: "deny" });
const downloads = new Map();
listeners.push(function (message) {
  if (message.method === "Browser.downloadWillBegin") {
    downloads.set(message.params.guid, { name: message.params.suggestedFilename, done: false });
  } else if (message.method === "Browser.downloadProgress" && message.params.state !== "inProgress") {
    downloads.get(message.params.guid).done = message.params.state;
  }
});
async function downloadsFinished() {
  for (let waited = 0; waited < waitLimitMs; waited += pollMs) {
    const all = Array.from(downloads.values());
    if (all.length > 0 && all.every(function (download) { return download.done; })) {
      return all.map(function (download) { return download.name + " " + download.done; });
    }
    await new Promise(function (resolve) { setTimeout(resolve, pollMs); });
  }
  return ["unfinished"];
}
const { targetId } = await send("Target.createTarget", { url: "about:blank" });
const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
const page = function (method, params) { return send(method, params, sessionId); };

// The page's console and those of its workers.
const consoleMessages = [];
const sessions = new Set([sessionId]);
listeners.push(function (message) {
  if (message.method === "Target.attachedToTarget") {
    const worker = message.params.sessionId;
    sessions.add(worker);
    send("Runtime.enable", {}, worker).catch(function () {});
    send("Runtime.runIfWaitingForDebugger", {}, worker).catch(function () {});
    return;
  }
  if (!sessions.has(message.sessionId)) {
    return;
  }
  if (message.method === "Runtime.consoleAPICalled") {
    consoleMessages.push({ level: message.params.type,
      text: message.params.args.map(function (a) { return a.value ?? a.description; }).join(" ") });
  } else if (message.method === "Runtime.exceptionThrown") {
    const details = message.params.exceptionDetails;
    consoleMessages.push({ level: "exception",
      text: (details.exception && details.exception.description) || details.text });
  } else if (message.method === "Log.entryAdded") {
    consoleMessages.push({ level: message.params.entry.level, text: message.params.entry.text });
  }
});
await page("Runtime.enable");
await page("Target.setAutoAttach", { autoAttach: true, waitForDebuggerOnStart: true, flatten: true });
await page("Log.enable");
await page("Page.enable");
if (options.mobile) {
  await page("Emulation.setDeviceMetricsOverride",
             { width, height, deviceScaleFactor: 2, mobile: true });
  await page("Emulation.setTouchEmulationEnabled", { enabled: true });
} else if (options.viewport) {
  await page("Emulation.setDeviceMetricsOverride",
             { width, height, deviceScaleFactor: 1, mobile: false });
}
if (options["reduced-motion"]) {
  await page("Emulation.setEmulatedMedia",
             { features: [{ name: "prefers-reduced-motion", value: "reduce" }] });
}
if (options.throttle) {
  const bytesPerSecond = Number(options.throttle) * 1000 / 8;
  await page("Network.enable");
  await page("Network.emulateNetworkConditions", { offline: false, latency: 150,
    downloadThroughput: bytesPerSecond, uploadThroughput: bytesPerSecond });
}
let bytesReceived = 0;
if (options["count-bytes"]) {
  await page("Network.enable");
  listeners.push(function (message) {
    if (message.sessionId === sessionId && message.method === "Network.loadingFinished") {
      bytesReceived += message.params.encodedDataLength;
    }
  });
}
if (options["no-script"]) {
  await page("Emulation.setScriptExecutionDisabled", { value: true });
}

async function evaluate(expression) {
  const result = await page("Runtime.evaluate",
                            { expression, awaitPromise: true, returnByValue: true, userGesture: true });
  if (result.exceptionDetails) {
    throw new Error(expression + ": " + result.exceptionDetails.exception.description);
  }
  return result.result.value;
}

// Polled inside the page, so that the waiting costs the page next to nothing.
async function waitUntil(expression) {
  return evaluate("new Promise(function (resolve) {" +
    "  const started = performance.now();" +
    "  const poll = setInterval(function () {" +
    "    let holds = false;" +
    "    try { holds = Boolean(" + expression + "); } catch (error) {}" +
    "    if (holds || performance.now() - started > " + waitLimitMs + ") {" +
    "      clearInterval(poll);" +
    "      resolve(holds);" +
    "    }" +
    "  }, " + pollMs + ");" +
    "})");
}

try {
  if (options.profile) {
    await page("Profiler.enable");
    await page("Profiler.start");
  }
  const cpuBefore = await cpuSeconds();
  const loaded = new Promise(function (resolve) {
    listeners.push(function (message) {
      if (message.sessionId === sessionId && message.method === "Page.loadEventFired") {
        resolve();
      }
    });
  });
  await page("Page.navigate", { url });
  await loaded;
  const result = { console: consoleMessages, waited: true, value: null, heapBytes: [] };
  const rounds = Number(options.repeat || 1);
  for (let round = 0; round < rounds; ++round) {
    if (options.until) {
      result.waited = (await waitUntil(options.until)) && result.waited;
    }
    if (options.repeat) {
      if (options.gc) {
        await evaluate("gc()");
      }
      result.heapBytes.push(await rendererMemoryBytes());
    }
    if (options.then) {
      result.value = await evaluate(options.then);
    }
  }
  if (options.downloads) {
    result.downloads = await downloadsFinished();
  }
  if (options.after) {
    result.after = await evaluate(options.after);
  }
  if (options["count-bytes"]) {
    result.bytesReceived = bytesReceived;
  }
  result.cpuSeconds = cpuSpent(cpuBefore, await cpuSeconds());
  if (options.profile) {
    const { profile } = await page("Profiler.stop");
    const selfHits = {};
    let allHits = 0;
    for (const node of profile.nodes) {
      const name = node.callFrame.functionName || "(anonymous)";
      selfHits[name] = (selfHits[name] || 0) + (node.hitCount || 0);
      allHits += node.hitCount || 0;
    }
    result.profile = Object.entries(selfHits).sort(function (a, b) { return b[1] - a[1]; })
      .slice(0, Number(options.profile))
      .map(function ([name, hits]) { return name + " " + (100 * hits / allHits).toFixed(1) + " %"; });
  }
  if (options.fullscreen) {
    await evaluate("document.getElementById(" + JSON.stringify(options.fullscreen) +
                   ").requestFullscreen()");
    await new Promise(function (resolve) { setTimeout(resolve, 500); });
  }
  if (options.screenshot) {
    const shot = await page("Page.captureScreenshot", { format: "png" });
    writeFileSync(options.screenshot, Buffer.from(shot.data, "base64"));
  }
  console.log(JSON.stringify(result));
  await finish(0);
} catch (error) {
  console.error("devtools: " + error.message);
  await finish(1);
}
