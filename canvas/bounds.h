#pragma once
// Where a control stands in its parent and how big it is, in pixels.

struct Bounds {
  int left;
  int top;
  int width;
  int height;
};
