// The message sounds: the desktop's sound-theme events through libcanberra, the plain beep
// where there is no sound to play.
#pragma once

namespace shs::ui {

// 16 the stop sound (dialog-error), 32 the question sound (dialog-question, else
// dialog-information), 48 the exclamation sound (dialog-warning); any other code and any
// failure to play gives the plain beep.
void PlayMessageSound(int code);

// The theme events tried for a code, in order (empty for none).
const char* const* SoundEventsFor(int code);

}  // namespace shs::ui
