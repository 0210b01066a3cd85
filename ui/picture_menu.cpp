#include "ui/picture_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <stdexcept>

#include "run/pass_pacer.h"
#include "toolkit/event.h"
#include "window/window_description.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Every item acts through the toolkit's one boundary for handlers, so that a
// failure in a step reaches the error report as one in a click does.
void Act(QAction* item, const std::function<void()>& act) {
  QObject::connect(item, &QAction::triggered, item,
                   [item, act] { RaiseEvent([&act](QObject*) { act(); }, item); });
}

}  // namespace

PictureMenu::PictureMenu(QWidget* window, Handlers handlers)
    : QObject(window), menu_(new QMenu(window)), handlers_(std::move(handlers)) {
  menu_->setAccessibleName(QStringLiteral("Picture menu"));
  const std::map<std::string, std::function<void()>> acts = {
      {"StepOnePass", handlers_.stepOnePass},
      {"SavePicture", handlers_.savePicture},
      {"CopyPicture", handlers_.copyPicture},
      {"SaveSession", handlers_.saveSession},
      {"OpenSession", handlers_.openSession},
      {"About", handlers_.about},
      {"Quit", handlers_.quit},
      {"AddProbeHere", handlers_.addProbeHere},
      {"RemoveProbe", handlers_.removeProbe},
      {"RemoveAllProbes", handlers_.removeAllProbes},
      {"AddProbeAtCell", handlers_.addProbeAtCell},
      {"SaveProbeData", handlers_.saveProbeData},
      {"ShowProbes", handlers_.showProbes},
      {"DescribeField", handlers_.describeField}};
  for (const MenuItemDescription& item : MainWindowDescription().pictureMenu) {
    if (item.name == "Speed") {
      QMenu* speeds = menu_->addMenu(Text(item.caption));
      speeds->setAccessibleDescription(Text(item.description));
      items_[item.name] = speeds->menuAction();
      AddSpeeds(speeds);
      continue;
    }
    const auto act = acts.find(item.name);
    if (act == acts.end()) throw std::logic_error("the picture menu has no item " + item.name);
    AddItem(window, item.name, act->second);
  }

  // The picture takes no focus, so the keys that open a menu open its menu from
  // wherever the focus is.
  for (const std::string& key : MainWindowDescription().pictureMenuKeys) {
    auto* opener = new QAction(window);
    opener->setShortcut(QKeySequence(Text(key)));
    window->addAction(opener);
    Act(opener, [this] { handlers_.openByKey(); });
  }

  // A step is offered only while the run is held; its key is always live and the
  // step itself refuses while the run goes on.
  connect(menu_, &QMenu::aboutToShow, this, [this] { SetStepEnabled(); });
  connect(menu_, &QMenu::aboutToHide, this, [this] { Item("StepOnePass")->setEnabled(true); });
}

void PictureMenu::AddItem(QWidget* window, const std::string& name,
                          const std::function<void()>& act) {
  for (const MenuItemDescription& item : MainWindowDescription().pictureMenu) {
    if (item.name != name) continue;
    QAction* action = menu_->addAction(Text(item.caption));
    action->setStatusTip(Text(item.description));
    if (!item.shortcut.empty()) {
      action->setShortcut(QKeySequence(Text(item.shortcut)));
      action->setShortcutContext(Qt::WindowShortcut);
      window->addAction(action);
    }
    Act(action, act);
    items_[name] = action;
  }
}

void PictureMenu::AddSpeeds(QMenu* speeds) {
  auto* choice = new QActionGroup(speeds);
  choice->setExclusive(true);
  for (const int rate : RunSpeeds) {
    QAction* action = speeds->addAction(Text(SpeedCaption(rate)));
    action->setCheckable(true);
    action->setChecked(rate == FullSpeed);
    choice->addAction(action);
    Act(action, [this, rate] { handlers_.setSpeed(rate); });
    speeds_[rate] = action;
  }
}

void PictureMenu::SetStepEnabled() { Item("StepOnePass")->setEnabled(handlers_.canStep()); }

QAction* PictureMenu::Item(const std::string& name) const { return items_.at(name); }

QAction* PictureMenu::SpeedItem(int passesPerSecond) const { return speeds_.at(passesPerSecond); }
