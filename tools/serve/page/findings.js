// The findings beside the picture: the check's problems in the current files,
// each linked to its line.
import {$, api} from "./api.js";

export async function refreshFindings() {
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
