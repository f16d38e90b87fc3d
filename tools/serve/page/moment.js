// The game's moment: a state panel of host variables (its controls and their
// kinds from the server's registry) that the preview runs as a scenario of
// its own, presets to start from, and the moment saved as a scenario file.
// Nothing here touches the game files.
import {$, api, probe, showNotice} from "./api.js";
import {fillScreens, requestView, view} from "./view.js";

export const moment = {controls: [], fields: new Map(), name: "", timer: 0};
probe.moment = moment;

// The weapon slot the moments hold their weapon in, and its clip size.
const SLOT = 2, CLIP = 30;
// Frames run: the phone slides up in the first few, while P is held.
const FRAMES = 40, PHONE_KEY_FRAMES = 3;
const KEYS = [["Escape: money", 27], ["left Ctrl: weapon", 162], ["R: radio strip", 82], ["P: phone up", 80]];
const SETTLE = 150;  // ms without a change before the moment runs

const ON_FOOT = {money: 1500, wanted: 0, weapon: 22, clip: 17, ammo: 137, health: 100, armour: 0, hours: 14,
                 minutes: 30, vehicle: false, radio: 0, zone: "", bigMessage: "", missionTitle: "", subtitle: "",
                 textBox: "", timer: 0, timerText: "", counter: 0, counterLabel: "", counterText: "",
                 keys: [27, 162]};
export const PRESETS = {
  "on foot": ON_FOOT,
  "in a car with the radio": {...ON_FOOT, vehicle: true, radio: 3, keys: [27, 162, 82]},
  "wanted 6 stars": {...ON_FOOT, wanted: 6, health: 40, armour: 20},
  "mission with timer and counters": {...ON_FOOT, missionTitle: "THE HARBOUR JOB", timer: 1, timerText: "02:45",
                                      counter: 1, counterLabel: "CRATES", counterText: "7", keys: [27, 162, 80]},
};

function put(into, path, value) {
  let at = into;
  for (let i = 0; i < path.length - 1; i++) {
    const part = path[i], next = path[i + 1];
    if (typeof part === "number") while (at.length <= part) at.push({});
    if (at[part] === undefined || at[part] === null) at[part] = typeof next === "number" ? [] : {};
    at = at[part];
  }
  const last = path[path.length - 1];
  if (typeof last === "number") while (at.length < last) at.push(typeof value === "string" ? "" : {});
  at[last] = value;
}

// The scenario the moment is: its host variables at the start, the keys
// held from the first frame (P let go once the phone is up).
export function scenarioOf(values) {
  const host = {};
  for (const c of moment.controls) {
    const v = values[c.id];
    if (v === undefined || (c.path[0] === "player_vehicle" && c.id !== "vehicle")) continue;
    if (c.id === "vehicle") { host.player_vehicle = v ? {radio_station: Number(values.radio) || 0} : null; continue; }
    put(host, c.path, c.kind === "number" ? Number(v) : c.kind === "flag" ? Boolean(v) : String(v));
  }
  put(host, ["player_records", 0, "character", "current_weapon_slot"], SLOT);
  if (Number(values.weapon) > 0) host.weapon_info = {[String(Number(values.weapon))]: CLIP};
  const keys = values.keys || [];
  const timeline = [{frame: 1, keys_down: keys}];
  if (keys.includes(80)) timeline.push({frame: PHONE_KEY_FRAMES + 1, keys_down: keys.filter(k => k !== 80)});
  return {frames: FRAMES, host, timeline};
}

function values() {
  const out = {keys: []};
  for (const [id, input] of moment.fields) {
    if (id.startsWith("key-")) { if (input.checked) out.keys.push(Number(id.slice(4))); continue; }
    out[id] = input.type === "checkbox" ? input.checked : input.value;
  }
  return out;
}

function show(preset) {
  for (const [id, input] of moment.fields) {
    if (id.startsWith("key-")) input.checked = preset.keys.includes(Number(id.slice(4)));
    else if (input.type === "checkbox") input.checked = Boolean(preset[id]);
    else input.value = preset[id] ?? "";
  }
}

// Runs the moment in the preview: kept by the server under a name the
// scenario list offers while it is shown.
async function run() {
  try {
    const r = await api("/api/moment", {scenario: scenarioOf(values())});
    const list = $("scenario");
    let option = [...list.options].find(o => o.value === moment.name);
    if (!option) { option = new Option("the moment (from the state panel)", r.name); list.add(option); }
    option.value = r.name;
    moment.name = r.name;
    list.value = r.name;
    fillScreens();
    view.ownFrame = true;
    await requestView();
    probe.moments = (probe.moments || 0) + 1;
  } catch (e) {
    showNotice("the moment: " + e.message);
  }
}

function changed() {
  clearTimeout(moment.timer);
  moment.timer = setTimeout(run, SETTLE);
}

function field(c) {
  const input = document.createElement("input");
  input.id = "m-" + c.id;
  input.title = c.path.join(".") + " (" + c.type + ")";
  if (c.kind === "flag") input.type = "checkbox";
  else if (c.kind === "number") { input.type = "number"; input.step = c.type === "float" ? "any" : 1; }
  else input.type = "text";
  input.addEventListener(c.kind === "text" ? "input" : "change", changed);
  return input;
}

function save() {
  const text = JSON.stringify(scenarioOf(values()), null, 2) + "\n";
  const a = document.createElement("a");
  a.href = URL.createObjectURL(new Blob([text], {type: "application/json"}));
  a.download = "moment.json";
  a.click();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
}

export async function buildMoment() {
  const data = await api("/api/moment").catch(() => null);
  if (!data) return;
  moment.controls = data.controls;
  const box = $("moment");
  const presets = document.createElement("select");
  presets.id = "m-preset";
  presets.add(new Option("a preset…", ""));
  for (const name of Object.keys(PRESETS)) presets.add(new Option(name, name));
  presets.addEventListener("change", () => {
    if (!presets.value) return;
    show(PRESETS[presets.value]);
    run();
  });
  const saveButton = document.createElement("button");
  saveButton.id = "m-save"; saveButton.textContent = "save as scenario file";
  saveButton.addEventListener("click", save);
  const head = document.createElement("div");
  head.append(presets, " ", saveButton);
  const table = document.createElement("table");
  for (const c of data.controls) {
    const row = table.insertRow();
    row.insertCell().textContent = c.label;
    const input = field(c);
    moment.fields.set(c.id, input);
    row.insertCell().append(input);
  }
  const keys = table.insertRow();
  keys.insertCell().textContent = "keys held";
  const cell = keys.insertCell();
  for (const [label, code] of KEYS) {
    const input = document.createElement("input");
    input.type = "checkbox"; input.id = "m-key-" + code;
    input.addEventListener("change", changed);
    moment.fields.set("key-" + code, input);
    const l = document.createElement("label");
    l.append(input, " " + label);
    cell.append(l, document.createElement("br"));
  }
  box.append(head, table);
  show(ON_FOOT);
}
