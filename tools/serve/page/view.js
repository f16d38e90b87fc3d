// The picture: the screen and frame asked for, the draw calls' outlines and
// the names under the pointer.
import {$, api, config, probe, showError} from "./api.js";

export const view = {calls: [], frames: 0, frame: 0, width: 0, height: 0, ownFrame: true,
                     busy: false, again: false, query: "", generation: 0};
// Called with each picture once it shows.
export const shownHooks = [];
// Drawn over the outlines, with the outline layer's 2D context.
export const overlayHooks = [];
probe.view = view;

export function fillScreens() {
  const s = $("screen"), keep = s.value;
  s.innerHTML = "";
  const [dw, dh] = config.demoScreen;
  s.add(new Option($("scenario").value ? "the scenario's own" : dw + " x " + dh + " (demo)", ""));
  for (const [w, h] of config.screens) s.add(new Option(w + " x " + h, w + "x" + h));
  s.add(new Option("custom", "custom"));
  s.value = [...s.options].some(o => o.value === keep) ? keep : "";
}

function screenParams() {
  const v = $("screen").value;
  if (v === "") return [0, 0];
  if (v === "custom") {
    const clamp = x => Math.max(1, Math.min(config.maxSide, Math.round(Number(x)) || 1));
    return [clamp($("cw").value), clamp($("ch").value)];
  }
  return v.split("x").map(Number);
}

// Asks for the picture of the current choices; a request made while one is
// on its way is folded into one more afterwards.
export async function requestView() {
  if (view.busy) { view.again = true; return; }
  view.busy = true;
  try {
    do {
      view.again = false;
      const [w, h] = screenParams();
      const frame = view.ownFrame ? 0 : Number($("frame").value);  // 0: the frame the scenario opens on
      const q = new URLSearchParams({scenario: $("scenario").value, w, h, frame});
      const v = await api("/api/view?" + q);
      view.query = q.toString();
      if (v.error) { showError(v.error); continue; }
      showError("");
      await showPicture(v);
    } while (view.again);
  } catch (e) {
    showError(String(e.message || e));
  } finally {
    view.busy = false;
  }
}

function showPicture(v) {
  return new Promise(resolve => {
    const img = $("picture");
    img.onload = () => {
      view.calls = v.calls; view.width = v.width; view.height = v.height;
      view.frames = v.frames; view.frame = v.frame; view.generation = v.generation;
      const f = $("frame");
      f.max = v.frames; f.value = v.frame;
      $("frameText").textContent = v.frame + " / " + v.frames;
      $("status").textContent = "files #" + v.generation + " · run " + v.runMs.toFixed(0) + " ms · draw " +
        v.renderMs.toFixed(1) + " ms · png " + v.pngMs.toFixed(1) + " ms";
      drawOutlines();
      probe.shown = {generation: v.generation, at: Date.now(), width: v.width, height: v.height,
                     runMs: v.runMs, renderMs: v.renderMs, pngMs: v.pngMs};
      probe.views++;
      for (const hook of shownHooks) hook(v);
      resolve();
    };
    img.onerror = () => { showError("the picture did not load"); resolve(); };
    img.src = v.picture;
  });
}

export function drawOutlines() {
  const c = $("outline");
  c.width = view.width; c.height = view.height;
  const g = c.getContext("2d");
  g.clearRect(0, 0, c.width, c.height);
  g.lineWidth = Math.max(1, view.width / 960);
  if ($("outlines").checked) {
    for (const call of view.calls) {
      const [l, t, r, b] = call.box;
      g.strokeStyle = call.op.startsWith("print") ? "#ff4fd8" : "#4fe0ff";
      g.strokeRect(l, t, r - l, b - t);
    }
  }
  for (const hook of overlayHooks) hook(g);
}

// A pointer event's place on the picture, in the picture's pixels.
export function picturePoint(e) {
  const img = $("picture"), r = img.getBoundingClientRect();
  return [(e.clientX - r.left) * view.width / r.width, (e.clientY - r.top) * view.height / r.height];
}

function callsAt(x, y) {
  return view.calls.filter(c => x >= c.box[0] && x <= c.box[2] && y >= c.box[1] && y <= c.box[3]);
}

export function watchPointer() {
  const img = $("picture"), tip = $("tip");
  img.addEventListener("mousemove", e => {
    const x = e.offsetX * view.width / img.clientWidth, y = e.offsetY * view.height / img.clientHeight;
    const hits = callsAt(x, y);
    if (!hits.length) { tip.style.display = "none"; return; }
    tip.textContent = hits.map(c => c.op + "  " + c.label).join("\n");
    tip.style.left = (e.clientX + 14) + "px"; tip.style.top = (e.clientY + 14) + "px";
    tip.style.display = "block";
  });
  img.addEventListener("mouseleave", () => { tip.style.display = "none"; });
}
