#include "toolkit/radio_group.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QString>
#include <QStyleOptionGroupBox>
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
  for (QRadioButton* button : items_) button->setStyle(style);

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
  // An arrow key selects the neighbouring item first and moves the focus to it
  // only afterwards. A handler can go on for long (a run it starts goes on inside
  // it), so the focus follows the selection before the handler runs.
  QRadioButton* selected = Item(index);
  const QWidget* focus = QApplication::focusWidget();
  if (focus != selected && isAncestorOf(focus)) selected->setFocus(Qt::OtherFocusReason);
  RaiseEvent(OnClick, this);
}

// An arrow key at either end of the group reaches the group itself, no item having
// taken it. It stops here: passed on, it would scroll a window made smaller than
// its controls, where the user asked for nothing to change.
void RadioGroup::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: event->accept(); return;
    default: QGroupBox::keyPressEvent(event);
  }
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  LayOutItems();
}

void RadioGroup::changeEvent(QEvent* event) {
  QGroupBox::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) LayOutItems();
}

// The items fill the area below the caption in equal cells, row by row.
void RadioGroup::LayOutItems() {
  if (items_.empty()) return;
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  const QRect area =
      style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
  const int rows = (ItemCount() + columns_ - 1) / columns_;
  for (int index = 0; index < ItemCount(); ++index) {
    const int column = index % columns_;
    const int row = index / columns_;
    const int left = area.left() + area.width() * column / columns_;
    const int right = area.left() + area.width() * (column + 1) / columns_;
    const int top = area.top() + area.height() * row / rows;
    const int bottom = area.top() + area.height() * (row + 1) / rows;
    items_[static_cast<std::size_t>(index)]->setGeometry(left, top, right - left, bottom - top);
  }
}
