#include "toolkit/radio_group.h"

#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QString>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <stdexcept>

#include "toolkit/accessible_roles.h"

namespace {

// The columns of a small group leave little room beside each radio circle; a
// narrower gap between circle and text keeps short captions such as "*3" whole.
constexpr int ItemTextGap = 2;

class CompactItemStyle final : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_RadioButtonLabelSpacing) return ItemTextGap;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

RadioGroup::RadioGroup(QWidget* parent, Bounds bounds, const std::string& caption,
                       const std::vector<std::string>& items, int columns)
    : QGroupBox(QString::fromStdString(caption), parent),
      group_(new QButtonGroup(this)),
      columns_(columns) {
  if (columns < 1) throw std::invalid_argument("a radio group needs at least one column");
  for (const std::string& item : items) {
    auto* button = new QRadioButton(QString::fromStdString(item), this);
    group_->addButton(button, static_cast<int>(items_.size()));
    items_.push_back(button);
  }
  // Made after the items, so that it outlives them when the group is destroyed.
  auto* style = new CompactItemStyle;
  style->setParent(this);
  for (QRadioButton* button : items_) {
    button->setStyle(style);
    button->installEventFilter(this);
  }

  // Clicked, not toggled: a click on the selected item is seen and ignored, and
  // the handler runs only after the button has finished its own click.
  connect(group_, &QButtonGroup::idClicked, this, [this](int index) { ItemClicked(index); });
  setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
  InstallAccessibleRoles();
}

int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
  if (index < 0 || index >= ItemCount())
    throw std::out_of_range("radio group item index out of range");
  const QSignalBlocker quiet(group_);
  items_[static_cast<std::size_t>(index)]->setChecked(true);
  lastSelection_ = index;
  MakeTabStop(index);
}

void RadioGroup::SetDescription(const std::string& description) {
  const QString text = QString::fromStdString(description);
  setAccessibleDescription(text);
  for (QRadioButton* item : items_) item->setAccessibleDescription(text);
}

// Tab stops at one item of the group and the arrow keys move from there. Qt
// moves that stop along with the focus once the user works the group, but until
// then it would enter at the first item, not the selected one: the arrows would
// then move the focus without selecting, and a screen reader would name an item
// that is not chosen.
void RadioGroup::MakeTabStop(int index) {
  for (int item = 0; item < ItemCount(); ++item) {
    QRadioButton* button = items_[static_cast<std::size_t>(item)];
    const Qt::FocusPolicy policy = button->focusPolicy();
    button->setFocusPolicy(item == index ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                         : Qt::FocusPolicy(policy & ~Qt::TabFocus));
  }
}

void RadioGroup::ItemClicked(int index) {
  if (index == lastSelection_) return;
  lastSelection_ = index;
  RaiseEvent(OnClick, this);
}

// The neighbour of an item in the direction of an arrow key, within its row or
// column; -1 at the group's edge.
int RadioGroup::Neighbour(int index, int key) const {
  switch (key) {
    case Qt::Key_Left: return index % columns_ == 0 ? -1 : index - 1;
    case Qt::Key_Right:
      return (index + 1) % columns_ == 0 || index + 1 >= ItemCount() ? -1 : index + 1;
    case Qt::Key_Up: return index - columns_;
    case Qt::Key_Down: return index + columns_ < ItemCount() ? index + columns_ : -1;
    default: return -1;
  }
}

// An arrow key on an item selects its neighbour as a click on it does, and at the
// group's edge does nothing. The focus moves first: the handler that the click
// raises may go on for long (a run it starts goes on inside it), and Qt's own
// handling would give the focus to the item only after that, taking it from
// wherever the user had put it meanwhile. Passed on, a key at the edge would
// scroll a window made smaller than its controls.
bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const auto item = std::find(items_.begin(), items_.end(), watched);
  if (item == items_.end() || (key->modifiers() & ~Qt::KeypadModifier) != 0) return false;
  if (key->key() != Qt::Key_Left && key->key() != Qt::Key_Right && key->key() != Qt::Key_Up &&
      key->key() != Qt::Key_Down)
    return false;
  const int next = Neighbour(static_cast<int>(item - items_.begin()), key->key());
  if (next >= 0 && Item(next)->isEnabled()) {
    QRadioButton* neighbour = Item(next);
    neighbour->setFocus(key->key() == Qt::Key_Left || key->key() == Qt::Key_Up
                            ? Qt::BacktabFocusReason
                            : Qt::TabFocusReason);
    neighbour->click();
  }
  return true;
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  LayOutItems();
}

void RadioGroup::changeEvent(QEvent* event) {
  QGroupBox::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) LayOutItems();
}

// The width an item needs: its circle, the gap, its caption and a pixel either side
// for the focus frame round the caption.
int RadioGroup::ItemWidth(int index) const {
  const QRadioButton* item = Item(index);
  return item->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, item) +
         item->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, item) +
         item->fontMetrics().horizontalAdvance(item->text()) + 2;
}

// The items stand in rows below the caption, each as wide as its circle and text:
// the first of a row at the left, the last at the right, and the room to spare
// shared out between them, so that one item's text stands well clear of the next
// item's circle. Where the row is too narrow for that they take equal cells.
void RadioGroup::LayOutItems() {
  if (items_.empty()) return;
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  const QRect area =
      style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
  const int rows = (ItemCount() + columns_ - 1) / columns_;
  for (int row = 0; row < rows; ++row) {
    const int first = row * columns_;
    const int count = std::min(columns_, ItemCount() - first);
    int needed = 0;
    for (int index = first; index < first + count; ++index) needed += ItemWidth(index);
    const int spare = area.width() - needed;
    const int gaps = std::max(1, count - 1);
    const int top = area.top() + area.height() * row / rows;
    const int bottom = area.top() + area.height() * (row + 1) / rows;
    int left = area.left();
    for (int column = 0; column < count; ++column) {
      QRadioButton* item = Item(first + column);
      if (spare < 0) {
        const int cellLeft = area.left() + area.width() * column / columns_;
        const int cellRight = area.left() + area.width() * (column + 1) / columns_;
        item->setGeometry(cellLeft, top, cellRight - cellLeft, bottom - top);
        continue;
      }
      if (column > 0) left += spare / gaps + (column <= spare % gaps ? 1 : 0);
      const int width = ItemWidth(first + column);
      item->setGeometry(left, top, width, bottom - top);
      left += width;
    }
  }
}
