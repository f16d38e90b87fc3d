// The settings panel: every layout key and colour of the preset in force,
// each with a control that rewrites its one line of the file.
import {$, api, probe, showError} from "./api.js";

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
    probe.edits++;
    showError("");
  } catch (e) {
    showError(k.key + ": " + e.message);
  }
  refreshKeys();
}

let shownKeys = "";
export async function refreshKeys() {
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

export function watchUndo() {
  $("undo").addEventListener("click", async () => {
    try { await api("/api/undo", {}); } catch (e) { showError(e.message); }
    refreshKeys();
  });
}
