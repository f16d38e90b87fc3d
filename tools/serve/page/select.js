// Elements on the picture: a click selects one (its outline drawn, its keys
// shown), a drag moves it (the picture follows, drawn by the server without
// writing; the file is written once, on release), the wheel or the handle at
// its outline's corner scales it and the arrow keys nudge it.
import {$, api, probe, showNotice} from "./api.js";
import {inTurn, panel, showElement, wrote} from "./panel.js";
import {drawOutlines, overlayHooks, picturePoint, shownHooks, view} from "./view.js";

export const selection = {elements: null, query: "", calls: null, name: "", drag: null, scale: null, sizing: null};
probe.selection = selection;

const WHEEL_STEP = 1.05;    // the scale factor of one notch of the wheel
const WHEEL_SETTLE = 300;   // ms without a notch before the scale is written
const MIN_SCALE = 0.05;     // the smallest factor the handle gives

// The elements of the picture shown, asked for once per picture; a reply
// that comes after another picture was shown is that one's no longer.
async function elements() {
  for (;;) {
    const query = view.query + "#" + view.generation, calls = view.calls;
    if (selection.query === query && selection.calls === calls) return selection.elements;
    const data = await api("/api/elements?" + view.query);
    if (query !== view.query + "#" + view.generation || calls !== view.calls) continue;
    selection.elements = data.elements.concat(fixedElements(data.elements, data.fixed));
    selection.query = query;
    selection.calls = calls;
  }
}

// The elements told by their textures, each with the sprite calls of those
// textures that no element the server found holds. A name two of them draw
// (a ring step and a radio icon are both numbers) goes with the one that
// drew the call before.
function fixedElements(placed, fixed) {
  const held = new Set(placed.flatMap(e => e.calls));
  const found = fixed.map(f => ({...f, calls: [], fixed: true}));
  let last = null;
  view.calls.forEach((c, i) => {
    const drawn = held.has(i) || c.op.startsWith("print_text") ? [] : found.filter(f => f.textures.includes(c.label));
    last = drawn.includes(last) ? last : drawn[0] || null;
    if (last) last.calls.push(i);
  });
  const boxOf = f => {
    const boxes = f.calls.map(i => view.calls[i].box);
    return [0, 1, 2, 3].map(k => (k < 2 ? Math.min : Math.max)(...boxes.map(b => b[k])));
  };
  const drawn = found.filter(f => f.calls.length);
  for (const f of drawn) f.box = boxOf(f);
  // A text no element holds, printed on one of their sprites (the phone's
  // clock on the phone), is that one's.
  const mine = new Set(drawn.flatMap(f => f.calls));
  view.calls.forEach((c, i) => {
    if (held.has(i) || mine.has(i) || !c.op.startsWith("print_text")) return;
    const f = drawn.find(e => contains(e.box, [(c.box[0] + c.box[2]) / 2, (c.box[1] + c.box[3]) / 2]));
    if (f) f.calls.push(i);
  });
  for (const f of drawn) f.box = boxOf(f);
  return drawn;
}

const selected = () => (selection.elements || []).find(e => e.name === selection.name);

function contains(box, [x, y], margin = 0) {
  return x >= box[0] - margin && x <= box[2] + margin && y >= box[1] - margin && y <= box[3] + margin;
}

// The element under the point: of those whose calls hold it, the smallest.
function elementAt(list, point) {
  const area = e => (e.box[2] - e.box[0]) * (e.box[3] - e.box[1]);
  const hits = list.filter(e => e.calls.some(i => view.calls[i] && contains(view.calls[i].box, point, 2)));
  return hits.sort((a, b) => area(a) - area(b))[0];
}

// Set by the texture module: the chooser of an element's texture.
export const selectionExtras = [];

function select(element) {
  selection.name = element ? element.name : "";
  showElement(element);
  if (element) for (const extra of selectionExtras) { const x = extra(element); if (x) $("selection").append(x); }
  drawOutlines();
}

