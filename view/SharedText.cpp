#include "view/SharedText.h"

SharedText* SharedText::Create(ZelString&& text) { return new SharedText(static_cast<ZelString&&>(text)); }
