// The global settings take the design size the shell chose.
#include "src/framework/GlobalEnum.h"

#include "engine/core/Director.h"

void initGlobalEnum() {
    auto* d = engine::Director::getInstance();
    UI_VSIZE = VSize{d->getWinSize().width, d->getWinSize().height};
    pScheduler = &d->getScheduler();
}
