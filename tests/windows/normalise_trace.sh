# normalise TRACE: the trace with the temporary game folder's path in
# open_stream arguments written as GAME/ and the separators after it as /,
# the same on both systems. Sourced by the trace comparisons.
normalise() {
  sed -E '/"op": "open_stream"/{
    s#"[^"]*tarnhud-scenario-[0-9a-f]+(\\\\|/)#"GAME/#
    :a
    s#("GAME/[^"\\]*)\\\\#\1/#
    ta
  }' "$1"
}
