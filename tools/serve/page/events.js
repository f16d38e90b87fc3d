// The server's stream of file changes: `onChange(generation)` runs for each
// generation of the files newer than `since`.
export function watchChanges(since, onChange) {
  let seen = since;
  const events = new EventSource("/events");
  events.onmessage = e => {
    const generation = Number(e.data);
    if (generation <= seen) return;
    seen = generation;
    onChange(generation);
  };
}
