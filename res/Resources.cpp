#include "res/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the generated function in the current namespace, so it has to be
// expanded outside murvel. The call also keeps the linker from dropping the resource object
// out of the static library.
static void InitMurvelResource() {
    Q_INIT_RESOURCE(murvel);
}

namespace murvel {

void InitResources() {
    InitMurvelResource();
}

} // namespace murvel
