// Textures from the page: a PNG dropped on a draw call of the picture (or
// chosen for the selected element) replaces the texture it draws in its
// dictionary, made from the dictionary's version, one step of undo; a size
// other than the default pack's is said, not refused.
import {$, api, config, probe, showNotice} from "./api.js";
import {inTurn, refreshKeys} from "./panel.js";
import {selection, selectionExtras} from "./select.js";
import {picturePoint, view} from "./view.js";

const drawsTexture = c => c.op.startsWith("draw_sprite") && c.label !== "(no texture)";

// The texture call under the point: the selected element's first, then the last drawn (the one on top).
function textureCallAt([x, y]) {
  const under = view.calls.map((c, i) => [c, i]).filter(([c]) => drawsTexture(c) &&
    x >= c.box[0] && x <= c.box[2] && y >= c.box[1] && y <= c.box[3]).map(([, i]) => i);
  const chosen = (selection.elements || []).find(e => e.name === selection.name);
  return under.find(i => chosen && chosen.calls.includes(i)) ?? under[under.length - 1];
}

async function send(call, file) {
  const info = await api("/api/texture?" + view.query + "&call=" + call);
  const q = new URLSearchParams({dictionary: info.dictionary, texture: info.texture, version: info.version});
  const r = await fetch("/api/texture?" + q, {method: "POST", body: file,
    headers: {"Content-Type": "image/png", "X-Tarnhud-Token": config.token}});
  const data = await r.json().catch(() => ({error: "bad answer"}));
  if (!r.ok) throw new Error(data.error || r.statusText);
  probe.textures = (probe.textures || 0) + 1;
  $("status").textContent = "replaced " + info.texture + " in " + info.dictionary;
  showNotice(data.warning || "");
  probe.textureWarning = data.warning || "";
}

// Replaces the texture of draw call `call` with the PNG `file`.
export function replaceTexture(call, file) {
  return inTurn(async () => {
    try { await send(call, file); } catch (e) { showNotice("the texture: " + e.message); }
    refreshKeys();
  });
}

export function watchTextures() {
  selectionExtras.push(textureChooser);
  const img = $("picture");
  img.addEventListener("dragover", e => { e.preventDefault(); e.dataTransfer.dropEffect = "copy"; });
  img.addEventListener("drop", e => {
    e.preventDefault();
    const file = e.dataTransfer.files[0];
    if (!file) return;
    const call = textureCallAt(picturePoint(e));
    if (call === undefined) { showNotice("no texture drawn there"); return; }
    replaceTexture(call, file);
  });
}

// A file chooser for the selected element's texture, for the selection box.
export function textureChooser(element) {
  const call = element.calls.find(i => view.calls[i] && drawsTexture(view.calls[i]));
  if (call === undefined) return null;
  const label = document.createElement("label");
  const input = document.createElement("input");
  input.type = "file"; input.accept = "image/png"; input.id = "textureFile";
  input.addEventListener("change", () => { if (input.files[0]) replaceTexture(call, input.files[0]); });
  label.append("replace its texture " + view.calls[call].label + ": ", input);
  return label;
}
