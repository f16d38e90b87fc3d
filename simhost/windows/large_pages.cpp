// Large pages on Windows: they need a privilege ordinary users lack, so the
// hint is not passed on.
#include "simhost/system.h"

namespace tarnhost::sys {

void adviseLargePages(void*, std::size_t) {}

}  // namespace tarnhost::sys
