// The preview page's HTML, CSS and JavaScript.
#include "tools/serve/page.h"

#include <string_view>

namespace tarnserve {

namespace {

constexpr std::string_view kConfigMark = "__TARNHUD_CONFIG__";

constexpr std::string_view kPage = R"PAGE(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>tarnhud serve</title>
<style>
body{margin:0;font:13px system-ui,sans-serif;background:#1d1f23;color:#ddd;display:flex;height:100vh}
#main{flex:1;display:flex;flex-direction:column;min-width:0}
#bar{padding:6px 8px;background:#2a2d33;display:flex;flex-wrap:wrap;gap:8px;align-items:center}
#bar input[type=number]{width:5em}
#stage{position:relative;flex:1;overflow:auto;padding:8px}
#wrap{position:relative;display:inline-block}
#picture{display:block;max-width:100%;image-rendering:pixelated}
#outline{position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none}
#tip{position:fixed;background:#000c;color:#fff;padding:4px 6px;border-radius:3px;pointer-events:none;
  white-space:pre;display:none;font:12px monospace;max-width:40em;overflow:hidden}
#side{width:470px;overflow:auto;background:#24272c;padding:8px;border-left:1px solid #333}
h2{font-size:14px;margin:10px 0 4px}
table{border-collapse:collapse;width:100%}
td{padding:2px 4px;border-bottom:1px solid #333;vertical-align:middle}
td.key{font:11px monospace}
td.def{color:#888;font:11px monospace}
tr.changed td.key{color:#ffd479}
td input[type=number]{width:4.6em}
td span{white-space:nowrap}
a{color:#8bd}
#status{color:#9a9;font:11px monospace}
#error{color:#f77}
.finding{font:12px monospace;margin:2px 0}
.warning{color:#fc6}.error{color:#f77}.note{color:#8a8}
</style></head>
<body>
<div id="main">
 <div id="bar">
  <label>run <select id="scenario"><option value="">built-in demo</option></select></label>
  <label>screen <select id="screen"></select></label>
  <span id="customSize" hidden><input id="cw" type="number" min="1" value="1280"> x
   <input id="ch" type="number" min="1" value="720"></span>
  <label>frame <input id="frame" type="range" min="1" max="1" value="1"> <span id="frameText"></span></label>
  <label><input id="outlines" type="checkbox"> outlines</label>
  <button id="undo" disabled>undo last edit</button>
  <span id="status"></span><span id="error"></span>
 </div>
 <div id="stage"><div id="wrap"><img id="picture" alt="the HUD"><canvas id="outline"></canvas></div></div>
</div>
<div id="side">
 <h2>Findings</h2><div id="findings"></div>
 <h2>Settings <span id="files" style="font-weight:normal;color:#888"></span></h2>
 <table id="keys"></table>
</div>
<div id="tip"></div>
<script>
"use strict";
const config = __TARNHUD_CONFIG__;
const $ = id => document.getElementById(id);
const state = {generation: config.generation, calls: [], frames: 0, frame: 0, busy: false, again: false,
               width: 0, height: 0, lastFrame: true};
window.tarnhud = {shown: null, views: 0, edits: 0};

for (const name of config.scenarios) $("scenario").add(new Option(name, name));
$("scenario").value = config.scenario;
function fillScreens() {
  const s = $("screen"), keep = s.value;
  s.innerHTML = "";
  s.add(new Option($("scenario").value ? "the scenario's own" : "1920 x 1080 (demo)", ""));
  for (const [w, h] of config.screens) s.add(new Option(w + " x " + h, w + "x" + h));
  s.add(new Option("custom", "custom"));
  s.value = [...s.options].some(o => o.value === keep) ? keep : "";
}
fillScreens();

function screenParams() {
  const v = $("screen").value;
  if (v === "") return [0, 0];
  if (v === "custom") {
    const clamp = x => Math.max(1, Math.min(config.maxSide, Math.round(Number(x)) || 1));
    return [clamp($("cw").value), clamp($("ch").value)];
  }
  return v.split("x").map(Number);
}

async function api(path, body) {
  const init = body === undefined ? {} : {method: "POST", body: JSON.stringify(body),
    headers: {"Content-Type": "application/json", "X-Tarnhud-Token": config.token}};
  const r = await fetch(path, init);
  const data = await r.json().catch(() => ({error: "bad answer"}));
  if (!r.ok) throw new Error(data.error || r.statusText);
  return data;
}

async function requestView() {
  if (state.busy) { state.again = true; return; }
  state.busy = true;
  try {
    do {
      state.again = false;
      const [w, h] = screenParams();
      const frame = state.lastFrame ? 0 : Number($("frame").value);
      const q = new URLSearchParams({scenario: $("scenario").value, w, h, frame});
      const v = await api("/api/view?" + q);
      if (v.error) { $("error").textContent = v.error; continue; }
      $("error").textContent = "";
      await showPicture(v);
    } while (state.again);
  } catch (e) {
    $("error").textContent = String(e.message || e);
  } finally {
    state.busy = false;
  }
}

function showPicture(v) {
  return new Promise(resolve => {
    const img = $("picture");
    img.onload = () => {
      state.calls = v.calls; state.width = v.width; state.height = v.height;
      state.frames = v.frames; state.frame = v.frame;
      const f = $("frame");
      f.max = v.frames; f.value = v.frame;
      $("frameText").textContent = v.frame + " / " + v.frames;
      $("status").textContent = "files #" + v.generation + " · run " + v.runMs.toFixed(0) + " ms · draw " +
        v.renderMs.toFixed(1) + " ms · png " + v.pngMs.toFixed(1) + " ms";
      drawOutlines();
      window.tarnhud.shown = {generation: v.generation, at: Date.now(), width: v.width, height: v.height};
      window.tarnhud.views++;
      resolve();
    };
    img.onerror = () => { $("error").textContent = "the picture did not load"; resolve(); };
    img.src = v.picture;
  });
}

function drawOutlines() {
  const c = $("outline");
  c.width = state.width; c.height = state.height;
  const g = c.getContext("2d");
  g.clearRect(0, 0, c.width, c.height);
  if (!$("outlines").checked) return;
  g.lineWidth = Math.max(1, state.width / 960);
  for (const call of state.calls) {
    const [l, t, r, b] = call.box;
    g.strokeStyle = call.op.startsWith("print") ? "#ff4fd8" : "#4fe0ff";
    g.strokeRect(l, t, r - l, b - t);
  }
}

function callsAt(x, y) {
  return state.calls.filter(c => x >= c.box[0] && x <= c.box[2] && y >= c.box[1] && y <= c.box[3]);
}
$("picture").addEventListener("mousemove", e => {
  const img = $("picture");
  const x = e.offsetX * state.width / img.clientWidth, y = e.offsetY * state.height / img.clientHeight;
  const hits = callsAt(x, y), tip = $("tip");
  if (!hits.length) { tip.style.display = "none"; return; }
  tip.textContent = hits.map(c => c.op + "  " + c.label).join("\n");
  tip.style.left = (e.clientX + 14) + "px"; tip.style.top = (e.clientY + 14) + "px";
  tip.style.display = "block";
});
$("picture").addEventListener("mouseleave", () => { $("tip").style.display = "none"; });

// The settings panel.
function hex(n) { return Number(n).toString(16).padStart(2, "0"); }
function control(k) {
  const span = document.createElement("span");
  const send = value => edit(k, value);
  const number = (value, step) => {
    const i = document.createElement("input");
    i.type = "number"; i.step = step; i.value = value;
    return i;
  };
  if (k.kind === "colour") {
    const [r, g, b, a] = k.value.split(" ").map(Number);
    const pick = document.createElement("input");
    pick.type = "color"; pick.value = "#" + hex(r) + hex(g) + hex(b); pick.id = "k-" + k.key + "-rgb";
    const alpha = number(a, 1); alpha.min = 0; alpha.max = 255; alpha.id = "k-" + k.key + "-a"; alpha.title = "alpha";
    const changed = () => {
      const p = pick.value;
      send([1, 3, 5].map(i => parseInt(p.substr(i, 2), 16)).join(" ") + " " + Math.round(Number(alpha.value)));
    };
    pick.addEventListener("change", changed); alpha.addEventListener("change", changed);
    span.append(pick, " a ", alpha);
  } else if (k.kind === "pair") {
    const [x, y] = k.value.split(" ");
    const a = number(x, "any"), b = number(y, "any");
    a.id = "k-" + k.key + "-0"; b.id = "k-" + k.key + "-1";
    const changed = () => send(a.value + " " + b.value);
    a.addEventListener("change", changed); b.addEventListener("change", changed);
    span.append(a, " ", b);
  } else if (k.kind === "bool") {
    const s = document.createElement("select");
    s.add(new Option("off", "false")); s.add(new Option("on", "true"));
    s.value = k.value; s.id = "k-" + k.key;
    s.addEventListener("change", () => send(s.value));
    span.append(s);
  } else {
    const i = number(k.value, k.kind === "int" ? 1 : "any");
    i.id = "k-" + k.key;
    i.addEventListener("change", () => send(i.value));
    span.append(i);
  }
  return span;
}

async function edit(k, value) {
  try {
    await api("/api/set", {file: k.file, key: k.key, value});
    window.tarnhud.edits++;
    $("error").textContent = "";
  } catch (e) {
    $("error").textContent = k.key + ": " + e.message;
  }
  refreshKeys();
}

let shownKeys = "";
async function refreshKeys() {
  const data = await api("/api/keys").catch(() => null);
  if (!data) return;
  $("undo").disabled = !data.canUndo;
  $("files").textContent = data.layoutFile + " · " + data.presetFile;
  const text = JSON.stringify(data.keys);
  if (text === shownKeys || document.activeElement.closest("#keys")) return;
  shownKeys = text;
  const table = $("keys");
  table.innerHTML = "";
  for (const k of data.keys) {
    const row = table.insertRow();
    if (k.value !== k.default) row.className = "changed";
    const name = row.insertCell(); name.className = "key";
    if (k.line > 0) {
      const a = document.createElement("a");
      a.href = "/source/" + k.file + "#L" + k.line; a.target = "_blank"; a.textContent = k.key;
      name.append(a);
    } else {
      name.textContent = k.key;
      name.title = "not in the file: a change adds it";
    }
    row.insertCell().append(control(k));
    const def = row.insertCell(); def.className = "def"; def.textContent = k.default;
  }
}

async function refreshFindings() {
  const data = await api("/api/findings").catch(() => null);
  if (!data) return;
  const box = $("findings");
  box.innerHTML = "";
  if (!data.findings.length) { box.textContent = "none"; return; }
  for (const f of data.findings) {
    const div = document.createElement("div"); div.className = "finding";
    const where = f.file.split("/").pop() + (f.line > 0 ? ":" + f.line : "");
    if (f.shown) {
      const a = document.createElement("a");
      a.href = "/source/" + f.shown + (f.line > 0 ? "#L" + f.line : ""); a.target = "_blank"; a.textContent = where;
      div.append(a);
    } else {
      div.append(where);
    }
    const level = document.createElement("span");
    level.className = f.severity; level.textContent = " " + f.severity + ": ";
    div.append(level, f.message);
    box.append(div);
  }
}

$("undo").addEventListener("click", async () => {
  try { await api("/api/undo", {}); } catch (e) { $("error").textContent = e.message; }
  refreshKeys();
});
$("scenario").addEventListener("change", () => { fillScreens(); state.lastFrame = true; requestView(); });
$("screen").addEventListener("change", () => {
  $("customSize").hidden = $("screen").value !== "custom";
  requestView();
});
$("cw").addEventListener("change", requestView);
$("ch").addEventListener("change", requestView);
$("frame").addEventListener("input", () => {
  state.lastFrame = Number($("frame").value) === state.frames;
  $("frameText").textContent = $("frame").value + " / " + state.frames;
  requestView();
});
$("outlines").addEventListener("change", drawOutlines);

const events = new EventSource("/events");
events.onmessage = e => {
  const generation = Number(e.data);
  if (generation <= state.generation) return;
  state.generation = generation;
  // The picture first; the panel and the findings once it shows.
  requestView().then(() => { refreshKeys(); refreshFindings(); });
};

requestView(); refreshKeys(); refreshFindings();
</script>
</body></html>
)PAGE";

}  // namespace

std::string pageHtml(const std::string& configJson) {
    // The configuration sits inside a script element: no '<' may end it.
    std::string config;
    for (char c : configJson) {
        if (c == '<') {
            config += "\\u003c";
        } else {
            config += c;
        }
    }
    std::string page(kPage);
    page.replace(page.find(kConfigMark), kConfigMark.size(), config);
    return page;
}

}  // namespace tarnserve
