#pragma once
// A notice for a screen reader: a short sentence of what the program just did,
// spoken whichever control has the focus. It takes no room and no focus, and
// shows nothing; a reader learns of each sentence as a notification appearing.

#include <QWidget>
#include <string>

class SpokenNotice : public QWidget {
 public:
  explicit SpokenNotice(QWidget* parent);

  // The sentence becomes the notice's name, kept until the next one, so a reader
  // that asks a little later still finds it.
  void Tell(const std::string& sentence);
};
