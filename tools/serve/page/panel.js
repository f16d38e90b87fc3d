// The settings panel: every layout key and colour of the preset in force,
// each with a control that rewrites its one line of the file. Each write
// names the version of the file it was made from; a file changed since is
// shown as a conflict. Outside changes show at once, also in a row being
// typed in, whose field keeps what is typed.
import {$, api, probe, showNotice} from "./api.js";

// `writes` counts the writes answered: a key list asked for before the last
// of them may be older than the version that write made, and is dropped.
export const panel = {versions: {}, readOnly: "", rows: new Map(), shape: "", writes: 0};
probe.panel = panel;

function hex(n) { return Number(n).toString(16).padStart(2, "0"); }
const focused = input => document.activeElement === input;
// Sets a field the user is not typing in.
function put(input, value) { if (!focused(input) && input.value !== value) input.value = value; }

function numberInput(id, step) {
  const i = document.createElement("input");
  i.type = "number"; i.step = step; i.id = id;
  return i;
}

// A control for key `k`: its element, the fields it is made of and how a
// value in force is shown in them.
function control(k) {
  const span = document.createElement("span");
  const send = value => writeValues(k.file, {[k.key]: value});
  let fields, show;
  if (k.kind === "colour") {
    const pick = document.createElement("input");
    pick.type = "color"; pick.id = "k-" + k.key + "-rgb";
    const alpha = numberInput("k-" + k.key + "-a", 1); alpha.min = 0; alpha.max = 255; alpha.title = "alpha";
    const changed = () => {
      const p = pick.value;
      send([1, 3, 5].map(i => parseInt(p.substr(i, 2), 16)).join(" ") + " " + Math.round(Number(alpha.value)));
    };
    pick.addEventListener("change", changed); alpha.addEventListener("change", changed);
    span.append(pick, " a ", alpha);
    fields = [pick, alpha];
    show = value => {
      const [r, g, b, a] = value.split(" ").map(Number);
      put(pick, "#" + hex(r) + hex(g) + hex(b)); put(alpha, String(a));
    };
  } else if (k.kind === "pair") {
    const a = numberInput("k-" + k.key + "-0", "any"), b = numberInput("k-" + k.key + "-1", "any");
    const changed = () => send(a.value + " " + b.value);
    a.addEventListener("change", changed); b.addEventListener("change", changed);
    span.append(a, " ", b);
    fields = [a, b];
    show = value => { const [x, y] = value.split(" "); put(a, x); put(b, y); };
  } else if (k.choices) {
    // A number that picks one of a few: shown by what it picks.
    const s = document.createElement("select");
    for (const c of k.choices) s.add(new Option(c.label, c.value));
    s.id = "k-" + k.key;
    s.addEventListener("change", () => send(s.value));
    span.append(s);
    fields = [s];
    show = value => { if (![...s.options].some(o => o.value === value)) s.add(new Option(value, value)); put(s, value); };
  } else if (k.kind === "bool") {
    const s = document.createElement("select");
    s.add(new Option("off", "false")); s.add(new Option("on", "true"));
    s.id = "k-" + k.key;
    s.addEventListener("change", () => send(s.value));
    span.append(s);
    fields = [s];
    show = value => put(s, value);
  } else {
    const i = numberInput("k-" + k.key, k.kind === "int" ? 1 : "any");
    i.addEventListener("change", () => send(i.value));
    span.append(i);
    fields = [i];
    show = value => put(i, value);
  }
  return {span, fields, show};
}

// A write answered: the version it made is the one the next write names.
export function wrote(file, version) {
  panel.writes++;
  panel.versions[file] = version;
}

// Runs `write` once the writes asked for before it are answered, so that
// each names the version the one before it made.
let queue = Promise.resolve();
export function inTurn(write) {
  const turn = queue.then(write);
  queue = turn.catch(() => {});
  return turn;
}

// Writes `values` ({KEY: value}) to `file` in one step, made from the
// version of the file the panel shows (or `version`); true when written.
export function writeValues(file, values, version) {
  return inTurn(() => sendValues(file, values, version || panel.versions[file]));
}

async function sendValues(file, values, version) {
  try {
    const r = await api("/api/set", {file, version, values});
    wrote(file, r.version);
    probe.edits++;
    showNotice("");
    clearConflict();
    return true;
  } catch (e) {
    if (e.data && e.data.conflict) showConflict(file, values, e.data);
    else showNotice(Object.keys(values).join(", ") + ": " + e.message);
    return false;
  } finally {
    refreshKeys();
  }
}

function clearConflict() { $("conflict").hidden = true; $("conflict").innerHTML = ""; }

// The file changed since the page read it: what it holds now beside what
// was to be written, and the choice of either.
function showConflict(file, values, data) {
  probe.conflicts = (probe.conflicts || 0) + 1;
  const box = $("conflict");
  box.innerHTML = "";
  const say = document.createElement("div");
  say.textContent = data.error + ". Nothing was written.";
  box.append(say);
  for (const [key, mine] of Object.entries(values)) {
    const now = data.conflict.values[key];
    const line = document.createElement("div");
    line.className = "conflictKey";
    line.textContent = key + ": the file has " + (now === null ? "no line" : "'" + now + "'") + ", yours '" + mine + "'";
    box.append(line);
  }
  const mine = document.createElement("button");
  mine.textContent = "write mine over it";
  mine.addEventListener("click", () => writeValues(file, values, data.conflict.version));
  const theirs = document.createElement("button");
  theirs.textContent = "keep the file's";
  theirs.addEventListener("click", clearConflict);
  box.append(mine, " ", theirs);
  box.hidden = false;
}

