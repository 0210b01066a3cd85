#include "window/notices.h"

WindowNotice RunNotice(bool holding) {
  if (holding) return {NoticeKind::RunHeld, "The simulation is held."};
  return {NoticeKind::RunStarted, "The simulation runs."};
}

WindowNotice ClearNotice() { return {NoticeKind::FieldCleared, "The field is cleared."}; }

WindowNotice StepNotice(std::int64_t passes) {
  return {NoticeKind::PassMade, "One pass made, now at pass " + std::to_string(passes) + "."};
}
