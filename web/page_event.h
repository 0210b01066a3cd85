#pragma once
// One action of the person at the page, as the browser hands it over. The browser
// runs its handlers only between two slices of passes, so each action waits in a
// queue and is raised at the head of the next pass, where the window's event pump
// would raise it.

enum class PageAction {
  Activate,          // the page is shown for the first time
  ClickImage,        // Image1
  ClickRunButton,    // Button4, "Run" / "Hold"
  ClickClearButton,  // Button5, "Clr"
  SelectTubeWidth,   // RadioGroup1: value is the item now selected
  SelectSource,      // RadioGroup2: value is the item now selected
  SelectMultiplier,  // RadioGroup3: value is the item now selected
  MoveSlider,        // ScrollBar1: value is the new position
  TickProfile,       // CheckBox2: value is 1 when ticked
  StepOnce,          // outside the window: one pass while the run is held
};

struct PageEvent {
  PageAction action;
  int value = 0;
};
