// Large pages on Windows: they need a privilege ordinary users lack, so the
// hint is not passed on.
#include "simhost/system.h"

namespace tarn::simhost::sys {

void adviseLargePages(void*, std::size_t) {}

}  // namespace tarn::simhost::sys
