// The findings beside the picture: the check's problems in the current files,
// each linked to its line. Those of where the elements are placed come a
// little later: asked for again until the server has them.
import {$, api, probe} from "./api.js";

const PENDING_AGAIN = 250;  // ms before asking again for findings still being found
let asked = 0;              // the latest refresh; an older one's answer is dropped

export async function refreshFindings() {
  const mine = ++asked;
  const data = await api("/api/findings").catch(() => null);
  if (!data || mine !== asked) return;
  show(data.findings);
  probe.placementFindings = data.placement;
  if (data.placement === "pending") setTimeout(() => { if (mine === asked) refreshFindings(); }, PENDING_AGAIN);
}

function show(findings) {
  const box = $("findings");
  box.innerHTML = "";
  if (!findings.length) { box.textContent = "none"; return; }
  for (const f of findings) {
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
    div.dataset.code = f.code;
    box.append(div);
  }
}
