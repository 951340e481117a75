/*
 * Ties the part to its owner and to the body beside it.
 */
#include "objects/sub_pull_bar.h"

void SubPullBar::Fields(engine::Archive& a) {
    a.Field("pullBar", pullBar);
    a.Field("rb2D", rb2D);
}

void SubPullBar::Initialized(PullBar* owner) {
    pullBar = owner;
    rb2D = GetComponent<engine::Rigidbody2D>();
}
