/*
 * Putting off whole-row fills: a fill only resets a row's mark, and later drawing or reading
 * stores what is still missing. promisedRows_ stays equal to the number of rows whose mark is
 * below width_.
 */
#include "canvas/picture.h"

void Picture::FillRows(int top, int bottom, RowFill fill) {
  if (width_ == 0) return;
  for (int y = top; y < bottom; ++y) {
    // A row filled twice before being drawn counts once.
    if (finalUpTo_[y] == width_) ++promisedRows_;
    finalUpTo_[y] = 0;
    promised_[y] = fill;
  }
}

void Picture::KeepPromisesBefore(int top, int bottom, int left) {
  for (int y = top; y < bottom; ++y) {
    if (finalUpTo_[y] >= left) continue;
    StorePromised(y, finalUpTo_[y], left);
    finalUpTo_[y] = left;
  }
}

void Picture::CountRowsFinal(int top, int bottom) {
  // Must run before the caller raises finalUpTo_, or no row would count.
  for (int y = top; y < bottom; ++y) promisedRows_ -= finalUpTo_[y] < width_ ? 1 : 0;
}

void Picture::StorePromised(int y, int from, int to) const {
  const RowFill& fill = promised_[y];
  ScreenPixel* row = pixels_.data() + std::size_t(y) * width_;
  std::fill(row + from, row + to, fill.middle);
  if (from == 0) row[0] = fill.first;
  if (to == width_) row[width_ - 1] = fill.last;
}

void Picture::KeepEveryPromise() const {
  for (int y = 0; y < height_; ++y) {
    if (finalUpTo_[y] == width_) continue;
    StorePromised(y, finalUpTo_[y], width_);
    finalUpTo_[y] = width_;
  }
  promisedRows_ = 0;
}