// The scale handle: a square on the outline's lower right corner, in
// picture pixels, for an element with a scale key.
function handleBox(e) {
  if (!e || !e.keys.scale) return null;
  const size = Math.max(10, view.width / 120);
  return [e.box[2] + 3 - size / 2, e.box[3] + 3 - size / 2, e.box[2] + 3 + size / 2, e.box[3] + 3 + size / 2];
}

// The factor a handle dragged to `point` gives: the outline's diagonal
// from its upper left corner to the point, against the diagonal it had.
function handleFactor(box, [x, y]) {
  const before = Math.hypot(box[2] - box[0], box[3] - box[1]);
  const after = Math.hypot(Math.max(0, x - box[0]), Math.max(0, y - box[1]));
  return before > 0 ? Math.max(MIN_SCALE, after / before) : 1;
}

overlayHooks.push(g => {
  const e = selected();
  if (!e || selection.drag) return;
  g.strokeStyle = "#ffd479";
  g.lineWidth = Math.max(2, view.width / 480);
  const sizing = selection.sizing;
  if (!sizing) {
    for (const i of e.calls) {
      const [l, t, r, b] = view.calls[i].box;
      g.strokeRect(l, t, r - l, b - t);
    }
  }
  const k = sizing ? sizing.factor : 1;
  const [l, t, r, b] = e.box;
  g.setLineDash([6, 4]);
  g.strokeRect(l - 3, t - 3, (r - l) * k + 6, (b - t) * k + 6);
  g.setLineDash([]);
  const h = handleBox(sizing ? {...e, box: [l, t, l + (r - l) * k, t + (b - t) * k]} : e);
  if (!h) return;
  g.fillStyle = "#ffd479";
  g.fillRect(h[0], h[1], h[2] - h[0], h[3] - h[1]);
  if (sizing) {
    g.font = Math.round(Math.max(12, view.width / 90)) + "px sans-serif";
    g.fillText("\u00d7" + k.toFixed(2), h[2] + 4, h[3]);
  }
});

// A new picture: the elements are asked for again, the selection kept by name.
shownHooks.push(async () => {
  if (selection.drag) return;
  $("live").hidden = true;
  if (!selection.name) return;
  try { await elements(); } catch (e) { return; }
  if (!selected()) select(null);
  else { showElement(selected()); drawOutlines(); }
});

// The live layer: the picture, with the part the element's move changes drawn over it.
function startLive() {
  const live = $("live"), img = $("picture");
  live.width = view.width; live.height = view.height;
  live.getContext("2d").drawImage(img, 0, 0);
  live.hidden = false;
}

async function follow() {
  const d = selection.drag;
  if (!d || d.busy) return;
  d.busy = true;
  try {
    while (d.wanted && (d.wanted[0] !== d.drawn[0] || d.wanted[1] !== d.drawn[1])) {
      const [dx, dy] = d.wanted;
      const q = new URLSearchParams(view.query); q.set("element", d.name); q.set("dx", dx); q.set("dy", dy);
      const r = await fetch("/api/moved?" + q);
      if (!r.ok) break;
      const [left, top, width, height] = r.headers.get("X-Patch").split(" ").map(Number);
      const patch = await createImageBitmap(await r.blob());
      const g = $("live").getContext("2d");
      if (d.patch) g.drawImage($("picture"), ...d.patch, ...d.patch);  // where the last one was
      g.drawImage(patch, left, top);
      d.patch = [left, top, width, height];
      d.drawn = [dx, dy];
      probe.dragUpdates = (probe.dragUpdates || 0) + 1;
    }
  } finally {
    d.busy = false;
  }
}

function writeMove(body) { return inTurn(() => sendMove(body)); }