// The key's name, linked to its line when the file has one.
function showName(name, k) {
  name.innerHTML = "";
  name.title = k.description || "";
  if (k.line > 0) {
    const a = document.createElement("a");
    a.href = "/source/" + k.file + "#L" + k.line; a.target = "_blank"; a.textContent = k.key;
    name.append(a);
  } else {
    name.textContent = k.key;
    name.title = (k.description ? k.description + "\n" : "") + "not in the file: a change adds it";
  }
}

function build(keys) {
  const table = $("keys");
  table.innerHTML = "";
  panel.rows.clear();
  panel.groups = new Map();
  let group = null;
  for (const k of keys) {
    if (k.element !== group) {
      group = k.element;
      const head = table.insertRow();
      head.className = "group";
      const cell = head.insertCell(); cell.colSpan = 3; cell.textContent = group;
      panel.groups.set(group, head);
    }
    const row = table.insertRow();
    row.dataset.key = k.key;
    const c = control(k);
    const name = row.insertCell(); name.className = "key";
    panel.rows.set(k.key, {row, name, control: c, k});
    const cell = row.insertCell();
    cell.append(c.span);
    if (k.description) {
      const about = document.createElement("div"); about.className = "about"; about.textContent = k.description;
      cell.append(about);
    }
    const def = row.insertCell(); def.className = "def"; def.textContent = k.default;
  }
}

function update(entry, k) {
  const {row, control: c} = entry;
  entry.k = k;
  row.classList.toggle("changed", k.value !== k.default);
  showName(entry.name, k);
  c.show(k.value);
  // A field being typed in keeps its text; the row says when the file holds another value.
  const typing = c.fields.some(focused);
  row.classList.toggle("outside", typing && k.value !== entry.shown);
  if (!typing) entry.shown = k.value;
  row.title = row.classList.contains("outside") ? "the file now holds " + k.value : "";
  for (const f of c.fields) f.disabled = panel.readOnly !== "";
}

export async function refreshKeys() {
  const writes = panel.writes;
  const data = await api("/api/keys").catch(() => null);
  if (!data || writes !== panel.writes) return;
  panel.versions = {layout: data.files.layout.version, preset: data.files.preset.version};
  panel.readOnly = data.readOnly;
  $("readOnly").hidden = !data.readOnly;
  $("readOnly").textContent = data.readOnly ? "Read only: " + data.readOnly + "." : "";
  $("undo").disabled = !data.canUndo || data.readOnly !== "";
  $("undo").title = data.undo ? "undo " + data.undo : "";
  $("files").textContent = data.files.layout.path + " · " + data.files.preset.path;
  const shape = JSON.stringify(data.keys.map(k => [k.key, k.file, k.kind])) + data.files.preset.path;
  if (shape !== panel.shape) { panel.shape = shape; build(data.keys); }
  for (const k of data.keys) update(panel.rows.get(k.key), k);
  probe.keysShown = (probe.keysShown || 0) + 1;
}

// The selected element's keys: named above the panel, marked in it.
// A line of the selection for key `key`, its row in the panel marked.
function selectedKey(box, what, key) {
  const entry = panel.rows.get(key);
  const line = document.createElement("div"); line.className = "selKey";
  line.textContent = (what ? what + ": " : "") + key + " = " + (entry ? entry.k.value : "?") +
                     (entry && entry.k.description ? " · " + entry.k.description : "");
  box.append(line);
  if (entry) entry.row.classList.add("selected");
}

export function showElement(element) {
  const box = $("selection");
  for (const {row} of panel.rows.values()) row.classList.remove("selected");
  for (const head of (panel.groups || new Map()).values()) head.classList.remove("selected");
  box.hidden = !element;
  if (!element) { box.innerHTML = ""; return; }
  box.innerHTML = "";
  const title = document.createElement("h3"); title.textContent = element.name;
  box.append(title);
  const hint = document.createElement("div"); hint.className = "hint";
  if (element.fixed) {
    // No key moves it: say so, and show every key it has instead.
    const why = document.createElement("div"); why.className = "fixed";
    why.textContent = "cannot be dragged: " + element.why;
    box.append(why);
    if (element.keys.scale) selectedKey(box, "scale", element.keys.scale);
    for (const key of element.keys.all) if (key !== element.keys.scale) selectedKey(box, "", key);
    hint.textContent = element.keys.scale ? "wheel or the corner handle to scale" : "";
  } else {
    const keys = [["across", element.keys.across], ["down", element.keys.down], ["scale", element.keys.scale]];
    for (const [what, key] of keys) if (key) selectedKey(box, what, key);
    hint.textContent = "drag to move · wheel or the corner handle to scale · arrow keys nudge (shift: 10)";
  }
  if (hint.textContent) box.append(hint);
  // The selection box lists an element no key moves whole: the panel stays.
  const first = !element.fixed && panel.rows.get(element.keys.across || element.keys.down);
  if (first) first.row.scrollIntoView({block: "nearest"});
}

export function watchUndo() {
  $("undo").addEventListener("click", async () => {
    try {
      const r = await api("/api/undo", {});
      panel.writes++;
      probe.undos = (probe.undos || 0) + 1;
      showNotice("");
      $("status").textContent = "undid " + r.undone;
    } catch (e) {
      showNotice(e.message);
    }
    refreshKeys();
  });
}
