// What the DLL's runtime took for its threads, given back by the DLL's
// entry: a thread's values as the thread ends, everything as the DLL unloads.
#pragma once

namespace tarn::platform::dll {

// This thread's values of the runtime's thread keys, handed to their destructors.
void endThreadValues();
// Every thread key, lock and condition the runtime made, given back to the
// system; this thread's values first. For an unload only, with no other
// thread inside the DLL.
void releaseThreadObjects();

}  // namespace tarn::platform::dll
