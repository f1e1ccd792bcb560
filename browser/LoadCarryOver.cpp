/*
 * Puts the pending members back to their defaults; repeating it changes nothing.
 */
#include "browser/LoadCarryOver.h"

void LoadCarryOver::DropPending() {
    postLoad = PostLoad::None;
    redirectLocal = false;
    retryCountdown = 0;
    deferred.reset();
}
