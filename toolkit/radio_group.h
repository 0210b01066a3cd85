#pragma once
// A captioned group of radio items in columns, one of them selected. The click
// event is raised only when the user selects an item other than the selected one;
// setting the selection from the program raises nothing. Tab enters the group at
// its selected item; the arrow keys select the neighbouring item, as a click on it
// does, and at either end of the group change nothing. The focus stays with the
// item the key selected, whatever the handler of the click does meanwhile.

#include <QGroupBox>
#include <string>
#include <vector>

#include "canvas/bounds.h"
#include "toolkit/event.h"

class QButtonGroup;
class QRadioButton;

class RadioGroup : public QGroupBox {
 public:
  RadioGroup(QWidget* parent, Bounds bounds, const std::string& caption,
             const std::vector<std::string>& items, int columns);

  // The selected item, from 0, read from the items as they stand; -1 until one is
  // selected.
  int ItemIndex() const;
  void SetItemIndex(int index);

  // What the choice means, for a screen reader: given to the group and to each
  // item, since the reader tells the description of the item that has the focus.
  void SetDescription(const std::string& description);

  int ItemCount() const { return static_cast<int>(items_.size()); }
  QRadioButton* Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }

  NotifyEvent OnClick;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ItemClicked(int index);
  int Neighbour(int index, int key) const;
  int ItemWidth(int index) const;
  void LayOutItems();
  void MakeTabStop(int index);

  std::vector<QRadioButton*> items_;
  QButtonGroup* group_;
  int columns_;
  // The item selected when the user last clicked one, or as the program set it.
  int lastSelection_ = -1;
};
