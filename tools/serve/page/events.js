// The server's file changes, one stream for all of a browser's tabs of the
// page: a browser opens at most six connections to one server, and a stream
// held by every tab would leave the sixth tab none for its pictures. One tab,
// the leader (the holder of a Web Lock), keeps the event stream and passes
// each generation to the others on a BroadcastChannel; when it closes, the
// next tab in line takes the lock and the stream. A leader refused a stream
// (the server allows each client a few) asks for the generation every
// `config.pollMs` instead.
import {config} from "./api.js";

const kName = "tarnhud-events";

// `onChange(generation)` runs for each generation of the files newer than `since`.
export function watchChanges(since, onChange) {
  let seen = since;
  const take = generation => {
    if (generation <= seen) return;
    seen = generation;
    onChange(generation);
  };
  if (!("BroadcastChannel" in window) || !navigator.locks) {
    follow(take);
    return;
  }
  const channel = new BroadcastChannel(kName);
  channel.onmessage = e => take(e.data);
  const publish = generation => {
    channel.postMessage(generation);
    take(generation);
  };
  navigator.locks.request(kName, () => {
    follow(publish);
    return new Promise(() => {});  // led until the tab closes
  });
}

// The server's generations, from its event stream while it has one for us,
// by asking otherwise.
function follow(publish) {
  const stream = new EventSource("/events");
  stream.onmessage = e => publish(Number(e.data));
  // Closed for good (refused, not a dropped connection, which the browser
  // opens again by itself).
  stream.onerror = () => {
    if (stream.readyState === EventSource.CLOSED) poll(publish);
  };
}

async function poll(publish) {
  for (;;) {
    try {
      const r = await fetch("/api/generation");
      if (r.ok) publish((await r.json()).generation);
    } catch (e) {
      // The server is away: asked again at the next turn.
    }
    await new Promise(resolve => setTimeout(resolve, config.pollMs));
  }
}