async function sendMove(body) {
  const version = panel.versions.layout;
  try {
    const r = await api("/api/move", {element: selection.name, version, ...body});
    wrote("layout", r.version);
    probe.moves = (probe.moves || 0) + 1;
    showNotice("");
  } catch (e) {
    if (e.data && e.data.conflict) showNotice("the layout file changed since the page read it: " + e.message);
    else showNotice(selection.name + ": " + e.message);
    $("live").hidden = true;
  }
}

function watchDrag() {
  const img = $("picture");
  img.addEventListener("pointerdown", async e => {
    if (e.button !== 0) return;
    const point = picturePoint(e);
    const h = handleBox(selected());
    if (h && !panel.readOnly && contains(h, point, 2)) {
      img.setPointerCapture(e.pointerId);
      selection.sizing = {box: selected().box, factor: 1};
      drawOutlines();
      return;
    }
    let list;
    try { list = await elements(); } catch (err) { showNotice(err.message); return; }
    const hit = elementAt(list, point);
    select(hit);
    if (hit && hit.fixed) showNotice(hit.name + " cannot be dragged: " + hit.why);
    if (!hit || hit.fixed || panel.readOnly) return;
    img.setPointerCapture(e.pointerId);
    selection.drag = {name: hit.name, from: point, wanted: null, drawn: [0, 0], patch: null, busy: false, moved: false};
  });
  img.addEventListener("pointermove", e => {
    const h = handleBox(selected());
    img.style.cursor = selection.sizing || (h && !panel.readOnly && contains(h, picturePoint(e), 2)) ? "nwse-resize" : "";
    if (selection.sizing) {
      selection.sizing.factor = handleFactor(selection.sizing.box, picturePoint(e));
      drawOutlines();
      return;
    }
    const d = selection.drag;
    if (!d) return;
    const [x, y] = picturePoint(e);
    const wanted = [Math.round(x - d.from[0]), Math.round(y - d.from[1])];
    if (!d.moved && Math.abs(wanted[0]) + Math.abs(wanted[1]) < 2) return;
    if (!d.moved) { d.moved = true; startLive(); drawOutlines(); }
    d.wanted = wanted;
    follow();
  });
  const end = async e => {
    const sizing = selection.sizing;
    if (sizing) {
      selection.sizing = null;
      const factor = handleFactor(sizing.box, picturePoint(e));
      drawOutlines();
      if (Math.abs(factor - 1) > 0.005) await writeMove({scale: factor});
      return;
    }
    const d = selection.drag;
    if (!d) return;
    selection.drag = null;
    if (!d.moved) { drawOutlines(); return; }
    const [x, y] = picturePoint(e);
    const dx = Math.round(x - d.from[0]), dy = Math.round(y - d.from[1]);
    await writeMove({pixels: [dx, dy], screen: [view.width, view.height]});
  };
  img.addEventListener("pointerup", end);
  img.addEventListener("pointercancel", end);
}

function watchWheel() {
  $("picture").addEventListener("wheel", e => {
    const el = selected();
    if (!el || panel.readOnly || !el.keys.scale || !contains(el.box, picturePoint(e), 8)) return;
    e.preventDefault();
    const s = selection.scale || (selection.scale = {factor: 1, timer: 0});
    s.factor *= e.deltaY < 0 ? WHEEL_STEP : 1 / WHEEL_STEP;
    clearTimeout(s.timer);
    s.timer = setTimeout(() => {
      const factor = s.factor;
      selection.scale = null;
      writeMove({scale: factor});
    }, WHEEL_SETTLE);
  }, {passive: false});
}

const ARROWS = {ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1]};

function watchArrows() {
  document.addEventListener("keydown", e => {
    const step = ARROWS[e.key];
    const el = selected();
    if (!step || !el || el.fixed || panel.readOnly || e.target.closest("input, select, textarea")) return;
    e.preventDefault();
    const n = e.shiftKey ? 10 : 1;
    writeMove({steps: [step[0] * n, step[1] * n]});
  });
}

export function watchSelection() {
  watchDrag();
  watchWheel();
  watchArrows();
}
