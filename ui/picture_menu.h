#pragma once
// The picture's menu and the keys that give its items wherever the focus is in
// the window: a single step while held, the speed, saving and copying the
// picture, the field told in words, sessions, the probes, About and Quit. It is built from the
// window's description and acts through the handlers it is given.

#include <QObject>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

class PictureMenu : public QObject {
 public:
  struct Handlers {
    std::function<void()> stepOnePass;
    std::function<bool()> canStep;
    std::function<void(int passesPerSecond)> setSpeed;
    std::function<void()> savePicture;
    std::function<void()> copyPicture;
    std::function<void()> saveSession;
    std::function<void()> openSession;
    std::function<void()> describeField;
    std::function<void()> about;
    std::function<void()> quit;
    std::function<void()> addProbeHere;
    std::function<void()> removeProbe;
    std::function<void()> removeAllProbes;
    std::function<void()> addProbeAtCell;
    std::function<void()> saveProbeData;
    std::function<void()> showProbes;
    // Opens the menu where the keyboard asked for it.
    std::function<void()> openByKey;
  };

  // The items' keys work wherever the focus is in window.
  PictureMenu(QWidget* window, Handlers handlers);

  QMenu* Menu() const { return menu_; }
  // The item of that name in the description, or of a speed in RunSpeeds.
  QAction* Item(const std::string& name) const;
  QAction* SpeedItem(int passesPerSecond) const;

 private:
  void AddItem(QWidget* window, const std::string& name, const std::function<void()>& act);
  void AddSpeeds(QMenu* speeds);
  void SetStepEnabled();

  QMenu* menu_;
  Handlers handlers_;
  std::map<std::string, QAction*> items_;
  std::map<int, QAction*> speeds_;
};
