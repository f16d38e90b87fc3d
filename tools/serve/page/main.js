// The page's start: its controls wired to the picture, the panel and the
// findings, and the files' changes followed.
import {$, config} from "./api.js";
import {watchChanges} from "./events.js";
import {refreshFindings} from "./findings.js";
import {buildMoment} from "./moment.js";
import {refreshKeys, watchUndo} from "./panel.js";
import {watchSelection} from "./select.js";
import {watchTextures} from "./texture.js";
import {drawOutlines, fillScreens, requestView, view, watchPointer} from "./view.js";

for (const name of config.scenarios) $("scenario").add(new Option(name, name));
$("scenario").value = config.scenario;
fillScreens();

$("scenario").addEventListener("change", () => { fillScreens(); view.ownFrame = true; requestView(); });
$("screen").addEventListener("change", () => {
  $("customSize").hidden = $("screen").value !== "custom";
  requestView();
});
$("cw").addEventListener("change", requestView);
$("ch").addEventListener("change", requestView);
$("frame").addEventListener("input", () => {
  view.ownFrame = false;
  $("frameText").textContent = $("frame").value + " / " + view.frames;
  requestView();
});
$("outlines").addEventListener("change", drawOutlines);
watchPointer();
watchUndo();
watchSelection();
watchTextures();

// The picture first; the panel and the findings once it shows.
watchChanges(config.generation, () => requestView().then(() => { refreshKeys(); refreshFindings(); }));

requestView(); refreshKeys(); refreshFindings(); buildMoment();
