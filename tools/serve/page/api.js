// The page's configuration from the server, element lookup and the JSON API.
export const config = JSON.parse(document.getElementById("config").textContent);
export const $ = id => document.getElementById(id);

// What the browser tests read: the picture shown, and counts of views and edits.
export const probe = {shown: null, views: 0, edits: 0};
window.tarnhud = probe;

// Shows `message` in the bar's error field (the picture's); empty clears it.
export function showError(message) { $("error").textContent = message; }
// Shows what became of the last edit, move or texture (a refusal, a
// warning); stays until the next one, whatever pictures come.
export function showNotice(message) { $("notice").textContent = message; }

// GET `path`, or POST `body` as JSON with this run's token; the answer's JSON.
// A refusal throws an Error carrying the answer as `data`.
export async function api(path, body) {
  const init = body === undefined ? {} : {method: "POST", body: JSON.stringify(body),
    headers: {"Content-Type": "application/json", "X-Tarnhud-Token": config.token}};
  const r = await fetch(path, init);
  const data = await r.json().catch(() => ({error: "bad answer"}));
  if (!r.ok) throw Object.assign(new Error(data.error || r.statusText), {status: r.status, data});
  return data;
}
