/*
 * Plays the desktop sound for a message code through libcanberra, falling back to
 * QApplication::beep. SoundEventsFor maps a code to a null-terminated list of event names.
 * PlayMessageSound tries the names in order and stops at the first one that plays. The libcanberra
 * context is made once, on the first sound. If it cannot be made, that result is kept, and every
 * later call just beeps.
 */
#include "ui/platform/Sounds.h"

#include <canberra.h>

#include <QApplication>

namespace shs::ui {

namespace {

// Each list ends with nullptr, which ends the loop in PlayMessageSound. kNoEvents is empty, so it
// goes straight to the beep.
constexpr const char* kStopEvents[] = {"dialog-error", nullptr};
constexpr const char* kQuestionEvents[] = {"dialog-question", "dialog-information", nullptr};
constexpr const char* kExclamationEvents[] = {"dialog-warning", nullptr};
constexpr const char* kNoEvents[] = {nullptr};

// One context for the run, opened at the first sound; null when the library cannot open one.
ca_context* Context() {
  // The static initialiser runs once, even if several threads call at the same time. A failed
  // create or open is never retried.
  static ca_context* context = [] {
    ca_context* created = nullptr;
    if (ca_context_create(&created) != CA_SUCCESS) return static_cast<ca_context*>(nullptr);
    ca_context_change_props(created, CA_PROP_APPLICATION_NAME, "Shroudscript", CA_PROP_APPLICATION_ID,
                            "shroudscript", nullptr);
    if (ca_context_open(created) != CA_SUCCESS) {
      ca_context_destroy(created);
      return static_cast<ca_context*>(nullptr);
    }
    return created;
  }();
  return context;
}

}  // namespace

const char* const* SoundEventsFor(int code) {
  switch (code) {
    case 16:
      return kStopEvents;
    case 32:
      return kQuestionEvents;
    case 48:
      return kExclamationEvents;
    default:
      // A code other than the three above has no events.
      return kNoEvents;
  }
}

void PlayMessageSound(int code) {
  if (ca_context* context = Context()) {
    for (const char* const* event = SoundEventsFor(code); *event != nullptr; ++event) {
      // The "permanent" cache control asks libcanberra to keep the sample cached. If this event
      // fails, the next name in the list is tried.
      if (ca_context_play(context, 0, CA_PROP_EVENT_ID, *event, CA_PROP_CANBERRA_CACHE_CONTROL, "permanent",
                          nullptr) == CA_SUCCESS) {
        return;
      }
    }
  }
  QApplication::beep();
}

}  // namespace shs::ui
